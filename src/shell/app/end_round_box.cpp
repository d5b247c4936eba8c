#include "shell/app/end_round_box.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>

#include "foundation/app/errors.h"
#include "foundation/settings/option_set.h"
#include "online/online_state.h"
#include "platform/desktop/picture_box.h"
#include "platform/desktop/pointer_on_show.h"
#include "platform/desktop/window_frame.h"
#include "platform/desktop/window_title.h"
#include "rules/engine/round_end.h"
#include "shell/app/entry.h"
#include "shell/app/message_dialog.h"
#include "shell/commands/commands_state.h"
#include "shell/window/main_form.h"
#include "shell/window/pointer_moves.h"
#include "table/audio/audio_state.h"

namespace {

// The places as designed, in pixels.
constexpr QRect kIcon(12, 12, 32, 32);
constexpr QRect kLabel(54, 18, 199, 19);
constexpr QRect kDetails(256, 16, 69, 25);
constexpr QRect kUndo(104, 48, 65, 25);
constexpr QRect kReplay(180, 48, 69, 25);
constexpr QRect kOk(256, 48, 69, 25);
constexpr QSize kBox(329, 82);
// Room beside a caption inside its button.
constexpr int kCaptionMargin = 12;

int ButtonWidth(const QFontMetrics& metrics, const QString& caption, int designed) {
  return std::max(designed, metrics.horizontalAdvance(caption) + 2 * kCaptionMargin);
}

}  // namespace

QString DiscardsReviewText() { return "Press \"OK\" to continue."; }

EndRoundLayout LayOutEndRound(const QFontMetrics& metrics, const QString& text, const QString& replayCaption,
                              bool review) {
  EndRoundLayout L;
  // A longer text pushes the buttons right, a taller one the bottom row down.
  const int labelWidth = std::max(kLabel.width(), metrics.horizontalAdvance(text) + 4);
  const int labelHeight = std::max(kLabel.height(), metrics.lineSpacing() + 4);
  const int right = labelWidth - kLabel.width();
  const int down = labelHeight - kLabel.height();
  const int buttonHeight = std::max(kOk.height(), metrics.height() + 10);
  L.icon = kIcon;
  L.label = QRect(kLabel.topLeft(), QSize(labelWidth, labelHeight));
  L.details =
      QRect(kDetails.left() + right, kDetails.top(), ButtonWidth(metrics, "Details", kDetails.width()), buttonHeight);
  // OK stands under Details; Replay and Undo keep their gaps to its left.
  const int rowTop = kOk.top() + down;
  L.ok = QRect(kOk.left() + right, rowTop, ButtonWidth(metrics, "OK", kOk.width()), buttonHeight);
  const int replayWidth = ButtonWidth(metrics, replayCaption, kReplay.width());
  L.replay = QRect(L.ok.left() - (kOk.left() - kReplay.right() - 1) - replayWidth, rowTop, replayWidth, buttonHeight);
  const int undoWidth = ButtonWidth(metrics, "Undo", kUndo.width());
  L.undo = QRect(L.replay.left() - (kReplay.left() - kUndo.right() - 1) - undoWidth, rowTop, undoWidth, buttonHeight);
  const int margin = kBox.width() - kOk.right() - 1;
  L.size = QSize(std::max(L.ok.right(), L.details.right()) + 1 + margin,
                 rowTop + buttonHeight + (kBox.height() - kOk.bottom() - 1));
  if (review) {
    // Cut off at OK's left edge, with OK in the middle of what is left.
    L.size.setWidth(L.ok.left());
    L.ok.moveLeft((L.size.width() - L.ok.width()) / 2);
  }
  return L;
}

EndRoundBox::EndRoundBox(QWidget* parent, const QString& caption, const QString& standing, bool undoOffered,
                         const QString& replayCaption, const std::function<bool(int)>& choose)
    : QDialog(parent), choice_(kEndRoundOk), choose_(choose) {
  Build(caption, standing, replayCaption, undoOffered);
}

EndRoundBox::EndRoundBox(QWidget* parent) : QDialog(parent), review_(true), choice_(kEndRoundOk) {
  Build("Exchanged Cards Review", DiscardsReviewText(), "Replay", false);
}

