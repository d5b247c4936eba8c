/*
 * Covers the program's message box at three levels. The layout tests call LayOutDialog and
 * SplitMessageText with a fixed font and check the geometry as arithmetic, without a window. Other
 * tests call ShowMessage while a responder supplies the answers, which exercises the rules about
 * when a box is shown and what it returns. The rest go through WithRealBox, which puts up a real
 * window and runs a lambda on it to press keys, click or look at pixels. App, Audio, Scoring and
 * Online are shared globals that change a box's behaviour, so a test sets them before its request.
 */
#include "foundation/app/message_box.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QTimer>
#include <functional>

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "online/online_state.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/dialog_form.h"
#include "shell/commands/commands_state.h"
#include "shell/commands/help.h"
#include "support/audio_fakes.h"
#include "support/keyboard_walk.h"
#include "table/audio/audio_state.h"
#include "tests/support/test_support.h"

namespace {

const std::array<QString, 4> kNone{"", "", "", ""};

// A fixed font, so that pixel measures do not depend on the desktop's choice.
QFont FixedFont() {
  QFont font("DejaVu Sans");
  font.setPointSizeF(9);
  return font;
}

class MessageBoxTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    App.ContinueMode = true;
    App.StartupComplete = true;
    // Keeps each spoken text as its voice number, a colon and the words, such as "1:Your turn."
    // The lambda captures this fixture, so TearDown has to take the observer out before the
    // fixture is destroyed; speech in a later test would otherwise write into a dead object.
    SetSpeechObserver([this](int voice, const QString& text) { spoken << QString::number(voice) + ":" + text; });
  }
  void TearDown() override {
    SetSpeechObserver({});
    GameTest::TearDown();
  }

  // Shows a real box and runs act on it once it is up and its activation
  // has finished (it listens for its button words then); a box that act
  // leaves open is closed after a while, so that a failing test cannot hang.
  int WithRealBox(const std::function<void(Dialog*)>& act, const QString& text, int icon, const QString& c1,
                  const QString& c2, const QString& c3, const QString& c4, int defaultButton, const QString& title) {
    // With an empty responder nobody answers for the player, so ShowMessage below puts up a real
    // window and doesn't return until that window is done. Everything that acts on the box must
    // therefore come from timers started before the call.
    SetMessageResponder({});
    QTimer poll;
    int tries = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      Dialog* box = CurrentDialog();
      if (box && box->isVisible() && Audio.ButtonWordsActive) {
        // Stops before act runs, because act may let events through, and a further tick would then
        // run act a second time on the same box.
        poll.stop();
        act(box);
      } else if (++tries > 500) {
        poll.stop();
        ADD_FAILURE() << "the box did not come up";
        CloseMessageBox();
      }
    });
    poll.start(1);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
      ADD_FAILURE() << "the box was left open";
      CloseMessageBox();
    });
    // The guard is a local object, so it dies when ShowMessage has returned and can't close a box
    // that a later call puts up.
    guard.start(10000);
    return ShowMessage(text, icon, c1, c2, c3, c4, defaultButton, title);
  }

  QStringList spoken;
};

// ---- Layout ----

TEST(MessageBoxLayout, OneButtonSitsCentredUnderTheText) {
  const QFontMetrics fm(FixedFont());
  const auto L =
      LayOutDialog(fm, "The card and/or button images are missing.", "", 1, {"OK", "", "", ""}, false, false);
  EXPECT_EQ(L.slotsInUse, 1);
  EXPECT_EQ(L.label[0].topLeft(), QPoint(72, 24)) << "beside the icon, one text part";
  EXPECT_EQ(L.label[0].size(),
            QSize(TextWidth(fm, "The card and/or button images are missing.") + 4, fm.lineSpacing() + 4));
  // The text decides the width here: it starts at 72 to leave room for the icon, takes W for
  // itself, and 18 and 20 more are added. With W = 250 that is 360, well above the 103 that a
  // single button needs.
  EXPECT_EQ(L.width, L.W + 72 + 18 + 20) << "the text is wider than one button's extent of 103";
  EXPECT_NEAR(L.button[0].center().x(), L.width / 2.0, 1.0);
  EXPECT_EQ(L.button[0].top(), 24 + 24 + L.H);
  EXPECT_EQ(L.button[0].size(), QSize(67, 25));
  EXPECT_TRUE(L.showButton[0]);
  EXPECT_FALSE(L.showButton[1] || L.showButton[2] || L.showButton[3]);
  EXPECT_EQ(L.icon, QRect(18, int(std::nearbyint((L.H - 32) / 2.0 + 24)), 32, 32));
  EXPECT_EQ(L.height, L.H + 24 + 87) << "1300 twips at 15 twips per pixel, rounded";
}

TEST(MessageBoxLayout, FourButtonsKeepTheirSlotsAndTheTextMovesToTheMiddle) {
  const QFontMetrics fm(FixedFont());
  const auto L = LayOutDialog(fm, "Pick one.", "", 1, {"One", "Two", "Three", "Four"}, false, false);
  EXPECT_EQ(L.slotsInUse, 4);
  EXPECT_EQ(L.width, 355) << "the buttons' extent is wider than the text needs";
  for (int i = 0; i < 4; ++i) EXPECT_EQ(L.button[i].left(), kSlotLeft[i]) << "slot " << i;
  const int needed = L.W + 72 + 18 + 20;
  // The width left over is split evenly on both sides of the text. If the text needed 255 of the
  // 355 pixels, the label would start 50 to the right of its usual 72.
  EXPECT_EQ(L.label[0].left(), 72 + int(std::nearbyint((355 - needed) / 2.0)));
}

