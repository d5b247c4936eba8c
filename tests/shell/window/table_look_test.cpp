// How the table looks to the player, judged by the pixels of the window as
// it is shown: the cut cards beside the stock, the name banners, the claim
// buttons beside the pile and the starter at every window size, and the
// table on a desktop scaled by 1.5.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "online/online_state.h"
#include "platform/core/event_pump.h"
#include "platform/desktop/picture_box.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "rules/engine/round_flow.h"
#include "rules/engine/status_codes.h"
#include "rules/scoring/scoring_state.h"
#include "table/cards/card_size.h"
#include "table/cards/card_strip.h"
#include "table/display/card_blit.h"
#include "table/display/claim_buttons.h"
#include "table/display/display_state.h"
#include "table/display/redraw.h"
#include "table/display/table_cards.h"
#include "table/display/table_layout.h"
#include "table/display/window_size.h"
#include "table/scoresheet/banners.h"
#include "tests/shell/window/pointer_scene.h"
#include "tests/shell/window/started_game.h"

namespace {

bool Dark(QRgb c) { return qGray(c) < 80; }

// A pixel of a card counted from its corners: a negative value counts back
// from the width or the height.
struct CornerPixel {
  int x, y;
};
// The three pixels of each corner that lie outside a card's rounded outline,
// and the outline's pixel just inside each corner.
constexpr CornerPixel kOutside[] = {{0, 0},  {1, 0},  {0, 1},  {-2, 0},  {-1, 0},  {-1, 1},
                                    {0, -2}, {0, -1}, {1, -1}, {-1, -2}, {-2, -1}, {-1, -1}};
constexpr CornerPixel kInsideCorner[] = {{1, 1}, {-2, 1}, {1, -2}, {-2, -2}};

// The bounding box of the pixels of a picture that a test picks out.
struct Ink {
  int top = -1, bottom = -1, left = -1, right = -1;
  bool Any() const { return top >= 0; }
};

template <class Pick>
Ink InkOf(const QImage& picture, Pick pick) {
  Ink ink;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      if (!pick(picture.pixel(x, y))) continue;
      if (!ink.Any()) ink.top = y, ink.left = ink.right = x;
      ink.bottom = y;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
    }
  return ink;
}

// The banners' two inks: the name's dark red and the count's light blue.
bool NameInk(QRgb c) { return qRed(c) - std::max(qGreen(c), qBlue(c)) > 40; }
bool CountInk(QRgb c) { return qBlue(c) - std::max(qRed(c), qGreen(c)) > 40; }

QPoint At(QRect card, CornerPixel p) {
  return card.topLeft() + QPoint(p.x < 0 ? card.width() + p.x : p.x, p.y < 0 ? card.height() + p.y : p.y);
}

// A window as the screen shows it.
QImage ShownWindow(QWidget* window) { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); }
// A surface's rectangle in its window's pixels.
QRect InWindowOf(QWidget* window, const QWidget* surface) {
  return QRect(surface->mapTo(window, QPoint(0, 0)), surface->size());
}

