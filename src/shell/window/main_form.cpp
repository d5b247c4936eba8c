#include "shell/window/main_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QResizeEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

#include "foundation/app/app_state.h"
#include "foundation/app/ending.h"
#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "foundation/settings/preferences_io.h"
#include "foundation/settings/safe_mode.h"
#include "foundation/settings/settings_state.h"
#include "platform/core/folders.h"
#include "platform/desktop/keyboard_use.h"
#include "platform/desktop/palette16.h"
#include "platform/desktop/picture_box.h"
#include "platform/desktop/window_frame.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/colours.h"
#include "shell/app/entry.h"
#include "shell/app/fonts.h"
#include "shell/app/pointer_shapes.h"
#include "shell/app/sleep.h"
#include "shell/app/startup.h"
#include "shell/commands/commands_state.h"
#include "shell/window/menus.h"
#include "shell/window/pointer_moves.h"
#include "shell/window/pointer_state.h"
#include "shell/window/table_events.h"
#include "table/audio/audio_state.h"
#include "table/cards/card_size.h"
#include "table/cards/flying_card.h"
#include "table/display/cards_on_table.h"
#include "table/display/display_state.h"
#include "table/display/icons_form.h"
#include "table/display/redraw.h"
#include "table/display/status_bar.h"
#include "table/display/status_layout.h"
#include "table/display/status_pointer.h"
#include "table/display/table_layout.h"
#include "table/display/window_size.h"

MainForm::MainForm(QWidget* parent) : QMainWindow(parent) {
  Window = this;
  setWindowTitle(kMainTitle);
  setObjectName("MainForm");
  // The game's own icon for its window, its boxes and the tray.
  QIcon icon;
  for (int size : {16, 32, 48, 64, 128, 256}) icon.addFile(QString(":/icons/duravozo-%1.png").arg(size));
  QApplication::setWindowIcon(icon);
  setWindowIcon(icon);
  CreateSurfaces();
  CreateMenus(this);
  // No least size of the toolkit's: a resize below the game's least size is
  // put right by the resize handling, which measures the outer window.
  resize(800, 600);

  timer2_ = new QTimer(this);
  timer2_->setSingleShot(true);
  connect(timer2_, &QTimer::timeout, this, [this] { Timer2_Timer(); });

  frameWatch_ = new QTimer(this);
  frameWatch_->setInterval(25);
  connect(frameWatch_, &QTimer::timeout, this, [this] { FrameWatch_Timer(); });
}

void MainForm::CreateSurfaces() {
  using platform::PictureBox;
  auto box = [](QWidget* parent, const char* name, std::int32_t colour) {
    auto* b = new PictureBox(parent, name);
    b->SetBackColor(ToQColor(colour));
    return b;
  };
  const OptionSet& o = Options;
  // The surfaces are made in their stacking order, the lowest first.
  Client = box(this, "MainClient", o.MainTableColor);
  setCentralWidget(Client);
  Table = box(Client, "Table", o.MatColor);
  DiscardArea = box(Table, "DiscardArea", o.MatColor);
  Upcard = box(Client, "Upcard", o.MainTableColor);
  DeckBox = box(Client, "DeckBox", o.MainTableColor);
  DeckBox->setEnabled(false);  // enabled once the player may mark the starter
  OpponentArea = box(Client, "OpponentArea", o.MainTableColor);
  PlayerArea = box(Client, "PlayerArea", o.MainTableColor);
  picRules = box(Client, "picRules", o.ScoresheetBackColor);
  picScoresheet = box(Client, "picScoresheet", o.ScoresheetBackColor);
  Pegboard = box(Client, "Pegboard", o.PegBoardColor);
  picBanner[0] = box(Client, "picBanner0", o.ScoresheetBackColor);
  picBanner[1] = box(Client, "picBanner1", o.ScoresheetBackColor);
  picScoreButts = box(Client, "picScoreButts", 0xC0FFFF);
  picGo = box(Client, "picGo", 0xC0FFC0);
  picStatusBar = box(Client, "picStatusBar", static_cast<std::int32_t>(0x8000000F));
  picFloatCard = box(Client, "picFloatCard", 0xFFFFFF);
  picTip = box(Client, "picTip", 0xC0FFFF);

  // Sizes at design, for regular cards; the layout and the card size take over.
  for (PictureBox* card : {Upcard, DeckBox, picFloatCard}) card->resize(71, 96);
  PlayerArea->resize(640, 96);
  OpponentArea->resize(640, 96);
  picStatusBar->setGeometry(-1, 560, 802, 21);
  picStatusBar->SetFocusMark([] { return StartLabelOffered() ? StartLabelPlace() : QRect(); });
  Client->setMouseTracking(true);
  Client->installEventFilter(this);
  for (PictureBox* banner : picBanner) banner->resize(71, 19);
  picScoreButts->resize(240, 27);
  picGo->resize(40, 20);
  Pegboard->resize(0, 0);  // placed over the scoresheet's column by the scoresheet's drawing

  QFont sans = font();
  if (const QString family = FreeFontFor("MS Sans Serif"); !family.isEmpty()) sans.setFamily(family);
  sans.setPointSizeF(8.25);
  for (int k = 0; k < int(cmdScore.size()); ++k) {
    auto* button = new QPushButton(picScoreButts);
    button->setObjectName("cmdScore" + QString::number(k));
    button->setFont(sans);
    button->setGeometry(-100, 1, 58, 22);
    connect(button, &QPushButton::clicked, this, [this, k] { cmdScore_Click(k); });
    cmdScore[k] = button;
  }
  const char* captions[] = {"\"Muggins\"", "15", "Pair", "Seq.", "\"Go\"", "Flush", ""};
  for (int k = 0; k < int(cmdScore.size()); ++k) cmdScore[k]->setText(captions[k]);
  cmdScore[0]->setEnabled(false);

  CreateTutorialPanel();

  for (QWidget* hidden :
       {static_cast<QWidget*>(picScoreButts), static_cast<QWidget*>(picGo), static_cast<QWidget*>(picTip),
        static_cast<QWidget*>(picFloatCard), static_cast<QWidget*>(picUnderbar)})
    hidden->hide();

  Icons = new IconsForm(this);
  InstallPointerEvents(this);
}