TEST(MessageBoxLayout, SlotsAreFixedEvenWhenTheButtonsBeforeThemAreMissing) {
  const QFontMetrics fm(FixedFont());
  const auto L = LayOutDialog(fm, "No?", "", 0, {"", "No", "", ""}, false, false);
  EXPECT_EQ(L.slotsInUse, 2) << "an empty first caption still counts as a slot in use";
  EXPECT_FALSE(L.showButton[0]);
  EXPECT_TRUE(L.showButton[1]);
  // The second slot starts at 102, its button is 67 wide and 18 follow, which gives 187. The empty
  // first slot still takes its room, so "No" stands where it stands in a box with "Yes" and "No".
  EXPECT_EQ(L.width, 187);
  EXPECT_EQ(L.button[1].left(), 102);
  EXPECT_EQ(L.label[0].top(), 24);
  EXPECT_EQ(L.label[0].left(), 18 + int(std::nearbyint((187 - (L.W + 18 + 18 + 20)) / 2.0))) << "no icon";
}

TEST(MessageBoxLayout, ALongTextIsSplitAtItsLastLineFeedWithinTheFirst1024Characters) {
  // The first line feed is the 900th character and the second the 1500th, so the last one within
  // the first 1024 is the first. The text is cut there, and the second line feed stays in the
  // second part.
  QString text = QString(898, 'a') + "\r\n" + QString(599, 'b') + "\nc";
  ASSERT_EQ(text.size(), 1501);
  auto parts = SplitMessageText(text);
  EXPECT_EQ(parts[0], QString(898, 'a')) << "the carriage return belongs to the break";
  EXPECT_EQ(parts[1], QString(599, 'b') + "\nc");

  text = QString(899, 'a') + "\n" + QString(600, 'b');
  parts = SplitMessageText(text);
  EXPECT_EQ(parts[0].size(), 899);
  EXPECT_EQ(parts[1], QString(600, 'b')) << "from character 901 on";

  // The limit is inclusive: 1024 characters leave the second part empty, while 1100 without a line
  // feed give 1024 and 76.
  EXPECT_EQ(SplitMessageText(QString(1024, 'x'))[1], QString()) << "1024 characters stay whole";
  parts = SplitMessageText(QString(1100, 'x'));
  EXPECT_EQ(parts[0].size(), 1024) << "no line feed: cut at the limit";
  EXPECT_EQ(parts[1].size(), 76);
}

TEST(MessageBoxLayout, ASecondPartGoesInASecondLabelAboveTheButtons) {
  const QFontMetrics fm(FixedFont());
  const QString first = "line one\nline two", second = "line three\nline four\nline five";
  const auto L = LayOutDialog(fm, first, second, 1, {"OK", "", "", ""}, false, false);
  // A label is as high as its lines plus 4 pixels. With a line spacing of 14, h1 is 32, the second
  // label starts at 5 + 32 - 4 = 33, and H becomes 32 + 42 - 16 = 58.
  const int h1 = 2 * fm.lineSpacing() + 4;
  EXPECT_TRUE(L.secondLabel);
  EXPECT_EQ(L.label[0].top(), 5);
  EXPECT_EQ(L.label[1].top(), 5 + h1 - 4);
  EXPECT_EQ(L.label[1].left(), L.label[0].left());
  EXPECT_EQ(L.H, h1 + 3 * fm.lineSpacing() - 16);
  EXPECT_GE(L.button[0].top(), L.label[1].bottom()) << "the buttons stay below the second label";
}

TEST(MessageBoxLayout, ATutorialStepIsMoreCompact) {
  const QFontMetrics fm(FixedFont());
  const std::array<QString, 4> captions{"", "", "Next >>", ""};
  // The two layouts differ in the last argument alone, so the offsets of 12 and 30 pixels belong
  // to the tutorial form and don't depend on the font's line spacing.
  const auto plain = LayOutDialog(fm, "Watch the play.", "", 0, captions, false, false);
  const auto step = LayOutDialog(fm, "Watch the play.", "", 0, captions, false, true);
  EXPECT_EQ(step.label[0].top(), plain.label[0].top() - 12);
  EXPECT_EQ(step.button[2].top(), plain.button[2].top() - 30);
  EXPECT_EQ(step.height, plain.height - 30);
}

// ---- Requests ----

TEST_F(MessageBoxTest, ABoxReturnsTheButtonPressedAndShowsItsTextAsPlainText) {
  QString shownText;
  bool twoVisible = false;
  const int answer = WithRealBox(
      [&](Dialog* box) {
        shownText = box->Label1[0]->text();
        EXPECT_EQ(box->Label1[0]->textFormat(), Qt::PlainText);
        twoVisible = box->Command1[1]->isVisible();
        // The arrays count from 0 but the answers from 1, so a click on Command1[1] makes
        // ShowMessage return 2.
        QTest::mouseClick(box->Command1[1], Qt::LeftButton);
      },
      "<b>Andy & Bea</b>\r\nsay hello", 2, "Yes", "No", "", "", 1, "Chat");
  EXPECT_EQ(answer, 2);
  EXPECT_EQ(shownText, "<b>Andy & Bea</b>\nsay hello") << "markup and ampersands are shown as they are";
  EXPECT_TRUE(twoVisible);
  EXPECT_FALSE(App.MessageBoxOpen);
  EXPECT_EQ(CurrentDialog(), nullptr) << "the window is unloaded after its answer";
}