// A test of a desktop scaled by 1.5 runs again in a program of its own, the
// offscreen platform taking the scale from QT_SCALE_FACTOR: called from the
// test, this starts that program and judges how it ended (true), or says
// that this program is the scaled one (false).
bool RanScaledByOneAndAHalf(const char* test) {
  if (qGuiApp->devicePixelRatio() != 1) return false;
  QProcess scaled;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_SCALE_FACTOR", "1.5");
  env.insert("QT_QPA_PLATFORM", "offscreen");
  scaled.setProcessEnvironment(env);
  scaled.setProcessChannelMode(QProcess::MergedChannels);
  scaled.start(QCoreApplication::applicationFilePath(), {QString("--gtest_filter=") + test});
  EXPECT_TRUE(scaled.waitForFinished(300000));
  const QString out = QString::fromLocal8Bit(scaled.readAll());
  EXPECT_EQ(scaled.exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
  return true;
}

class TableLook : public PointerTest {
 protected:
  QImage Shown() const { return ShownWindow(form.get()); }
  QRect InWindow(const QWidget* surface) const { return InWindowOf(form.get(), surface); }

  // Both cut cards as the window shows them: a black outline all round and
  // rounded corners that show the pile beneath.
  void LookAtTheCutCards() {
    const QImage shot = Shown();
    const QRect pile = InWindow(form->DiscardArea);
    const QImage& beneath = form->DiscardArea->Surface();
    for (const QWidget* area : {form->PlayerArea, form->OpponentArea}) {
      SCOPED_TRACE(area == form->PlayerArea ? "the player's card" : "the opponent's card");
      const QRect card(InWindow(area).topLeft(), QSize(Layout.CardWidth, Layout.CardHeight));
      ASSERT_TRUE(pile.contains(card)) << "the cut cards lie over the pile";
      for (const CornerPixel p : kOutside) {
        const QPoint at = At(card, p);
        EXPECT_EQ(shot.pixel(at), beneath.pixel(at - pile.topLeft()))
            << "corner pixel " << at.x() - card.x() << "," << at.y() - card.y();
      }
      for (const CornerPixel p : kInsideCorner) EXPECT_TRUE(Dark(shot.pixel(At(card, p))));
      int paleEdge = 0;
      for (int x = 2; x < card.width() - 2; ++x)
        paleEdge += !Dark(shot.pixel(card.left() + x, card.top())) + !Dark(shot.pixel(card.left() + x, card.bottom()));
      for (int y = 2; y < card.height() - 2; ++y)
        paleEdge += !Dark(shot.pixel(card.left(), card.top() + y)) + !Dark(shot.pixel(card.right(), card.top() + y));
      EXPECT_EQ(paleEdge, 0) << "pixels of the outline that are not black";
    }
  }
};

// Whichever side cuts first, and also when the hand areas were shown along
// the table before (the cut of a later game), the cut cards stand beside
// the stock whole.
TEST_F(TableLook, TheCutCardsLandWithTheirOutlineAndThePileInTheirCorners) {
  struct Case {
    int game;
    bool handsShownBefore;
  } cases[] = {{1, false}, {2, false}, {3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game);
    Options.NewGameDealCut = -1;
    Options.AutoStart = -1;
    Options.NoAnimation = 0;
    Options.NoFlip = 0;
    Options.TrueCorners = -1;
    Options.AnimationRate = 2;
    Game.GameNumber = static_cast<std::int16_t>(c.game);
    Game.RoundNumber = 1;
    Game.NewGamePending = true;
    if (c.handsShownBefore) {
      form->PlayerArea->show();
      form->OpponentArea->show();
    }
    // The player cuts when asked.
    int ticks = 0;
    QTimer cutter;
    QObject::connect(&cutter, &QTimer::timeout, [&] {
      if (++ticks > 3000) App.ShuttingDown = true;
      const bool asked = Game.CutForDealState == 1 || Game.CutForDealState == 3;
      // The cut label takes the start label's place on the bar.
      if (asked && Layout.AwaitingStart && form->picStatusBar->isEnabled() && !ClickStatus(kBarCutLabel))
        ClickStatus(kBarStartLabel);
    });
    // Every step of a flight is drawn: the clock moves on a millisecond a
    // reading. The cards are looked at in the wait after each cut, where
    // the clock is read over and over.
    int looked = 0;
    bool seenThisCut = false;
    std::uint32_t clock = 1000;
    platform::SetTickSource([&] {
      if (Game.CutForDealState != 2) seenThisCut = false;
      const bool bothShown = Game.CutForDealState == 2 && !form->PlayerArea->isHidden() &&
                             !form->OpponentArea->isHidden() && form->picFloatCard->isHidden();
      if (bothShown && !seenThisCut) {
        seenThisCut = true;
        ++looked;
        LookAtTheCutCards();
      }
      return clock += 1;
    });
    cutter.start(10);
    NewDeal();
    cutter.stop();
    platform::SetTickSource({});
    EXPECT_FALSE(App.ShuttingDown) << "the cut ended";
    EXPECT_GE(looked, 1) << "the cut cards were seen beside the stock";
    EXPECT_EQ(Game.CutForDealState, 0);
    App.ShuttingDown = false;
  }
}

// The share of the columns of a picture's part, among those that hold any of
// its ink, that are the same as the column before: a third of them when a
// picture drawn at one pixel a point is enlarged by 1.5 pixel by pixel
// (every other point takes two columns), few when it is drawn at the
// screen's density.
template <class Pick>
double RepeatedColumns(const QImage& picture, const QRect& part, Pick pick) {
  int inked = 0, repeated = 0;
  for (int x = part.left() + 1; x <= part.right(); ++x) {
    bool ink = false, same = true;
    for (int y = part.top(); y <= part.bottom(); ++y) {
      ink = ink || pick(picture.pixel(x, y));
      same = same && picture.pixel(x, y) == picture.pixel(x - 1, y);
    }
    inked += ink;
    repeated += ink && same;
  }
  return inked ? double(repeated) / inked : 1.0;
}

// On a desktop scaled by 1.5 (the test program runs itself again so, the
// offscreen platform taking the scale from QT_SCALE_FACTOR) the table's
// pictures are made at the screen's density: the cards of the hand, the
// pile, the pegboard, the scoresheet and the banners hold 1.5 pixels a point
// each way, a card's rounded corner steps one pixel a row (not two), and
// the indices of the cards and the banners' names are drawn at that density,
// not enlarged pixel by pixel.
TEST_F(TableLook, OnADesktopScaledByOneAndAHalfTheTableIsDrawnAtTheScreensDensity) {
  if (RanScaledByOneAndAHalf("TableLook.OnADesktopScaledByOneAndAHalfTheTableIsDrawnAtTheScreensDensity")) return;
  ASSERT_EQ(qGuiApp->devicePixelRatio(), 1.5);
  Options.SheetScores = Options.StatusScores = Options.TitleBarScores = 0;
  Options.TrueCorners = -1;
  Hand({Card(4, 5), Card(1, 9), Card(2, 12), Card(3, 2), Card(4, 10), Card(1, 1)});
  Throwing();
  CheckScoremasts(kMastsAndSheet);
  LayPile({CardCode(Card(2, 7) + 1), CardCode(Card(3, 8) + 2)});
  Game.RoundPhase = kPhasePlay;
  ShowDiscard();

  for (const platform::PictureBox* surface : {form->PlayerArea, form->DiscardArea, form->Pegboard, form->picScoresheet,
                                              form->picBanner[0], form->picBanner[1]}) {
    SCOPED_TRACE(surface->objectName().toStdString());
    const QImage& picture = surface->Surface();
    EXPECT_EQ(picture.devicePixelRatio(), 1.5);
    EXPECT_EQ(picture.width(), platform::DevicePixels(surface->width(), 1.5));
    EXPECT_EQ(picture.height(), platform::DevicePixels(surface->height(), 1.5));
  }
  EXPECT_EQ(form->grab().devicePixelRatio(), 1.5) << "the window shows them pixel for pixel";

  // The last card of the hand, the one shown whole: its rounded top right
  // corner steps one pixel a row, and its outline runs down its right edge.
  const QImage& hand = form->PlayerArea->Surface();
  const int last = Layout.PlayerSpreadLeft + 5 * Layout.PlayerCardStep;
  const QRect card(PixelEdge(last, 1.5), 0, CardPixels(Layout.CardWidth, 1.5), CardPixels(Layout.CardHeight, 1.5));
  for (int y = card.top() + 4; y < card.bottom() - 4; ++y)
    EXPECT_TRUE(Dark(hand.pixel(card.right(), y))) << "the outline at the right edge, row " << y;
  const auto isCard = [](QRgb c) { return qGray(c) < 40 || qGray(c) > 225; };  // the outline, the paper
  std::vector<int> cut;
  for (int row = 0; row < 4; ++row) {
    int n = 0;
    while (n < 6 && !isCard(hand.pixel(card.right() - n, card.top() + row))) ++n;
    cut.push_back(n);
  }
  EXPECT_EQ(cut, (std::vector<int>{3, 2, 1, 0})) << "pixels cut away from the corner's rows";
  // The first card's corner index (rank and suit), and the banners' names.
  const QRect first = PixelRect(QRect(Layout.PlayerSpreadLeft, 0, Layout.CardWidth, Layout.CardHeight), 1.5);
  const QRect index(first.left() + 2, first.top() + 3, first.width() / 4, first.height() / 4);
  EXPECT_LT(RepeatedColumns(hand, index, [](QRgb c) { return qGray(c) < 200; }), 0.15);
  for (const platform::PictureBox* banner : form->picBanner) {
    const QImage& picture = banner->Surface();
    EXPECT_LT(RepeatedColumns(picture, picture.rect().adjusted(2, 2, -2, -2), NameInk), 0.15);
  }
}

// On a desktop scaled by 1.5 the scoresheet's head shows its frame on the
// right as on the left, whatever place and width the window's size gives the
// sheet (a sheet 69 points wide is 103.5 pixels, and the window shows 103
// or 104 of its picture's 104 as its place falls): along every row of the
// head, between the paper and what lies right of the sheet, stands the grey
// of the frame's light side, where the paper ran into the table.
TEST_F(TableLook, OnADesktopScaledByOneAndAHalfTheScoresheetHeadShowsItsRightSide) {
  if (RanScaledByOneAndAHalf("TableLook.OnADesktopScaledByOneAndAHalfTheScoresheetHeadShowsItsRightSide")) return;
  ASSERT_EQ(qGuiApp->devicePixelRatio(), 1.5);
  Options.SheetScores = -1;
  Options.No3D = 0;
  // The light side of the sunken frame on the pale paper.
  const QRgb frame = qRgb(160, 160, 160);
  for (const int width : {1024, 1023, 800, 799, 640}) {
    SCOPED_TRACE(testing::Message() << "a window " << width << " points wide");
    LayStandardTable(*form, width, width * 3 / 4);
    QCoreApplication::processEvents();
    CheckScoremasts(kMastsAndSheet);
    const QImage shot = Shown();
    const QRect sheet = InWindow(form->picScoresheet);
    // From two points inside the sheet's right edge to a pixel beyond it,
    // down the head from below its top side to the pegboard.
    const int from = int(std::floor((sheet.right() - 1) * 1.5)), to = int(std::ceil((sheet.right() + 1) * 1.5)) + 1;
    const int top = int(std::ceil(sheet.top() * 1.5)) + 3,
              foot = int(std::floor(InWindow(form->Pegboard).top() * 1.5)) - 2;
    ASSERT_GT(foot, top + 10) << "the head has rows";
    int framed = 0;
    for (int y = top; y < foot; ++y) {
      bool side = false;
      for (int x = from; x < to && !side; ++x) side = shot.pixel(x, y) == frame;
      framed += side;
    }
    EXPECT_EQ(framed, foot - top) << "rows of the head with the frame's right side";
  }
}

// The name banners (no score display chosen) show the name and the count of
// games whole, in each mode of play and at the regular and the largest card
// size: neither line touches the frame, and the name's descenders end above
// the count.
TEST_F(TableLook, TheBannersShowTheNameAndTheGamesCountWhole) {
  enum Mode { kOffline, kOnline, kAutoPlay };
  const struct {
    Mode mode;
    short pitch;
    const char* name;
    int won, lost;
  } cases[] = {{kOffline, 72, "Player", 1, 0},      {kOnline, 72, "Player", 2053, 17},
               {kAutoPlay, 72, "Jo", 0, 2053},      {kOffline, 112, "Player", 12, 2053},
               {kOffline, 72, "Bartholomew", 3, 3}, {kAutoPlay, 112, "Maximiliana", 99, 100}};
  Options.SheetScores = Options.StatusScores = Options.TitleBarScores = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << ", pitch " << c.pitch << ", mode " << c.mode);
    short pitch = c.pitch;
    ASSERT_TRUE(LoadCards(pitch));
    Online.OnlineGame = c.mode == kOnline;
    Scoring.AutoPlayActive = c.mode == kAutoPlay;
    Records.PlayerName = c.name;
    Records.GamesWon = c.won;
    Records.GamesLost = c.lost;
    Options.OpponentSkill = 2;  // "Standard"
    AdjustTableLayout();
    CheckScoremasts(kMastsAndSheet);
    const QImage shot = Shown();
    for (const QWidget* banner : form->picBanner) {
      ASSERT_TRUE(banner->isVisible());
      const QImage picture = shot.copy(InWindow(banner));
      const Ink name = InkOf(picture, NameInk), count = InkOf(picture, CountInk);
      ASSERT_TRUE(name.Any() && count.Any()) << "both lines show";
      for (const Ink& line : {name, count}) {
        EXPECT_GE(line.left, 2);
        EXPECT_LE(line.right, picture.width() - 3);
        EXPECT_GE(line.top, 2);
        EXPECT_LE(line.bottom, picture.height() - 3);
      }
      EXPECT_LT(name.bottom, count.top) << "the name ends above the count";
    }
  }
  Online.OnlineGame = false;
  Scoring.AutoPlayActive = false;
}

