#include "table/display/tutorial_panel.h"

#include <QCursor>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <algorithm>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/settings_state.h"
#include "platform/core/event_pump.h"
#include "platform/desktop/picture_box.h"
#include "rules/scoring/commentary_track.h"
#include "rules/scoring/scoring_state.h"
#include "table/cards/card_size.h"
#include "table/display/backgrounds.h"
#include "table/display/display_state.h"
#include "table/display/redraw.h"
#include "table/display/shell_view.h"
#include "table/display/table_layout.h"
#include "table/display/window_size.h"

namespace {

// The panel's surfaces, or nullptr where the window has none.
TableSurfaces* Panel() {
  TableSurfaces* f = TheShellView().Surfaces();
  return f && f->Window && f->picUnderbar && f->picStatusBar ? f : nullptr;
}

// The window's outer place and size, in pixels.
QRect OuterPx(const TableSurfaces* f) { return QRect(f->Window->pos(), MainOuterSize()); }

// Moves the window (outer measures in pixels) so that it lies within the
// usable screen as far as it can, centred in height.
void CentreInHeight(TableSurfaces* f, int height) {
  const QRect usable = UsableScreenRectPx();
  const QRect outer = OuterPx(f);
  int left = std::clamp(outer.x(), usable.left(), std::max(usable.left(), usable.right() + 1 - outer.width()));
  int top = usable.top() + std::max(0, (usable.height() - height) / 2);
  MoveWindowTw(f->Window, left * TwipsX(), top * TwipsY(), outer.width() * TwipsX(), height * TwipsY());
}

// Moves the window, at the size it has, to where it stood before the tutorial.
void PutBackInPlace(TableSurfaces* f) {
  const QRect usable = UsableScreenRectPx();
  const QRect outer = OuterPx(f);
  const int left = std::clamp(Layout.TutorialSavedPlace.x(), usable.left(),
                              std::max(usable.left(), usable.right() + 1 - outer.width()));
  const int top = std::clamp(Layout.TutorialSavedPlace.y(), usable.top(),
                             std::max(usable.top(), usable.bottom() + 1 - outer.height()));
  if (QPoint(left, top) == outer.topLeft()) return;
  MoveWindowTw(f->Window, left * TwipsX(), top * TwipsY(), outer.width() * TwipsX(), outer.height() * TwipsY());
  WindowPosition(1);
}

void LayOutUnderbar(TableSurfaces* f) {
  // 1. The window grows by the band, within the screen and centred in height.
  CentreInHeight(f, OuterPx(f).height() + kUnderbarHeight);
  // The place is the one the tutorial keeps the window at.
  WindowPosition(1);
  // Once the window has its new size, the status bar stands right above the
  // band; a window that was still changing size (leaving the maximised
  // state) is laid out again for it.
  platform::ProcessPendingEvents();
  // (The layout lets the bar reach 2 pixels below the area it is given.)
  const int below = f->Client->height() - (f->picStatusBar->y() + f->picStatusBar->height() + kUnderbarHeight);
  if (below < -2 || below > 0) {
    AdjustTableLayout();
    RedrawDisplay();
  }

  // 2. The band, in picTip's colour, under the status bar.
  platform::PictureBox* bar = f->picStatusBar;
  const int bandTop = bar->y() + bar->height();
  f->picUnderbar->setGeometry(0, bandTop, f->Client->width(), kUnderbarHeight);

  // 3. The buttons at the band's right end, Next >> the rightmost.
  const int bw = Round(1005 / TwipsX()), bh = Round(375 / TwipsY());
  const int top = kUnderbarHeight - bh - 4;
  int left = bar->width() - bw - 4;
  for (int k = 2; k >= 0; --k) {
    f->Command1[k]->setGeometry(left, top, bw, bh);
    left -= bw + 6;
  }
  f->Command1[2]->setEnabled(false);  // until the first pause

  // 4. The labels in the status bar's font, plain; the notes in italics.
  QFont font = bar->font();
  font.setBold(false);
  const QColor back = f->picUnderbar->BackColor();
  const int width = (bar->width() - 32) / 2;
  for (int k = 0; k < 2; ++k) {
    QLabel* label = f->Label1[k];
    QFont own = font;
    own.setItalic(k == 1);
    label->setFont(own);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, back);
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
  }
  f->Label1[0]->setText("Preparing tutorial...");
  f->Label1[0]->setGeometry(4, 4, width, 90);
  f->Label1[1]->clear();
  f->Label1[1]->setGeometry(4 + width + 12, 4, width, Round(kUnderbarHeight - 1.1 * bh));

  // 5. The divider between the labels.
  f->Line1->setGeometry(f->Label1[1]->x() - 4, 0, 1, kUnderbarHeight);

  // 6. Shown, and 7. the pointer onto Next >>.
  ShowUnderbarArea(true);
  if (f->Window->isVisible()) {
    QPushButton* next = f->Command1[2];
    QCursor::setPos(next->mapToGlobal(QPoint(next->width() / 2, Round(0.7 * next->height()))));
  }
  // 8. The buttons act.
  Commentary().PanelButtonsLive = true;
}

void SwitchCardsBack(short pitch) {
  switch (pitch) {
    case 58:
      SwitchToSmallCards(true);
      break;
    case 72:
      SwitchToRegularCards(true);
      break;
    case 90:
      SwitchToLargeCards(true);
      break;
    case 112:
      SwitchToHugeCards(true);
      break;
    default:
      break;
  }
}

}  // namespace