// A caption wider than a slot's button (the direct host's "Withdraw") gets
// a button wide enough for it, judged by the pixels of its text; the next
// button moves along and no two touch.
TEST_F(MessageBoxTest, AButtonIsWideEnoughForItsCaption) {
  // The master font at the size the game finds at its start on this desktop.
  Options.MasterFontName = "Tahoma";
  App.DefaultFontSize = 9;
  QImage withdraw;
  QRect first, second;
  WithRealBox(
      [&](Dialog* box) {
        withdraw = box->Command1[0]->grab().toImage();
        first = box->Command1[0]->geometry();
        second = box->Command1[1]->geometry();
        QTest::mouseClick(box->Command1[1], Qt::LeftButton);
      },
      "Press \"OK\" and you will be notified\r\nwhen your guest joins you.", 2, "Withdraw", "OK", "", "", 2,
      "Wait For Duravozo Guest (Direct)");
  ASSERT_FALSE(withdraw.isNull());
  // The caption's dark pixels, away from the button's frame.
  int left = withdraw.width(), right = -1;
  // left starts at the image's width and right at -1, so a caption without a dark pixel gives
  // right < left and fails the assertion below; the margin checks alone would let such a button
  // pass.
  for (int y = 3; y < withdraw.height() - 3; ++y)
    for (int x = 3; x < withdraw.width() - 3; ++x)
      if (qGray(withdraw.pixel(x, y)) < 100) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  ASSERT_GE(right, left) << "the caption is drawn";
  // A caption that fills its button from edge to edge looks cut: the room
  // of a button's frame and margin on each side.
  EXPECT_GE(left, 8) << "room before the caption";
  // A button w pixels wide must keep its last 8 columns, w - 8 to w - 1, free of dark text, the
  // same room as on the left.
  EXPECT_LE(right, withdraw.width() - 9) << "room after the caption";
  EXPECT_GT(second.left(), first.right() + 4) << "the OK button stands clear of it";
}

// A refusal is no piece of information: the box's one picture, shown for
// every kind of box, is the game's emblem, not a blue "i" sign.
TEST_F(MessageBoxTest, ARefusalShowsNoInformationSign) {
  QImage icon;
  WithRealBox(
      [&](Dialog* box) {
        EXPECT_TRUE(box->Image2->isVisible());
        icon = box->Image2->grab().toImage();
        QTest::mouseClick(box->Command1[0], Qt::LeftButton);
      },
      "You must wait for your turn.", 2, "OK", "Assist", "", "", 1, "You Can't Do That");
  ASSERT_FALSE(icon.isNull());
  int blue = 0, felt = 0;
  for (int y = 0; y < icon.height(); ++y)
    for (int x = 0; x < icon.width(); ++x) {
      const QColor c = icon.pixelColor(x, y);
      // The thresholds go by hue and not by exact value: a strong blue with little red and green
      // counts as blue, a strong green with little of the others as felt. A picture of 32 by 32
      // needs more than 128 felt pixels to pass.
      if (c.blue() > 150 && c.red() < 90 && c.green() < 90) ++blue;
      if (c.green() > 90 && c.red() < 60 && c.blue() < 90) ++felt;
    }
  EXPECT_EQ(blue, 0) << "no blue sign";
  EXPECT_GT(felt, icon.width() * icon.height() / 8) << "the green felt of the game's emblem";
}

TEST_F(MessageBoxTest, ABoxIsADialogWideEnoughForItsTitle) {
  const QString title = "Muggins Points Pegged By Opponent, Round 12 Of The Game";
  Qt::WindowFlags flags;
  int width = 0, buttonLeft = -1;
  WithRealBox(
      [&](Dialog* box) {
        flags = box->windowFlags();
        width = box->width();
        buttonLeft = box->Command1[0]->x();
        QTest::mouseClick(box->Command1[0], Qt::LeftButton);
      },
      "OK?", 0, "OK", "", "", "", 1, title);
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  const int titleWidth = QFontMetrics(QFontDatabase::systemFont(QFontDatabase::TitleFont)).horizontalAdvance(title);
  EXPECT_GT(width, titleWidth) << "the window manager would cut the title";
  EXPECT_GT(buttonLeft, kSlotLeft[0]) << "the contents move to the middle of the wider box";
}

// ---- The keyboard and the desktop's close ----

// A player's way through a box: the keys pressed in turn (kClose: the
// desktop's close request, as the title bar's button sends it) and the
// answer the box gives; kStillOpen when it is still waiting after them.
constexpr int kClose = -1;
// Both constants are -1 without clashing, since one is compared with keys and the other with
// answers. Qt's key codes are positive and a box's answers start at 0, so neither can be mistaken
// for a real value.
constexpr int kStillOpen = -1;
// One row of the keyboard table. The captions fill slots 1 to 4 in order, an empty one leaves its
// slot without a button, and defaultButton and answer use the same numbers; a defaultButton of 0
// means that the box has no default.
struct BoxKeys {
  const char* what;
  std::array<QString, 4> captions;
  int defaultButton;
  int escapeChoice;  // what the caller set in App.MessageEscapeButton
  QList<int> keys;
  int answer;
};