// The two banners' lines are given one font each: with many games won and
// few lost, or a long skill's name beside a short player's, each line of
// both banners is drawn at one size, the one at which the wider fits its
// banner, where "1999 Games" stood smaller than "53 Games". The names both
// stand on an ascender and a descender ("l" and "y", "h" and "p").
TEST_F(TableLook, EachLineOfBothBannersStandsAtOneSize) {
  const struct {
    short pitch;
    int won, lost;
  } cases[] = {{72, 1999, 53}, {72, 53, 1999}, {58, 1999, 7}, {112, 12, 2053}};
  Options.SheetScores = Options.StatusScores = Options.TitleBarScores = 0;
  Records.PlayerName = "Ply";
  Options.OpponentSkill = 4;  // "Champion"
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", " << c.won << " won, " << c.lost << " lost");
    short pitch = c.pitch;
    ASSERT_TRUE(LoadCards(pitch));
    Records.GamesWon = c.won;
    Records.GamesLost = c.lost;
    AdjustTableLayout();
    CheckScoremasts(kMastsAndSheet);
    const QImage shot = Shown();
    Ink names[2], counts[2];
    for (int b = 0; b < 2; ++b) {
      const QImage picture = shot.copy(InWindow(form->picBanner[b]));
      names[b] = InkOf(picture, NameInk);
      counts[b] = InkOf(picture, CountInk);
      ASSERT_TRUE(names[b].Any() && counts[b].Any());
      for (const Ink& line : {names[b], counts[b]}) {
        EXPECT_GE(line.left, 2) << "banner " << b;
        EXPECT_LE(line.right, picture.width() - 3) << "banner " << b;
      }
    }
    EXPECT_EQ(names[0].bottom - names[0].top, names[1].bottom - names[1].top) << "rows of the two names";
    // Figures and the capital of "Games" stand as tall as the size draws them.
    EXPECT_EQ(counts[0].bottom - counts[0].top, counts[1].bottom - counts[1].top) << "rows of the two counts";
  }
}