void MainForm::cmdScore_Click(int index) { ::cmdScore_Click(index); }

void MainForm::CreateTutorialPanel() {
  // The band takes picTip's light yellow; the table lays it out when the tutorial opens it.
  picUnderbar = new platform::PictureBox(Client, "picUnderbar");
  picUnderbar->SetBackColor(ToQColor(0xC0FFFF));
  for (int k = 0; k < int(Label1.size()); ++k) {
    auto* label = new QLabel(picUnderbar);
    label->setObjectName("Label1_" + QString::number(k));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    Label1[k] = label;
  }
  const char* captions[] = {"Help", "Stop", "Next >>"};
  for (int k = 0; k < int(Command1.size()); ++k) {
    auto* button = new QPushButton(captions[k], picUnderbar);
    button->setObjectName("Command1_" + QString::number(k));
    button->setFocusPolicy(Qt::NoFocus);
    button->installEventFilter(this);
    connect(button, &QPushButton::clicked, this, [k] { ::Command1_Click(k); });
    Command1[k] = button;
  }
  Line1 = new QWidget(picUnderbar);
  Line1->setObjectName("Line1");
  Line1->setAutoFillBackground(true);
  QPalette grey = Line1->palette();
  grey.setColor(QPalette::Window, platform::Colour(platform::Colour16::Grey));
  Line1->setPalette(grey);
}

void MainForm::StopTimers() {
  timer2_->stop();
  frameWatch_->stop();
  pointerWatch_ = false;
}

void MainForm::SetMouseTimer(bool on) {
  if (App.ShuttingDown) return;
  pointerWatch_ = on;
}

void MainForm::enterEvent(QEnterEvent* event) {
  QMainWindow::enterEvent(event);
  if (pointerWatch_) MouseTimer_Timer();
}

void MainForm::leaveEvent(QEvent* event) {
  QMainWindow::leaveEvent(event);
  if (pointerWatch_) MouseTimer_Timer();
}

void MainForm::MouseTimer_Timer() {
  TrapVoid(Loc("Duravozo:MouseTimer_Timer"), [] {
    switch (GetMouseFramePos()) {
      case 0:
        // On the sizing border the desktop shows its own arrows; the game's
        // shape stays on the window's inside.
        App.ForcePointer = true;
        SetMousePointer(kPointerHoldMain);
        App.ForcePointer = true;
        break;
      case 1:
        if (App.PointerHeldOnMain) SetMousePointer(App.HeldPointerShape);
        break;
      default:
        break;
    }
  });
}