// The rows fix how Escape and the close request pick an answer. The caller's escapeChoice comes
// first, then a button that declines, such as "No", "Skip" or "Withdraw", with "Cancel" ahead of
// "No", then the default; with none of these the box stays open. So "Yes", "No", "Details",
// "Scores" with escapeChoice 1 answers 1 although slot 2 says "No", while "Retry" and "Exit" fall
// back to the default, 1.
const BoxKeys kBoxKeys[] = {
    // Return and Space press the button that Tab and Shift+Tab have moved to,
    // in the order the buttons are drawn.
    {"Return at once presses the default", {"Yes", "No", "", ""}, 1, 0, {Qt::Key_Return}, 1},
    {"Tab then Return presses No", {"Yes", "No", "", ""}, 1, 0, {Qt::Key_Tab, Qt::Key_Return}, 2},
    {"Tab from the hint's Do It, Return declines",
     {"Do It", "No Thanks", "", ""},
     1,
     0,
     {Qt::Key_Tab, Qt::Key_Return},
     2},
    {"Shift+Tab from the first goes round to the last",
     {"Yes", "No", "Cancel", ""},
     1,
     0,
     {Qt::Key_Backtab, Qt::Key_Return},
     3},
    {"Tab twice goes round to where it began",
     {"Skip", "Tutorial", "", ""},
     2,
     0,
     {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return},
     2},
    {"Tab then Space presses the next button",
     {"Terminate", "Exit/Sleep", "No", ""},
     2,
     0,
     {Qt::Key_Tab, Qt::Key_Space},
     3},
    {"Keypad Enter is Return", {"Yes", "No", "", ""}, 1, 0, {Qt::Key_Tab, Qt::Key_Enter}, 2},
    // Escape takes the way out that does no harm.
    {"Escape answers No", {"Yes", "No", "", ""}, 1, 0, {Qt::Key_Escape}, 2},
    {"Escape answers Cancel rather than No", {"Yes", "No", "Cancel", ""}, 1, 0, {Qt::Key_Escape}, 3},
    {"Escape declines the hint", {"Do It", "No Thanks", "", ""}, 1, 0, {Qt::Key_Escape}, 2},
    {"Escape skips the welcome's tutorial", {"Skip", "Tutorial", "", ""}, 2, 0, {Qt::Key_Escape}, 1},
    {"Escape skips the rename", {"Rename", "Skip", "", ""}, 1, 0, {Qt::Key_Escape}, 2},
    {"Escape in the three-way exit answers No", {"Terminate", "Exit/Sleep", "No", ""}, 2, 0, {Qt::Key_Escape}, 3},
    {"Escape withdraws the offer to host", {"Withdraw", "OK", "", ""}, 2, 0, {Qt::Key_Escape}, 1},
    {"Escape answers a one-button box", {"OK", "", "", ""}, 1, 0, {Qt::Key_Escape}, 1},
    {"Escape without a way out answers the default", {"Retry", "Exit", "", ""}, 1, 0, {Qt::Key_Escape}, 1},
    {"Escape keeps to the default where No has consequences",
     {"Yes", "No", "Details", "Scores"},
     1,
     1,
     {Qt::Key_Escape},
     1},
    {"Escape does nothing without a default or a way out",
     {"Disconnect", "", "", ""},
     0,
     0,
     {Qt::Key_Escape},
     kStillOpen},
    // The desktop's close is a way out: it answers as Escape does, never
    // with the default's action where the box has a way out.
    {"The desktop's close answers No, not the default", {"Yes", "No", "", ""}, 1, 0, {kClose}, 2},
    {"The desktop's close answers a default of No", {"Yes", "No", "", ""}, 2, 0, {kClose}, 2},
    {"The desktop's close answers Cancel after Tab", {"Yes", "No", "Cancel", ""}, 1, 0, {Qt::Key_Tab, kClose}, 3},
    {"The desktop's close declines the hint", {"Do It", "No Thanks", "", ""}, 1, 0, {kClose}, 2},
    {"The desktop's close skips the welcome's tutorial", {"Skip", "Tutorial", "", ""}, 2, 0, {kClose}, 1},
    {"The desktop's close withdraws the offer to host", {"Withdraw", "OK", "", ""}, 2, 0, {kClose}, 1},
    {"The desktop's close answers the default without a way out", {"Retry", "Exit", "", ""}, 1, 0, {kClose}, 1},
    {"The desktop's close keeps to the default where No has consequences",
     {"Yes", "No", "Details", "Scores"},
     1,
     1,
     {kClose},
     1},
    {"The desktop's close leaves a box without a default", {"Disconnect", "", "", ""}, 0, 0, {kClose}, kStillOpen},
};

TEST_F(MessageBoxTest, TheKeysAndTheDesktopsCloseAnswerAsTheyDoOnAnyDesktop) {
  for (const BoxKeys& row : kBoxKeys) {
    SCOPED_TRACE(row.what);
    // The choice is set anew for every row because a request uses it up: the check after the box
    // expects it back at 0.
    App.MessageEscapeButton = row.escapeChoice;
    bool stillOpen = false;
    const int answer = WithRealBox(
        [&](Dialog* box) {
          for (int key : row.keys) {
            if (key == kClose)
              box->close();
            else
              PressKey(box, Qt::Key(key));
          }
          // The box isn't deleted until its own ShowMessage call is done with it, so it can still
          // be asked after a key has answered it. A box that is still waiting gets a click on its
          // first button to release the call, and that answer is then replaced by kStillOpen.
          stillOpen = box->isVisible() && !box->Unloaded();
          if (stillOpen) QTest::mouseClick(box->Command1[0], Qt::LeftButton);
        },
        "Go on?", 2, row.captions[0], row.captions[1], row.captions[2], row.captions[3], row.defaultButton, "Keys");
    EXPECT_EQ(stillOpen ? kStillOpen : answer, row.answer);
    EXPECT_EQ(App.MessageEscapeButton, 0) << "the caller's choice holds for its own box alone";
  }
}