// The claim buttons in a started game, at each window size and card size:
// beside the pile in the play (by owner or in one run), and under the starter
// while the player's hand is counted, they cover neither, and they stay in
// sight. The buttons meet on the face of their panel, and the player's
// hand stands clear of the status bar.
class ClaimBarLook : public StartedGame {
 protected:
  void SetUp() override {
    StartedGame::SetUp();
    Layout.ScreenOverride = QRect(0, 0, 1280, 1024);
    Layout.UsableScreenOverride = QRect(0, 0, 1280, 1024);
  }
  QImage Shown() const { return ShownWindow(form.get()); }
  QRect InWindow(const QWidget* surface) const { return InWindowOf(form.get(), surface); }
  // The rows of a caption's dark pixels in a button as shown.
  int CaptionHeight(const QImage& shot, const QWidget* button) const {
    const Ink ink = InkOf(shot.copy(InWindow(button).adjusted(3, 3, -3, -3)), [](QRgb c) { return qGray(c) < 90; });
    return ink.Any() ? ink.bottom - ink.top + 1 : 0;
  }
};

// The claim buttons, muggins to flush; the focus button follows them.
constexpr int kClaimButtons = 6;

CardCode PileCard(int suit, int rank, int owner) { return CardCode(Card(suit, rank) + owner); }

