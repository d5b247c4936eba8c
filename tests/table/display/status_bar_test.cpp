#include "table/display/status_bar.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "foundation/settings/option_set.h"
#include "online/online_state.h"
#include "platform/desktop/palette16.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/scoring/scoring_state.h"
#include "table/display/display_state.h"
#include "table/display/icons_form.h"
#include "table/display/status_layout.h"
#include "tests/table/display/table_scene.h"

namespace {

using StatusBarTest = TableTest;

struct ButtonCase {
  bool noScoreBar, online, hostWaiting, autoStep;
  short count, onlineButton;
};

TEST_F(StatusBarTest, TheNumberOfPictureButtons) {
  const ButtonCase cases[] = {
      {false, false, false, false, 3, 4},  // the claim buttons take the score buttons
      {true, false, false, false, 7, 8},   // the score buttons are in the bar
      {false, false, false, true, 5, 4},   // AutoStep's controls
      {true, false, false, true, 5, 8},   {false, true, false, false, 4, 4},  // the online button is added
      {true, true, false, false, 8, 8},   {false, false, true, false, 4, 4},  // waiting as host
      {true, false, true, true, 8, 8},                                        // online before AutoStep
  };
  Lay(800, 572);
  for (const ButtonCase& c : cases) {
    Options.NoScoreBar = c.noScoreBar ? -1 : 0;
    Online.OnlineGame = c.online;
    Online.HostWaiting = c.hostWaiting;
    Scoring.AutoPlayLoop = c.autoStep;
    Scoring.AutoPlayMode = Scoring.TutorialMode = false;
    SetButtonPositions();
    EXPECT_EQ(Layout.ButtonCount, c.count) << c.noScoreBar << c.online << c.hostWaiting << c.autoStep;
    EXPECT_EQ(Layout.OnlineButton, c.onlineButton);
  }
  Online.HostWaiting = false;  // the blinking host button's timer stays off
}

TEST_F(StatusBarTest, BeforeTheWindowHasLoadedTheBarIsNotLaidOut) {
  Layout.CounterCount = 0;
  Options.NoScoreBar = -1;
  Lay(800, 572);
  EXPECT_EQ(Layout.ButtonCount, 3);
  EXPECT_EQ(Layout.ButtonRowLeft, 0);
}

TEST_F(StatusBarTest, TheFieldsFollowTheButtonRow) {
  Lay(800, 572);
  const int BS = 21 - 5;
  EXPECT_EQ(Layout.ButtonSize, BS);
  EXPECT_EQ(Layout.ButtonRowLeft, int(std::nearbyint((800 - (BS + 3) * 3) / 2.0))) << "centred on the window";
  EXPECT_EQ(Layout.ButtonRowRight, Layout.ButtonRowLeft + (BS + 3) * 3 - 2);
  EXPECT_EQ(Layout.StatusFieldLeft, 3 + Layout.SideFieldWidth + 3);
  EXPECT_EQ(Layout.StatusFieldWidth, Layout.ButtonRowLeft - Layout.StatusFieldLeft - 2);
  EXPECT_EQ(Layout.PlayerScoreFieldLeft, Layout.ButtonRowRight + Layout.SideFieldWidth + 3);
  EXPECT_EQ(Layout.OpponentScoreFieldLeft, Layout.PlayerScoreFieldLeft + Layout.ScoreFieldWidth + 3);

  const short wide = Layout.SideFieldWidth, status = Layout.StatusFieldWidth;
  Options.DealIndicator = 0;
  SetButtonPositions();
  EXPECT_LT(Layout.SideFieldWidth, wide) << "no room for the deal marker";
  EXPECT_GT(Layout.StatusFieldWidth, status);
}

TEST_F(StatusBarTest, ALargeFontShrinksUntilTheWidestSummaryFits) {
  Layout.MasterFontSize = 24;
  Lay(640, 480);
  const double size = form->picStatusBar->font().pointSizeF();
  EXPECT_LT(size, 24);
  const double steps = std::log(size / 24) / std::log(0.8);
  EXPECT_NEAR(steps, std::round(steps), 1e-6) << "shrunk by factors of 0.8";
  EXPECT_LE(Layout.ButtonSize / 4.0 + StatusTextWidth("H:F10/S10/P8/F5"), Layout.ScoreFieldWidth);
  QFont larger = form->picStatusBar->font();
  larger.setPointSizeF(size / 0.8);
  EXPECT_GT(Layout.ButtonSize / 4.0 +
                QFontMetricsF(larger, &form->picStatusBar->Surface()).horizontalAdvance("H:F10/S10/P8/F5"),
            Layout.ScoreFieldWidth)
      << "one step larger would not fit";
}

TEST_F(StatusBarTest, TheSheetTakesTheBarsColourFromItsFirstPicture) {
  Lay(800, 572);
  IconsForm* icons = form->Icons;
  const ButtonBlock block = CurrentButtonBlock();
  EXPECT_EQ(block.left, 235) << "regular cards";
  // An art colour of the block: the middle of the stop picture, cell (2, 5).
  const QPoint art(block.left + 2 * block.pitch + 1 + block.imageSize / 2, 5 * block.pitch + 1 + block.imageSize / 2);
  const QRgb red = icons->ButtonSheet.pixel(art);
  ASSERT_NE(red, icons->ButtonSheet.pixel(block.left + 2, 2));
  const QRgb hugeBackground = icons->ButtonSheet.pixel(2, 2);

  for (const QColor bar : {QColor(10, 20, 30), QColor::fromRgb(red), QColor(200, 210, 220)}) {
    form->picStatusBar->SetBackColor(bar);
    ColorButtons();
    const QImage& sheet = icons->Buttons->Surface();
    EXPECT_EQ(sheet.pixel(block.left + 2, 2), bar.rgb());
    EXPECT_EQ(sheet.pixel(block.right, block.bottom), bar.rgb());
    EXPECT_EQ(sheet.pixel(art), red) << "a picture in the bar's colour of a moment ago keeps its colour";
    EXPECT_EQ(sheet.pixel(2, 2), hugeBackground) << "the other blocks wait for their card size";
  }
}

TEST_F(StatusBarTest, AStatusTextWithTheStartArrowIsNotPaintedAsAField) {
  Lay(800, 572);
  ClearStatusBar();
  const QImage before = form->picStatusBar->Surface().copy();
  Layout.StatusText = "  <--- Press button to start";
  DrawButtonDown(kBarStatusField);
  EXPECT_EQ(form->picStatusBar->Surface(), before);
  Layout.StatusText = "Play a card.";
  DrawButtonDown(kBarStatusField);
  EXPECT_NE(form->picStatusBar->Surface(), before);
}

TEST_F(StatusBarTest, ALongTextIsCutAtItsEndAndASpokenCommandAtItsStart) {
  Lay(800, 572);
  double cut = 0;
  const QString text = "Select a second card for opponent's crib.";
  EXPECT_EQ(FitPanelText(text, 1000, 0, cut), text);
  const QString end = FitPanelText(text, 80, 0, cut);
  EXPECT_TRUE(end.endsWith("...")) << end.toStdString();
  EXPECT_TRUE(text.startsWith(end.chopped(3)));
  EXPECT_LT(StatusTextWidth(end), 80);
  Layout.SpeechWordsState = 1;
  const QString start = FitPanelText(text, 80, 0, cut);
  EXPECT_TRUE(start.startsWith("...")) << start.toStdString();
  EXPECT_TRUE(text.endsWith(start.mid(3))) << "the newest words stay";
  EXPECT_GT(cut, 0);
}

TEST_F(StatusBarTest, TheScoreFieldsShowTheLatestScoreOrTheTotal) {
  Game.NewGamePending = false;
  Options.PlayerScoreDetail = Options.OpponentScoreDetail = -1;
  Scoring.PlayerRecentScore = "7:F2/P2";
  EXPECT_EQ(ScoreFieldText(18), "7:F2/P2");
  EXPECT_EQ(ScoreFieldText(17), " ---") << "no pegging yet";
  Game.NewGamePending = true;
  EXPECT_EQ(ScoreFieldText(18), "") << "between games";
  Options.PlayerScoreDetail = 0;
  Game.PlayerScore = 40;
  Game.PlayerRoundPoints = 7;
  EXPECT_EQ(ScoreFieldText(18), " Total: 47");
}

TEST_F(StatusBarTest, TheDealMarkerStandsOnTheDealersSide) {
  Lay(800, 572);
  const QRgb darkGreen = qRgb(0, 128, 0);
  Game.NewGamePending = false;
  for (const int round : {1, 2}) {
    Game.RoundNumber = short(round);
    ClearStatusBar();
    DrawButtonDown(kBarRoundField);
    const bool playerLeads = WhoStartsRound(round) == kPlayerSide;
    const QImage& bar = form->picStatusBar->Surface();
    EXPECT_EQ(bar.pixel(Layout.RoundFieldLeft + 2, 5) == darkGreen, playerLeads) << "upper half: the opponent deals";
    EXPECT_EQ(bar.pixel(Layout.RoundFieldLeft + 2, 12) == darkGreen, !playerLeads) << "lower half: the player deals";
  }
}

TEST_F(StatusBarTest, TheStatusLineByCode) {
  Lay(800, 572);
  ShowStatusDisplay(kLinePlayACard);
  EXPECT_EQ(Layout.StatusText, "Play a card.");
  Game.OpponentSaidGo = true;
  ShowStatusDisplay(kLinePlayACard);
  EXPECT_EQ(Layout.StatusText, "\"Go\".  Play a card.");
  EXPECT_EQ(Layout.StatusCode, 5);
  Options.NoStatus = -1;
  ShowStatusDisplay(kLineOpponentThinking);
  EXPECT_EQ(Layout.StatusText, "");
  EXPECT_EQ(Layout.StatusCode, 0);
  ShowStatusDisplay(kLinePressToStart);
  EXPECT_EQ(Layout.StatusText, "  <--- Press button to start") << "the start reminder is always given";
  Options.NoStatus = 0;
  Scoring.AutoPlayActive = true;
  Game.NewGamePending = false;
  Game.WhoseTurn = kPlayerSide;
  ShowStatusDisplay(kLinePlayACard);
  EXPECT_EQ(Layout.StatusText, "AutoStep: Player's Turn");
  EXPECT_EQ(Layout.StatusCode, 901);
}

TEST_F(StatusBarTest, TheStartLabelCoversTheRow) {
  Lay(800, 572);
  Game.RoundNumber = 1;
  ShowStartButton(false);
  EXPECT_TRUE(Layout.AwaitingStart);
  EXPECT_TRUE(Layout.DealLabelShown);
  EXPECT_EQ(Layout.StatusCode, 16);
  const QRgb green = qRgb(0, 255, 0);
  EXPECT_EQ(form->picStatusBar->Surface().pixel(Layout.ButtonRowLeft + 2, 6), green);
  // While it is up, the picture buttons are not drawn.
  const QImage before = form->picStatusBar->Surface().copy();
  DrawButtonUp(kBarHelpButton);
  EXPECT_EQ(form->picStatusBar->Surface(), before);
}

// The row of picture buttons is wiped to the bar's colour before a
// self-playing run draws its own controls on it; the fields beside it and
// the bar's top line stay as drawn.
TEST_F(StatusBarTest, BlankingTheButtonRowLeavesTheFieldsBesideIt) {
  Lay(800, 572);
  Game.RoundNumber = 1;
  Game.WhoseTurn = kPlayerSide;
  RedrawStatusBar(true);
  const QImage before = form->picStatusBar->Surface().copy();
  const QRgb back = form->picStatusBar->BackColor().rgb();
  const QRect row(QPoint(Layout.ButtonRowLeft, 1), QPoint(Layout.ButtonRowRight - 1, before.height() - 1));
  int drawn = 0;
  for (int x = row.left(); x <= row.right(); ++x)
    for (int y = row.top(); y <= row.bottom(); ++y) drawn += before.pixel(x, y) != back;
  ASSERT_GT(drawn, 0) << "the row's buttons were drawn";
  BlankButtonRow();
  const QImage& after = form->picStatusBar->Surface();
  int left = 0, changed = 0;
  for (int x = 0; x < after.width(); ++x)
    for (int y = 0; y < after.height(); ++y) {
      if (row.contains(x, y))
        left += after.pixel(x, y) != back;
      else
        changed += after.pixel(x, y) != before.pixel(x, y);
    }
  EXPECT_EQ(left, 0) << "pixels of the row still drawn";
  EXPECT_EQ(changed, 0) << "pixels outside the row changed";
}

// Button 3 of a bar that holds the score buttons, while a muggins claim is
// open in the show: the button ends the claim under either rule of muggins,
// so a claim open under the show's rule alone shows the claim's picture, the
// same as one open under the play's rule.
TEST_F(StatusBarTest, AShowClaimUnderTheShowsRuleAloneShowsTheClaimOnButtonThree) {
  Options.NoScoreBar = -1;
  Lay(800, 572);
  Game.RoundNumber = 1;
  Game.RoundPhase = kPhaseShow;
  Game.WhoseTurn = kPlayerSide;
  const auto picture = [&] {
    DrawButtonUp(kBarUndoButton);
    const int left = Layout.ButtonRowLeft + 2 * (Layout.ButtonSize + 2);
    return form->picStatusBar->Surface().copy(left, 2, Layout.ButtonSize, Layout.ButtonSize);
  };
  Scoring.ClaimingMuggins = true;
  Options.PlayMuggins = -1;
  Options.SuppressMakeDialogs = 0;
  const QImage claim = picture();
  Options.PlayMuggins = 0;
  Options.SuppressMakeDialogs = -1;
  EXPECT_EQ(picture(), claim) << "the show's rule alone";
  Scoring.ClaimingMuggins = false;
  EXPECT_NE(picture(), claim) << "no claim open: the button's other face";
}

// After a tied cut the start label reads "Cut Again" whole, raised and
// pressed, its letters clear of the label's edges, where at the regular card
// size on a window of 1024 x 768 it read "Cut Ag..." with its "C" on the
// edge; the first cut's "Cut" stands as whole.
TEST_F(StatusBarTest, TheCutLabelsStandWholeInsideTheirEdges) {
  const struct {
    short pitch;
    int width, height;
  } sizes[] = {{72, 1024, 740}, {58, 640, 452}, {72, 800, 572}, {112, 1280, 996}};
  for (const auto& size : sizes)
    for (const short state : {short(3), short(1)})
      for (const bool pressed : {false, true}) {
        SCOPED_TRACE(testing::Message() << "cards " << size.pitch << " at " << size.width << " x " << size.height
                                        << ", state " << state << (pressed ? ", pressed" : ", raised"));
        UseCards(size.pitch);
        Lay(size.width, size.height);
        Layout.AwaitingStart = true;
        Game.CutForDealState = state;
        if (pressed)
          DrawButtonDown(kBarCutLabel);
        else
          DrawButtonUp(kBarCutLabel);
        // Inside the label's frame: from the row's left to its width less the
        // label's own shortening, rows 3 to the button size.
        const QImage& bar = form->picStatusBar->Surface();
        const int left = Layout.ButtonRowLeft;
        const int right = left + (Layout.ButtonSize + 3) * Layout.ButtonCount - 5;
        std::vector<int> columnRows;
        for (int x = left + 1; x < right; ++x) {
          int rows = 0;
          for (int y = 4; y < Layout.ButtonSize + 2; ++y) rows += qGray(bar.pixel(x, y)) < 100;
          columnRows.push_back(rows);
        }
        const auto first = std::find_if(columnRows.begin(), columnRows.end(), [](int n) { return n > 0; });
        const auto last = std::find_if(columnRows.rbegin(), columnRows.rend(), [](int n) { return n > 0; });
        ASSERT_NE(first, columnRows.end()) << "the label's text is drawn";
        EXPECT_GE(first - columnRows.begin(), 2) << "blank columns left of the text";
        EXPECT_GE(last - columnRows.rbegin(), 2) << "blank columns right of the text";
        // The text's last letter, "n" or "t", and not the dots of a text cut short.
        int lastLetter = 0;
        for (auto column = last; column != columnRows.rend() && *column > 0; ++column)
          lastLetter = std::max(lastLetter, *column);
        EXPECT_GE(lastLetter, 4) << "rows of ink in the last letter";
      }
}

// Every start label, raised and pressed, ends at its frame on desktops
// scaled by 1, 1.5 and 2: along each row of the label the last pixel of its
// colour or its frame's is the frame's right side (grey raised, white
// pressed), and down each column the last is the bottom side's, where on the
// scaled desktops a column and a row of the label's colour showed beyond the
// grey edge ("Cut Again" too).
TEST_F(StatusBarTest, TheLabelsEndAtTheirFramesOnEveryDesktopScale) {
  const double scale = AlsoAtDesktopScales();
  const QRgb grey = qRgb(128, 128, 128), white = qRgb(255, 255, 255);
  const struct {
    const char* text;
    int element;
    short cut;
    QRgb colour;
  } labels[] = {{"Deal", kBarStartLabel, 0, platform::Colour(platform::Colour16::LightGreen).rgb()},
                {"Cut", kBarCutLabel, 1, platform::Colour(platform::Colour16::LightCyan).rgb()},
                {"Cut Again", kBarCutLabel, 3, platform::Colour(platform::Colour16::LightCyan).rgb()},
                {"Stop", kBarStopLabel, 0, platform::Colour(platform::Colour16::LightRed).rgb()}};
  for (const short pitch : {short(72), short(58)})
    for (const auto& label : labels)
      for (const bool pressed : {false, true}) {
        SCOPED_TRACE(testing::Message() << "\"" << label.text << "\" " << (pressed ? "pressed" : "raised") << ", cards "
                                        << pitch << ", desktop scale " << scale);
        UseCards(pitch);
        Lay(pitch == 72 ? 1024 : 640, pitch == 72 ? 740 : 452);
        Layout.AwaitingStart = true;
        Game.CutForDealState = label.cut;
        if (pressed)
          DrawButtonDown(label.element);
        else
          DrawButtonUp(label.element);
        const QImage bar = form->picStatusBar->Surface().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(bar.devicePixelRatio(), scale);
        const QRgb edge = pressed ? white : grey;
        // The label's pixels on the screen, from its frame's top and left
        // sides to one screen pixel beyond its last whole bar pixel.
        const int left = Layout.ButtonRowLeft, right = left + (Layout.ButtonSize + 3) * Layout.ButtonCount - 5;
        const int top = 3, bottom = Layout.ButtonSize + 1;
        const int x0 = int(std::ceil(left * scale)), x1 = int(std::ceil((right + 1) * scale));
        const int y0 = int(std::ceil(top * scale)), y1 = int(std::ceil((bottom + 1) * scale));
        ASSERT_EQ(bar.pixel(x0 + int(2 * scale), y0 + int(2 * scale)), label.colour) << "the label is drawn";
        const auto ofLabel = [&](int x, int y) {
          const QRgb c = bar.pixel(x, y);
          return c == label.colour || c == edge;
        };
        int rows = 0, columns = 0;
        for (int y = y0 + 2; y < y1 - 2; ++y) {
          int last = -1;
          for (int x = x0; x <= x1 && x < bar.width(); ++x)
            if (ofLabel(x, y)) last = x;
          rows += last >= 0 && bar.pixel(last, y) == edge;
          EXPECT_GE(last, 0);
        }
        for (int x = x0 + 2; x < x1 - 2; ++x) {
          int last = -1;
          for (int y = y0; y <= y1 && y < bar.height(); ++y)
            if (ofLabel(x, y)) last = y;
          columns += last >= 0 && bar.pixel(x, last) == edge;
        }
        EXPECT_EQ(rows, y1 - y0 - 4) << "rows that end at the frame's right side";
        EXPECT_EQ(columns, x1 - x0 - 4) << "columns that end at the frame's bottom side";
      }
}

}  // namespace