// The focus is drawn: the mark leaves the default and shows on the next
// button when Tab takes the keyboard there.
TEST_F(MessageBoxTest, TheFocusIsDrawnOnTheButtonAndTabMovesIt) {
  TabStep step;
  QWidget *yes = nullptr, *no = nullptr;
  WithRealBox(
      [&](Dialog* box) {
        yes = box->Command1[0];
        no = box->Command1[1];
        step = PressTabAndLook(box);
        QTest::mouseClick(box->Command1[1], Qt::LeftButton);
      },
      "Go on?", 2, "Yes", "No", "", "", 1, "Focus");
  constexpr int kSeen = 12;  // a dotted frame round a caption, not a tint
  EXPECT_EQ(Lines(TabStepFaults(step, yes, no, kSeen)), "") << "from the default, Yes, to No";
}

TEST_F(MessageBoxTest, ARequestWhileABoxIsOpenReturnsZeroAndLeavesThatBoxAlone) {
  int nested = -1;
  SetMessageResponder([&](const QString&, const QString& title) {
    // The inner request runs from the outer box's responder, so the outer box is still open. The
    // check of the title keeps the inner box from asking again if it were shown.
    if (title == "Outer") nested = ShowMessage("Inner", 1, "OK", "", "", "", 1, "Inner");
    return 2;
  });
  EXPECT_EQ(ShowMessage("Outer", 1, "Yes", "No", "", "", 1, "Outer"), 2);
  EXPECT_EQ(nested, 0);
  EXPECT_FALSE(App.MessageBoxOpen);
}

// A box closed while it is still coming up (the online peer's answer closes
// a waiting box), followed at once by the next box, leaves the first one to
// its own call: it is not deleted under it.
TEST_F(MessageBoxTest, ABoxClosedWhileComingUpOutlivesTheNextBox) {
  QPointer<Dialog> first;
  int nested = -1;
  // A zero timer fires as soon as events are processed, which here is while ShowMessage is still
  // bringing up the first box. The QPointer turns null by itself when that box is deleted, so it
  // can be tested without touching freed memory.
  QTimer::singleShot(0, [&] {
    first = CurrentDialog();
    CloseMessageBox();
    // Clearing the flag by hand lets the next request through; with it still set ShowMessage would
    // answer 0, as in the test above.
    App.MessageBoxOpen = false;
    nested = ShowMessage("Next", 1, "OK", "", "", "", 1, "Next");
    EXPECT_FALSE(first.isNull()) << "the first box was deleted under its own call";
  });
  SetMessageResponder([](const QString&, const QString&) { return 0; });
  ShowMessage("Waiting", 2, "Disconnect", "", "", "", 0, "Waiting");
  EXPECT_EQ(nested, 1);
  EXPECT_TRUE(first.isNull()) << "the first box is deleted once its call is done with it";
  EXPECT_FALSE(App.MessageBoxOpen);
}

TEST_F(MessageBoxTest, DuringTheTutorialOnlyItsOwnBoxesAreShown) {
  // The title decides: "Deal" is answered without a window, while the two titles further down get
  // through and are recorded in messages.
  Scoring.TutorialMode = true;
  EXPECT_EQ(ShowMessage("Deal again?", 1, "Yes", "No", "", "", 2, "Deal"), 2);
  EXPECT_TRUE(messages.isEmpty()) << "answered with its default, nothing shown";

  messageAnswer = 1;
  EXPECT_EQ(ShowMessage("Watch the discard.", 0, "", "", "Next >>", "", 3, " Tutorial"), 3)
      << "button 1 has no caption, so the box answers its default";
  EXPECT_EQ(ShowMessage("What you see.", 1, "OK", "", "", "", 1, "Duravozo Overview"), 1);
  EXPECT_EQ(messages, QStringList({" Tutorial|Watch the discard.", "Duravozo Overview|What you see."}));

  // Inside an open tutorial box, an ordinary request still answers its default, not 0.
  int nested = -1;
  SetMessageResponder([&](const QString&, const QString&) {
    nested = ShowMessage("Deal again?", 1, "Yes", "No", "", "", 2, "Deal");
    return 1;
  });
  ShowMessage("Watch.", 0, "OK", "", "Next >>", "", 3, " Tutorial");
  EXPECT_EQ(nested, 2);
}

TEST_F(MessageBoxTest, WhileTheCommentaryPanelIsUpNoBoxIsShown) {
  Scoring.TutorialMode = true;
  Scoring.TutorialUnderbar = 1;
  EXPECT_EQ(ShowMessage("Watch.", 0, "", "", "Next >>", "", 3, " Tutorial"), 3);
  EXPECT_TRUE(messages.isEmpty());
  ASSERT_NE(CurrentDialog(), nullptr) << "laid out, kept loaded and hidden";
  EXPECT_FALSE(CurrentDialog()->isVisible());
  Scoring.TutorialUnderbar = 0;
  messageAnswer = 3;
  EXPECT_EQ(ShowMessage("Next one.", 0, "", "", "Next >>", "", 3, " Tutorial"), 3);
  EXPECT_EQ(messages.size(), 1);
}