void TryTutorialUnderbar() {
  TrapVoid(Loc("Tutorial:TryTutorialUnderbar"), [] {
    NoteTutorialPanel(0);
    Layout.TutorialSavedWindowState = Layout.TutorialSavedCardPitch = 0;
    TableSurfaces* f = Panel();
    if (!f) return;
    Layout.TutorialPlaceSaved = MainWindowState() == 0;
    Layout.TutorialSavedPlace = f->Window->pos();
    const double windowHeight = MainOuterSize().height() * TwipsY();
    const int screenPx = ScreenRectPx().height();
    void (*smaller)() = nullptr;
    if (RealScreenHeight() >= windowHeight * 4 / 3) {
      NoteTutorialPanel(1);
    } else if (screenPx >= 768) {
      smaller = SwitchToRes800;
    } else if (screenPx >= 600) {
      smaller = SwitchToRes640;
    }
    if (smaller) {
      NoteTutorialPanel(2);
      Layout.TutorialSavedWindowState = static_cast<short>(MainWindowState());
      Layout.TutorialSavedCardPitch = Layout.CardPitch;
      ClearDisplay(kClearWholeWindow);
      smaller();
      RedrawDisplay();
    }
    if (Scoring.TutorialUnderbar == 0) return;  // no room: the commentary comes in boxes
    LayOutUnderbar(f);
  });
}

void ShowUnderbarArea(bool visible) {
  TrapVoid(Loc("Tutorial:ShowUnderbarArea", visible), [&] {
    TableSurfaces* f = Panel();
    if (!f) return;
    for (QWidget* w : {static_cast<QWidget*>(f->Label1[0]), static_cast<QWidget*>(f->Label1[1]),
                       static_cast<QWidget*>(f->Command1[0]), static_cast<QWidget*>(f->Command1[1]),
                       static_cast<QWidget*>(f->Command1[2]), f->Line1})
      w->setVisible(visible);
    f->picUnderbar->setVisible(visible);
    if (visible) f->picUnderbar->raise();
  });
}

void TakeDownTutorialPanel(const std::function<void()>& readOptions) {
  TrapVoid(Loc("Tutorial:TakeDownTutorialPanel"), [&] {
    TableSurfaces* f = Panel();
    const short state = Scoring.TutorialUnderbar;
    if (state > 0) ShowUnderbarArea(false);
    const bool hold = Layout.HoldDisplay;
    if (state == 2 && f) {
      Layout.HoldDisplay = true;
      const QRect outer = OuterPx(f);
      MoveWindowTw(f->Window, outer.x() * TwipsX(), outer.y() * TwipsY(), outer.width() * TwipsX(),
                   (outer.height() - kUnderbarHeight) * TwipsY());
      WindowPosition(1);
      Layout.HoldDisplay = hold;
      ClearDisplay(kClearWholeWindow);
    }
    // The band is gone: the table may take the window's whole height again.
    NoteTutorialPanel(0);
    Layout.HoldDisplay = true;
    if (readOptions) readOptions();
    Layout.HoldDisplay = hold;
    if (Layout.TutorialSavedCardPitch != 0 && Layout.TutorialSavedCardPitch != Layout.CardPitch) {
      const Flag16 autoSave = Options.AutoSave;
      Options.AutoSave = 0;
      Layout.HoldDisplay = true;
      SwitchCardsBack(Layout.TutorialSavedCardPitch);
      Layout.HoldDisplay = hold;
      Options.AutoSave = autoSave;
    }
    if (Layout.TutorialSavedWindowState == 2) SwitchToResMax();
    // The sizes given back above centre the window; a window the player had
    // placed goes back where it stood before the tutorial, within the screen.
    if (f && state > 0 && Layout.TutorialPlaceSaved && MainWindowState() == 0) PutBackInPlace(f);
    Layout.TutorialPlaceSaved = false;
    Layout.ResizeBusy = false;
    if (MainWindowState() == 2 && state == 2) {
      AdjustTableLayout();
      CheckResizeOK();
    }
    Layout.TutorialSavedWindowState = Layout.TutorialSavedCardPitch = 0;
  });
}

void ShowUnderbarCommentary(const QString& commentary, const QString& notes, bool blue) {
  TableSurfaces* f = Panel();
  if (!f) return;
  QString text = commentary;
  f->Label1[0]->setText(text.replace("\r\n", "\n"));
  QPalette palette = f->Label1[1]->palette();
  palette.setColor(QPalette::WindowText, blue ? QColor(Qt::blue) : QColor(Qt::black));
  f->Label1[1]->setPalette(palette);
  QString shown = notes;
  f->Label1[1]->setText(shown.replace("\r\n", "\n"));
}

void EnableUnderbarButtons(bool enabled) {
  TableSurfaces* f = Panel();
  if (!f) return;
  for (QPushButton* button : f->Command1) button->setEnabled(enabled);
}

bool AwaitUnderbarEvent() {
  TableSurfaces* f = Panel();
  if (!f || Scoring.TutorialUnderbar <= 0 || App.ShuttingDown) return false;
  // The panel's buttons arrive as events handled here: the wait counts as a pass of the event pump.
  ++App.PumpDepth;
  App.InDoEvents = true;
  platform::WaitForEvents(100);
  --App.PumpDepth;
  App.InDoEvents = App.PumpDepth > 0;
  return true;
}