void MainForm::Form_Resize() {
  TrapVoid(Loc("Duravozo:Form_Resize"), [this] {
    KeepOuterSize();
    int state = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    // The tutorial runs in a normal window while its panel is up; the state
    // change comes back here.
    if (state != 0 && Scoring.TutorialMode && Label1[0] && !Label1[0]->isHidden()) {
      showNormal();
      return;
    }
    ResizeCheck();
    if (state != 1) SetCardLimits();
    if (state == 0 && App.PrevWindowState == 2) CheckResizeOK();
    // A restore that left the window where the desktop keeps minimised ones.
    const QRect outerRect = platform::OuterGeometry(this);
    if (state == 0 && outerRect.left() * App.TwipsPerPixelX <= -10000) {
      const QSize outer = outerRect.size();
      const double width = outer.width() * double(App.TwipsPerPixelX);
      const double height = outer.height() * double(App.TwipsPerPixelY);
      const QRect usable = UsableScreenRectPx();
      App.MainWindowLeft = (RealScreenWidth() - width) / 2 + usable.x() * App.TwipsPerPixelX;
      MoveWindowTw(this, App.MainWindowLeft, (RealScreenHeight() - height) / 2 + usable.y() * App.TwipsPerPixelY, width,
                   height);
    }
    if (!Layout.HoldDisplay) {
      // Minimising, and restoring to the state held before, need no new layout.
      if (state != 1 && App.PrevWindowState != 1)
        ResizeWindow(state);
      else if (state == 2 && App.LastWindowState != 2)
        ResizeWindow(2);
    }
    App.PrevWindowState = App.ResizeEventState = state;
    if (state != 1) App.LastWindowState = state;
  });
}

void MainForm::Form_MouseMove() {
  TrapVoid(Loc("Duravozo:Form_MouseMove"), [] {
    // The pointer has left the status bar for the bare window.
    ClearButtonHilite();
    if (Scoring.AutoPlayActive) SetMousePointer(kPointerWait);
  });
}

void MainForm::Form_MouseDown(int button) {
  // The bare window has no press of its own to carry out; accepting the
  // press lets its release act, as for every surface.
  if (button == 2 && FloatCardVisible()) return;
  Mouse.MouseDownPending = true;
}

void MainForm::Form_MouseUp(int button, int shift, double x, double y) {
  TrapVoid(Loc("Duravozo:Form_MouseUp", button, shift, x, y), [&] {
    if (!Mouse.MouseDownPending) return;
    Mouse.MouseDownPending = false;
    ResetSpeechActions();
    if (button == 2 && FloatCardVisible()) return;
    if (button != 2 || Game.MustWait) return;
    const QRect r = picRules->geometry();
    if (x >= r.left() && x <= r.left() + r.width() && y >= r.top() && y <= r.top() + r.height()) {
      OpenPrefPage(13);
      return;
    }
    PreparemenuPopup(-1);
    DoPopupMenu();
  });
}

namespace {

int ButtonCode(Qt::MouseButton b) {
  return b == Qt::LeftButton ? 1 : b == Qt::RightButton ? 2 : b == Qt::MiddleButton ? 4 : 0;
}

int ShiftCode(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

}  // namespace

bool MainForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    // The tutorial panel's buttons: a press with Shift held asks Next >> to run on.
    for (int k = 0; k < int(Command1.size()); ++k)
      if (watched == Command1[k]) {
        auto* e = static_cast<QMouseEvent*>(event);
        ::Command1_MouseDown(k, ButtonCode(e->button()), ShiftCode(e->modifiers()), e->position().x(),
                             e->position().y());
      }
  }
  if (watched == Client) {
    switch (event->type()) {
      case QEvent::MouseMove:
        Form_MouseMove();
        break;
      case QEvent::MouseButtonPress:
        Form_MouseDown(ButtonCode(static_cast<QMouseEvent*>(event)->button()));
        break;
      case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        Form_MouseUp(ButtonCode(e->button()), ShiftCode(e->modifiers()), e->position().x(), e->position().y());
        break;
      }
      default:
        break;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainForm::keyPressEvent(QKeyEvent* event) {
  // Esc puts the pack laid out for doctoring the hand away again.
  if (event->key() == Qt::Key_Escape && Layout.CardsOnTable) {
    ShowCardsOnTable(false, kOpenCardsView);
    return;
  }
  QMainWindow::keyPressEvent(event);
}

bool MainForm::focusNextPrevChild(bool next) {
  picStatusBar->setFocusPolicy(StartLabelOffered() ? Qt::TabFocus : Qt::NoFocus);
  return platform::FocusNextAsDrawn(this, next);
}

void MainForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // A size given while the window was hidden reaches it as a resize only as
  // it is shown, long after the size switch laid the table out for it. Who
  // shows the window draws it; a relayout at that moment would wipe what is
  // on the table for nothing.
  if (!isVisible()) return;
  Form_Resize();
}

void MainForm::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  KeepOuterSize();
}

void MainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The desktop puts its frame round the window a moment after it is on the
  // screen, and not always with a move of the window's own area; so look for
  // the frame for a short while.
  frameWatchTicks_ = 0;
  frameWatch_->start();
}

void MainForm::FrameWatch_Timer() {
  if (KeepOuterSize() || !isVisible() || ++frameWatchTicks_ >= kFrameWatchTicks) frameWatch_->stop();
}

void MainForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Minimising and restoring change no size of the window's own area.
  if (event->type() != QEvent::WindowStateChange) return;
  const auto old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
  if (isMinimized() != bool(old & Qt::WindowMinimized)) Form_Resize();
}