TEST_F(MessageBoxTest, ABoxWithoutButtonsAnswersItsDefaultWhenTheProgramClosesIt) {
  messageAnswer = 1;
  // A messageAnswer of 1 points at a button without a caption and so falls back to the default, 0.
  // The real box below reaches the same 0 through CloseMessageBox.
  EXPECT_EQ(ShowMessage("Waiting for the partner.", 2, "", "", "", "", 0, "Awaiting Confirmation"), 0);
  const int answer = WithRealBox([](Dialog*) { CloseMessageBox(); }, "Waiting for the partner.", 2, "", "", "", "", 0,
                                 "Awaiting Confirmation");
  EXPECT_EQ(answer, 0);
}

TEST_F(MessageBoxTest, ASpokenCommandPressesAButton) {
  const int answer = WithRealBox(
      [](Dialog*) {
        EXPECT_EQ(Audio.DialogSpeechWords, (std::array<QString, 4>{"Yes", "No", "", ""}));
        EXPECT_TRUE(Audio.ButtonWordsActive);
        // Takes the place of a recognised word: the number counts from 1, so 2 is "No", and the
        // box ends as it does after a click.
        PressMessageButton(2);
      },
      "Play again?", 2, "Yes", "No", "", "", 1, "Game Over");
  EXPECT_EQ(answer, 2);
  EXPECT_FALSE(Audio.ButtonWordsActive);
}

TEST_F(MessageBoxTest, AreYouSureSpeaksAConfirmationPhrase) {
  // The wording is drawn at random: the same draw again gives the wording expected.
  auto drawn = [](int phrase) {
    // Seed and last wording go back to what they were before the request under test, so
    // GetRandomText repeats the very draw that ShowMessage made.
    SeedAudioRandom(5);
    Audio.LastWording = {};
    return GetRandomText(phrase);
  };
  SeedAudioRandom(5);
  ShowMessage("Are You Sure?\r\n\r\nThe game in progress will be lost.", 2, "Yes", "No", "", "", 2, "Deal");
  EXPECT_EQ(spoken, QStringList({"0:" + drawn(11)}));

  spoken.clear();
  // The offset is added to the phrase number: the plain confirmation uses phrase 11, so an offset
  // of 100 leads to phrase 111.
  App.ConfirmPhraseOffset = 100;
  Audio.LastWording = {};
  SeedAudioRandom(5);
  ShowMessage("Are You Sure?", 2, "Yes", "No", "", "", 2, "Exit");
  EXPECT_EQ(spoken, QStringList({"0:" + drawn(111)}));

  spoken.clear();
  App.ConfirmPhraseOffset = 0;
  // The caller's texts are spoken in order, the first with the chosen voice 1 and the second with
  // voice 0. Both are emptied afterwards, so that they can't be heard again with the next box.
  App.MessageSpeakText = "Your turn.";
  App.MessageSpeakVoice = 1;
  App.MessageSpeakText2 = "Really.";
  ShowMessage("It is your turn.", 2, "OK", "", "", "", 1, "Turn");
  EXPECT_EQ(spoken, QStringList({"1:Your turn.", "0:Really."}));
  EXPECT_TRUE(App.MessageSpeakText.isEmpty() && App.MessageSpeakText2.isEmpty());
}

TEST_F(MessageBoxTest, AfterTheLinkWasLostTheUserHearsAndSeesThatHeIsOffline) {
  LoopbackPeer peer;
  Online.OnlineGame = true;
  SetMessageResponder([&](const QString& text, const QString& title) {
    messages << title + "|" + text;
    // The link breaks while the first box is open. The title is checked so that the second box,
    // which tells of the loss, doesn't raise it anew.
    if (title == "Your Move") {
      Online.LinkLost = true;
      Online.DropReason = 2;
    }
    return 1;
  });
  EXPECT_EQ(ShowMessage("Play on?", 2, "Yes", "No", "", "", 2, "Your Move"), 1) << "the caller gets its answer";
  ASSERT_EQ(messages.size(), 2);
  EXPECT_EQ(messages[1], "Duravozo - Offline|Your opponent has disconnected.\r\n\r\nYou are no longer online.");
  EXPECT_TRUE(spoken.contains("0:Your opponent has disconnected."));
  // The session's tear-down comes from the event loop, once the box has gone.
  EXPECT_TRUE(LoopbackPeer::PumpFor([] { return !Online.SessionEnding; }));
  EXPECT_FALSE(Online.OnlineGame);
  EXPECT_FALSE(Online.LinkLost);
  EXPECT_EQ(Online.DropReason, -998);
}

TEST_F(MessageBoxTest, AResultsButtonShowsTheScoreboardAndKeepsTheBoxOpen) {
  struct Case {
    int game;
    QString caption;
    int mode;
  };
  // The caption and the game number together pick the scoreboard's mode: "Results" gives 1 in game
  // 2 but 2 in game 1, and "Scores" gives 2 even in game 3.
  for (const Case& c : {Case{2, "Results", 1}, Case{1, "Results", 2}, Case{3, "Scores", 2}}) {
    Game.GameNumber = c.game;
    bool openAfter = false;
    const int answer = WithRealBox(
        [&](Dialog* box) {
          QTest::mouseClick(box->Command1[1], Qt::LeftButton);
          openAfter = box->isVisible();
          QTest::mouseClick(box->Command1[0], Qt::LeftButton);
        },
        "Round over.", 2, "OK", c.caption, "", "", 1, "Round");
    EXPECT_TRUE(openAfter) << c.caption.toStdString();
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(Records.ScoreboardMode, c.mode) << "game " << c.game << " " << c.caption.toStdString();
    EXPECT_FALSE(Game.MustWait);
    EXPECT_FALSE(Game.ResultsWindowOpen);
  }
}