TEST_F(ClaimBarLook, TheClaimButtonsCoverNeitherThePileNorTheStarterAtAnySize) {
  Start();
  const struct {
    short size;      // the window's size choice: 1 for 640 x 480 to 4 for 1280 x 1024
    short cardSize;  // 1 small to 4 extra large
    bool column;     // the player put the buttons in the scoresheet's column, with muggins in the play
  } cases[] = {{1, 1, false}, {1, 2, false}, {2, 2, false}, {2, 3, false}, {3, 3, false},
               {3, 4, false}, {4, 2, false}, {4, 4, false}, {1, 1, true},  {4, 4, true}};
  int regularCaption = 0, largestCaption = 0;
  for (const auto& c : cases) {
    Options.RightScoreBar = Options.PlayMuggins = c.column ? -1 : 0;
    SwitchRes(c.size);
    LoadCardSize(c.cardSize);
    for (const bool byOwner : {false, true})
      for (const int phase : {kPhasePlay, kPhaseShow}) {
        SCOPED_TRACE(testing::Message() << "window " << form->width() << " x " << form->height() << ", cards "
                                        << Layout.CardPitch << (c.column ? ", in the column" : "")
                                        << (byOwner ? ", pile by owner" : "")
                                        << (phase == kPhaseShow ? ", the player's show" : ", the play"));
        Game.NewGamePending = false;
        Layout.AwaitingStart = false;
        Game.GameNumber = Game.RoundNumber = 1;
        Game.PileByOwner = byOwner;
        Game.RoundPhase = static_cast<std::int16_t>(phase);
        Game.PlayStatus = phase == kPhasePlay ? kStatusPlayerActs : Game.PlayStatus;
        Game.ShowHandOwner = phase == kPhaseShow ? kPlayerSide : kNobody;
        Game.ShowingCrib = kNobody;
        // The starter, the stock's last card, is turned up.
        for (int k = 1; k <= 52; ++k) Game.Stock[k] = CardCode(10 * k);
        Game.StockSize = Game.StockIndex = 52;
        LayHands({Card(1, 2), Card(2, 3), Card(3, 4), Card(4, 5)}, {Card(1, 6), Card(2, 7), Card(3, 8), Card(4, 9)});
        if (phase == kPhasePlay) {
          Game.PlayerLiveCards = Game.OpponentLiveCards = 0;
          LayPile({PileCard(1, 6, 1), PileCard(1, 2, 2), PileCard(2, 7, 1), PileCard(2, 3, 2), PileCard(3, 8, 1),
                   PileCard(3, 4, 2), PileCard(4, 9, 1), PileCard(4, 5, 2)});
          Game.CountStart = 1;
        } else {
          LayPile({});
        }
        AdjustTableLayout();
        RedrawDisplay();
        const QImage shot = Shown();

        platform::PictureBox* box = form->picScoreButts;
        ASSERT_TRUE(box->isVisible());
        ASSERT_TRUE(form->DiscardArea->isVisible() || phase == kPhaseShow);
        if (c.column && phase == kPhasePlay) ASSERT_GE(form->cmdScore[0]->x(), 0) << "muggins in the grid";
        SCOPED_TRACE(testing::Message() << "pile at " << InWindow(form->DiscardArea).x() << ","
                                        << InWindow(form->DiscardArea).y() << " shot " << shot.width() << "x"
                                        << shot.height());
        EXPECT_TRUE(form->Client->rect().contains(box->geometry())) << "the claim buttons are in sight";
        if (phase == kPhasePlay) {
          EXPECT_EQ(shot.copy(InWindow(form->DiscardArea)), form->DiscardArea->Surface().copy())
              << "the pile shows whole";
        } else {
          EXPECT_EQ(shot.copy(InWindow(form->DeckBox)), form->DeckBox->Surface().copy()) << "the starter shows whole";
        }
        // Where the buttons meet (their rounded corners) the grey of a panel
        // of buttons shows, neither the box's yellow nor the wood of the
        // scoresheet's column.
        for (int k = 0; k < kClaimButtons; ++k) {
          const QPushButton* button = form->cmdScore[k];
          if (button->x() < 0) continue;
          EXPECT_TRUE(box->rect().contains(button->geometry())) << "button " << k << " stands whole in its box";
          const QRect shown = InWindow(button) & InWindow(box);
          const Ink tinted = InkOf(shot.copy(shown), [](QRgb c) {
            return std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)}) > 24;
          });
          EXPECT_FALSE(tinted.Any()) << "button " << k << " is tinted at " << tinted.left << "," << tinted.top;
          // Its caption whole, clear of its frame: within the frame (and its
          // rounded corners) a blank column at least either side of the
          // letters, dark or, on a disabled button, grey.
          const QRect inner = shown.adjusted(2, 4, -2, -4);
          const Ink caption = InkOf(shot.copy(inner), [](QRgb c) { return qGray(c) < 215; });
          EXPECT_TRUE(caption.Any()) << "button " << k << " shows its caption";
          EXPECT_GE(caption.left, 1) << "button " << k << " " << button->text().toStdString();
          EXPECT_LE(caption.right, inner.width() - 2) << "button " << k << " " << button->text().toStdString();
        }
        // The two rows under the hand's cards show the window's own ground.
        const QRect area = InWindow(form->PlayerArea);
        const QRect hand(area.x() + Layout.PlayerSpreadLeft, area.y(), Layout.PlayerSpreadWidth, area.height());
        ASSERT_GT(hand.width(), 0);
        const QImage& ground = form->Client->Surface();
        for (int y = hand.bottom() + 1; y < InWindow(form->picStatusBar).top(); ++y)
          for (int x = hand.left(); x <= hand.right(); x += 3)
            EXPECT_EQ(shot.pixel(x, y), ground.pixel(x - InWindow(form->Client).x(), y - InWindow(form->Client).y()))
                << "under the hand at " << x << "," << y;
        EXPECT_EQ(InWindow(form->picStatusBar).top() - hand.bottom() - 1, 2);
        const int caption = CaptionHeight(shot, form->cmdScore[3]);
        if (Layout.CardPitch == 72) regularCaption = std::max(regularCaption, caption);
        if (Layout.CardPitch == 112) largestCaption = std::max(largestCaption, caption);
      }
  }
  EXPECT_GE(largestCaption, regularCaption * 3 / 2 - 1) << "the captions grow with the cards as the fonts do";
  Options.RightScoreBar = Options.PlayMuggins = 0;
}

}  // namespace
