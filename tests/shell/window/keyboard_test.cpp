// The main window worked with the keyboard alone: Tab goes through the
// claim buttons as they are laid out and marks the one it stands on plainly,
// and the status bar's start label, while it waits, is reached by Tab and
// pressed by Space or Return, so that the next round can be dealt; its mark
// runs round the label's word without crossing a letter.

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/game_state.h"
#include "rules/engine/round_flow.h"
#include "rules/scoring/scoring_state.h"
#include "table/display/claim_buttons.h"
#include "table/display/display_state.h"
#include "table/display/status_bar.h"
#include "table/display/status_layout.h"
#include "tests/shell/window/pointer_scene.h"
#include "tests/support/keyboard_walk.h"

namespace {

constexpr int kPlainMark = 30;

class MainKeyboard : public PointerTest {
 protected:
  // The show of the player's hand with its five claim buttons laid out in a
  // row under the table or in the column beside the scoresheet.
  void ShowClaims(bool column) {
    Options.AutoPegShow = 0;
    Options.PlayMuggins = 0;
    Options.SuppressMakeDialogs = 0;  // no muggins in the show
    Options.NoScoreBar = 0;
    Options.RightScoreBar = column ? -1 : 0;
    Game.RoundPhase = kPhaseShow;
    Game.ShowHandOwner = kPlayerSide;
    Game.ShowingCrib = kNobody;
    Game.WhoseTurn = kPlayerSide;
    SetButtonPositions();
    form->picScoreButts->show();
    SetScoreButtons(true);
    RefreshPegButtons();
    QTest::qWait(1);
  }
};

TEST_F(MainKeyboard, TabGoesThroughTheShowsClaimButtonsAsTheyAreLaidOut) {
  for (const bool column : {false, true}) {
    SCOPED_TRACE(column ? "beside the scoresheet" : "under the table");
    ShowClaims(column);
    form->activateWindow();
    form->setFocus(Qt::OtherFocusReason);
    QWidget* was = KeyboardAt(form.get());
    QStringList captions;
    for (int i = 0; i < 5; ++i) {
      PressKey(form.get(), Qt::Key_Tab);
      captions << Describe(KeyboardAt(form.get()));
    }
    EXPECT_EQ(Lines(captions), Lines({"QPushButton \"15\"", "QPushButton \"Pair\"", "QPushButton \"Seq.\"",
                                      "QPushButton \"Flush\"", "QPushButton \"Done\""}))
        << "from " << Describe(was).toStdString();
    const QList<QWidget*> walk = TabWalk(form.get());
    EXPECT_EQ(Lines(OutOfDrawnOrder(walk)), "");
    EXPECT_EQ(Lines(MissedByTab(form.get(), walk)), "");
    EXPECT_GE(FocusMarkPixels(form->cmdScore[1], form->cmdScore[2]), kPlainMark) << "the mark on 15";
    EXPECT_GE(FocusMarkPixels(form->cmdScore[4], form->cmdScore[1]), kPlainMark) << "the mark on Done";
  }
}

// Whether the keyboard's mark on the start label runs round its word, clear
// of every letter: the box of the pixels the mark changes holds, with a pixel
// to spare, the box of the letters (the label's dark pixels without the mark).
bool MarkRunsClearOfTheWord(QWidget* bar, QWidget* elsewhere, const QRect& label) {
  const auto picture = [bar](QWidget* focused) {
    focused->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    return bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
  };
  const QImage without = picture(elsewhere);
  const QImage with = picture(bar);
  if (with.size() != without.size()) return false;
  QRect mark, word;
  for (int y = 0; y < with.height(); ++y)
    for (int x = 0; x < with.width(); ++x) {
      if (with.pixel(x, y) != without.pixel(x, y)) mark |= QRect(x, y, 1, 1);
      if (label.contains(x, y) && qGray(without.pixel(x, y)) < 96) word |= QRect(x, y, 1, 1);
    }
  return !word.isEmpty() && mark.adjusted(1, 1, -1, -1).contains(word);
}

// A key that presses the focused control, as the player presses it.
struct PressingKey {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};

class StartLabelKeyboard : public MainKeyboard, public ::testing::WithParamInterface<PressingKey> {};

TEST_P(StartLabelKeyboard, TheStartLabelIsReachedByTabAndDealsTheRound) {
  const PressingKey& k = GetParam();
  Options.NewGameDealCut = 0;
  Game.GameStarter = kPlayerSide;
  // The deal is held at the label, with the program back at its event loop:
  // the player reaches the label with Tab and presses it.
  NewDeal();
  ASSERT_TRUE(Layout.AwaitingStart);
  form->activateWindow();
  const bool reached = TabTo(form.get(), form->picStatusBar, 10);
  EXPECT_TRUE(reached) << "Tab reaches the start label";
  if (!reached) return;
  EXPECT_GE(FocusMarkPixels(form->picStatusBar, form->Client), kPlainMark) << "and marks it";
  EXPECT_TRUE(MarkRunsClearOfTheWord(form->picStatusBar, form->Client, StartLabelPlace()))
      << "round its word, crossing no letter";
  PressKey(form.get(), k.key, k.modifiers);
  EXPECT_FALSE(Layout.AwaitingStart);
  EXPECT_EQ(Game.RoundPhase, kPhaseThrow) << "the round is dealt";
}

INSTANTIATE_TEST_SUITE_P(Keys, StartLabelKeyboard,
                         ::testing::Values(PressingKey{"Space", Qt::Key_Space, {}},
                                           PressingKey{"Return", Qt::Key_Return, {}},
                                           PressingKey{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier}),
                         [](const ::testing::TestParamInfo<PressingKey>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