TEST_F(MessageBoxTest, HelpOpensItsTopicInTheTutorialAndAnswersElsewhere) {
  Scoring.TutorialMode = true;
  const int answer = WithRealBox(
      [](Dialog* box) {
        // In the tutorial this click opens a topic and the box stays up, so the third button has
        // to end it. Outside the tutorial "Help" is a button like the others: the second half gets
        // its number, 2, back and no topic is shown.
        QTest::mouseClick(box->Command1[0], Qt::LeftButton);
        EXPECT_EQ(Commands.HelpTopicShown, 4321);
        EXPECT_TRUE(box->isVisible());
        QTest::mouseClick(box->Command1[2], Qt::LeftButton);
      },
      "Watch.", 0, "Help", "", "Next >>", "", 3, " Tutorial");
  EXPECT_EQ(answer, 3);

  Scoring.TutorialMode = false;
  Commands.HelpTopicShown = 0;
  EXPECT_EQ(WithRealBox([](Dialog* box) { QTest::mouseClick(box->Command1[1], Qt::LeftButton); }, "Trouble.", 2, "OK",
                        "Help", "", "", 1, "Problem"),
            2);
  EXPECT_EQ(Commands.HelpTopicShown, 0);
}

// Help asked for from a box that waits for its answer comes up above the box
// and takes the player's clicks (through the window system, which shuts out
// windows that a modal box blocks).
TEST_F(MessageBoxTest, HelpFromABoxCanBeReadAndUsedWhileTheBoxWaits) {
  App.InstallFolder = DURAVOZO_DATA_DIR;
  CheckCanDoHTMLHelp();
  Scoring.TutorialMode = true;
  bool ownedByTheBox = false, answered = false;
  QString pageAfterClick;
  WithRealBox(
      [&](Dialog* box) {
        QTest::mouseClick(box->Command1[0], Qt::LeftButton);
        QWidget* help = HelpWindow();
        ASSERT_NE(help, nullptr);
        ASSERT_TRUE(help->isVisible());
        ownedByTheBox = help->parentWidget() == box;
        auto* contents = help->findChild<QListWidget*>("lstContents");
        QListWidgetItem* scoring = contents->findItems("Scoring", Qt::MatchExactly).value(0);
        ASSERT_NE(scoring, nullptr);
        // The item's centre is given in the viewport's coordinates, but the click goes to the help
        // window's own QWindow and needs that window's coordinates. Sending it there rather than
        // to the list is what puts it through the check for windows blocked by a modal box.
        const QPoint at = contents->viewport()->mapTo(help, contents->visualItemRect(scoring).center());
        QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, at);
        pageAfterClick = Commands.HelpPageShown;
        delete help;
        QTest::mouseClick(box->Command1[2], Qt::LeftButton);
        // A failed ASSERT inside a lambda leaves just the lambda, not the test, so this flag shows
        // that the steps ran to their end.
        answered = true;
      },
      "Watch.", 0, "Help", "", "Next >>", "", 3, " Tutorial");
  EXPECT_TRUE(answered);
  EXPECT_TRUE(ownedByTheBox) << "the help window stands above the box that asked for it";
  EXPECT_EQ(pageAfterClick, "Scoring.html") << "the help window took the click while the box waited";
}

TEST_F(MessageBoxTest, ShiftOnTheThirdButtonOfATutorialBoxRunsAhead) {
  Scoring.TutorialMode = true;
  WithRealBox([](Dialog* box) { QTest::mouseClick(box->Command1[2], Qt::LeftButton, Qt::ShiftModifier); }, "Watch.", 0,
              "", "", "Next >>", "", 3, " Tutorial");
  EXPECT_TRUE(Scoring.StepRunAhead);

  Scoring.StepRunAhead = false;
  WithRealBox(
      [](Dialog* box) { QTest::mouseClick(box->Command1[2], Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier); },
      "Watch.", 0, "", "", "Next >>", "", 3, " Tutorial");
  EXPECT_FALSE(Scoring.StepRunAhead);
}

TEST_F(MessageBoxTest, ABoxOverTheEndOfRoundWindowGivesItsWordsBack) {
  // Sets up what an end-of-round window has in force: its four words and both word flags. The box
  // has to swap in its own words and put all of this back afterwards, or the round window would no
  // longer answer to them.
  Audio.DialogSpeechWords = {"OK", "Replay", "Undo", "Details"};
  Audio.RoundWordsActive = true;
  Audio.ButtonWordsActive = true;
  std::array<QString, 4> during;
  SetMessageResponder([&](const QString&, const QString&) {
    during = Audio.DialogSpeechWords;
    return 1;
  });
  ShowMessage("Saved.", 2, "OK", "", "", "", 1, "Saved");
  EXPECT_EQ(during, (std::array<QString, 4>{"OK", "", "", ""}));
  EXPECT_EQ(Audio.DialogSpeechWords, (std::array<QString, 4>{"OK", "Replay", "Undo", "Details"}));
  EXPECT_TRUE(Audio.RoundWordsActive);
  EXPECT_TRUE(Audio.ButtonWordsActive);
}

TEST_F(MessageBoxTest, DuringShutDownTheBoxCannotBeClosed) {
  bool refused = false;
  const int answer = WithRealBox(
      [&](Dialog* box) {
        // With this set the click has no effect on the box, so the flag has to be cleared before
        // the second click; otherwise the box would stay up until the guard timer stepped in.
        App.ShuttingDown = true;
        QTest::mouseClick(box->Command1[0], Qt::LeftButton);
        refused = box->isVisible();
        App.ShuttingDown = false;
        QTest::mouseClick(box->Command1[1], Qt::LeftButton);
      },
      "Bye?", 2, "Yes", "No", "", "", 1, "Exit");
  EXPECT_EQ(answer, 2);
  EXPECT_TRUE(refused);
}