void EndRoundBox::Build(const QString& caption, const QString& text, const QString& replayCaption, bool undoOffered) {
  setObjectName("EndRnd");
  // A small fixed box without title-bar buttons, not in the task bar.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::Tool);
  setModal(true);
  setWindowTitle(caption);
  setFont(MessageBoxFont());
  const EndRoundLayout L = LayOutEndRound(QFontMetrics(font()), text, replayCaption, review_);

  auto* icon = new QLabel(this);
  icon->setObjectName("Image2");
  icon->setPixmap(QPixmap(":/pictures/boxicon.png"));
  icon->setScaledContents(true);
  icon->setGeometry(L.icon);
  label_ = new QLabel(text, this);
  label_->setObjectName("Label1");
  label_->setTextFormat(Qt::PlainText);
  label_->setGeometry(L.label);
  // Created in the order they are drawn, left to right and top to bottom, so
  // that Tab goes from one to the next as they stand.
  QPushButton* details = Button("Command4", "Details", kEndRoundDetails);
  QPushButton* undo = Button("Command3", "Undo", kEndRoundUndo);
  QPushButton* replay = Button("Command2", replayCaption, kEndRoundReplay);
  ok_ = Button("Command1", "OK", kEndRoundOk);
  details->setGeometry(L.details);
  undo->setGeometry(L.undo);
  replay->setGeometry(L.replay);
  ok_->setGeometry(L.ok);
  undo->setVisible(undoOffered && !review_);
  details->setVisible(!review_);
  replay->setVisible(!review_);
  // OK is where the focus starts and what Return presses while no other
  // button has the focus: a Return pressed twice never replays the round.
  ok_->setDefault(true);
  ok_->setFocus();
  platform::FitTitle(this, L.size.width(), L.size.height());
  Place();
  if (Options.AutoDialog) platform::PointAtOnceShown(this, ok_);
}

QPushButton* EndRoundBox::Button(const char* name, const QString& caption, int role) {
  auto* b = new QPushButton(caption, this);
  b->setObjectName(name);
  // Return presses the button that has the focus; the program's style draws
  // the focus on it.
  b->setAutoDefault(true);
  connect(b, &QPushButton::clicked, this, [this, role] { Press(role); });
  return b;
}

// Centred across the game's window, its top level with the pile's.
void EndRoundBox::Place() {
  MainForm* main = TheMainForm();
  if (!main || !main->isVisible()) return;
  const QRect m = platform::OuterGeometry(main);
  const QWidget* menu = main->menuWidget();
  const int menuHeight = menu && menu->isVisible() ? menu->height() : 0;
  const int pileTop = main->DiscardArea ? main->DiscardArea->y() : 0;
  move(m.left() + (m.width() - platform::ShownWidth(this)) / 2,
       main->geometry().top() + menuHeight + ToolBarTopOffset() + pileTop);
}

// A click and a spoken answer press the same button. OK and Details stop
// a remark in progress when the player chose that speech stops when he
// acts; after Details the pointer is put back on OK for the next answer;
// Replay (offline, once confirmed) and Undo move the pointer as after any
// closed box.
void EndRoundBox::Press(int role) {
  if (role == kEndRoundOk || role == kEndRoundDetails) ShutSpeechUp();
  if (choose_ && !choose_(role)) {
    if (role == kEndRoundDetails && Options.AutoDialog && isVisible()) platform::PointAtOnceShown(this, ok_);
    return;
  }
  if ((role == kEndRoundReplay && !Online.OnlineGame) || role == kEndRoundUndo) CheckMousePosition();
  choice_ = role;
  accept();
}

// Escape: the review has a way out, OK; the end of a round has none (each
// button decides what becomes of the round), and Escape leaves it open.
void EndRoundBox::reject() {
  if (review_) ok_->click();
}

// The desktop's close (the title bar's button) goes on as OK does.
void EndRoundBox::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (isVisible()) Press(kEndRoundOk);
}

int ShowEndRoundBox(const QString& caption, const QString& standing, bool undoOffered, const QString& replayCaption,
                    const std::function<bool(int)>& choose) {
  EndRoundBox box(TheMainForm(), caption, standing, undoOffered, replayCaption, choose);
  box.exec();
  return box.Choice();
}

void ShowDiscardsReviewBox() {
  EndRoundBox box(TheMainForm());
  box.exec();
}