TEST_F(MessageBoxTest, WithAutoDialogThePointerGoesToTheDefaultButton) {
  Options.AutoDialog = -1;
  QPoint centre, pointer;
  WithRealBox(
      [&](Dialog* box) {
        centre = box->Command1[1]->mapToGlobal(box->Command1[1]->rect().center());
        pointer = QCursor::pos();
        QTest::mouseClick(box->Command1[1], Qt::LeftButton);
      },
      "Deal?", 2, "Yes", "No", "", "", 2, "Deal");
  EXPECT_EQ(pointer, centre);
}

TEST_F(MessageBoxTest, AMusicStatusBoxFollowsTheMusic) {
  Audio.MusicLength = 125000;  // 2 min 5 sec
  Audio.CurrentMusicFile = "/music/reel.mid";
  auto& device = static_cast<FakeMusicDevice&>(platform::CurrentMusicDevice());
  device.open = true;
  // Half of the 125000 milliseconds, which the status text shows as 50% of 2 min 5 sec.
  device.position = 62500;
  QString playing, paused, finished;
  bool pauseEnabledAtEnd = true;
  const int answer = WithRealBox(
      [&](Dialog* box) {
        // The status is brought up to date every half second while the box is up.
        QTimer::singleShot(700, box, [&, box] {
          playing = box->Label1[0]->text();
          QTest::mouseClick(box->Command1[1], Qt::LeftButton);
          // Each wait of 700 milliseconds is longer than the half second between updates, so the
          // label has been renewed before it is read. The steps are nested because each builds on
          // the one before, and box as the timer's context cancels a step if the box has gone.
          QTimer::singleShot(700, box, [&, box] {
            paused = box->Label1[0]->text();
            Audio.CurrentMusicFile.clear();  // the track has finished
            QTimer::singleShot(700, box, [&, box] {
              finished = box->Label1[0]->text();
              pauseEnabledAtEnd = box->Command1[1]->isEnabled();
              QTest::mouseClick(box->Command1[3], Qt::LeftButton);
            });
          });
        });
      },
      "Mode: Cycle through directory\r\n\r\nFile:     /music/reel.mid", 1, "Skip", "Pause", "Select", "OK", 4,
      "Music Status");
  EXPECT_EQ(answer, 4);
  EXPECT_EQ(playing,
            "Folder: /music\n\nMode: Cycle through directory\n\nFile:      reel.mid\n\nPlaying: 50% of 2 min 5 sec");
  EXPECT_TRUE(paused.endsWith("Paused: 50% of 2 min 5 sec")) << paused.toStdString();
  EXPECT_TRUE(MusicIsPaused());
  EXPECT_TRUE(finished.endsWith("reel.mid\n\nPaused:  Finished")) << finished.toStdString();
  EXPECT_FALSE(pauseEnabledAtEnd);
}

// A three-button box as the player sees it, kept for the documentation.
TEST_F(MessageBoxTest, AThreeButtonBoxLooksAsLaidOut) {
  QImage shot;
  DialogLayout layout;
  const QString text = "Are You Sure?\r\n\r\nThe game in progress will be abandoned and a new\r\ngame will be dealt.";
  const int answer = WithRealBox(
      [&](Dialog* box) {
        shot = box->grab().toImage();
        // Laid out again with the font that the box really uses, so the comparison holds on a
        // desktop with other fonts.
        layout = LayOutDialog(QFontMetrics(box->font()), text, "", 2, {"Yes", "No", "Cancel", ""}, false, false);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(box->Command1[i]->geometry(), layout.button[i]) << "button " << i;
        EXPECT_EQ(box->Label1[0]->geometry(), layout.label[0]);
        EXPECT_TRUE(box->Image2->isVisible());
        EXPECT_FALSE(box->Command1[3]->isVisible());
        QTest::mouseClick(box->Command1[2], Qt::LeftButton);
      },
      text, 2, "Yes", "No", "Cancel", "", 2, "Start New Game");
  EXPECT_EQ(answer, 3);
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(shot.width(), layout.width);
  // A grab shows the widget without its title bar, so it is measured against clientHeight and not
  // height.
  EXPECT_EQ(shot.height(), layout.clientHeight);
  // The desktop frames the window with its caption; the picture shows one
  // drawn by the widget style above the window's inside.
  QImage framed(shot.width() + 2, shot.height() + kCaptionAllowance - 2, QImage::Format_RGB32);
  framed.fill(Qt::darkGray);
  {
    // The painter lives in a block of its own so that it has finished with the image before save
    // reads it.
    QPainter painter(&framed);
    QStyleOptionTitleBar bar;
    bar.rect = QRect(1, 1, shot.width(), kCaptionAllowance - 4);
    bar.text = "Start New Game";
    bar.titleBarFlags = Qt::Dialog | Qt::WindowTitleHint;
    bar.state = QStyle::State_Active;
    bar.titleBarState = Qt::WindowActive;
    bar.palette = QApplication::palette();
    QApplication::style()->drawComplexControl(QStyle::CC_TitleBar, &bar, &painter);
    painter.drawImage(1, kCaptionAllowance - 3, shot);
  }
  EXPECT_TRUE(framed.save(QString(DURAVOZO_BIN_DIR) + "/../message-box.png"));
}

}  // namespace
