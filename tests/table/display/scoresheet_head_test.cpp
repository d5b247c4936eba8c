// The scoresheet's head at every card size: the column heads, shrunk to fit
// a narrow sheet, stay tall enough to read and inside their columns; the game
// number and the names keep clear of the sheet's lines, and the sheet's frame
// shows on its right too.

#include <QFontMetricsF>
#include <QImage>
#include <cstdlib>
#include <vector>

#include "foundation/settings/option_set.h"
#include "online/online_state.h"
#include "platform/desktop/picture_box.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "table/display/display_state.h"
#include "table/scoresheet/scoresheet.h"
#include "tests/table/display/table_scene.h"

namespace {

// The rows and columns of a picture's band that hold anything but the back colour.
struct Ink {
  int top = -1, bottom = -1, left = -1, right = -1;
  int Height() const { return top < 0 ? 0 : bottom - top + 1; }
};

Ink InkIn(const QImage& picture, const QRgb back, int x0, int x1, int y0, int y1) {
  Ink ink;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      if (picture.pixel(x, y) == back) continue;
      if (ink.top < 0) ink.top = y, ink.left = ink.right = x;
      ink.bottom = y;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
    }
  return ink;
}

// The rows of the head's first three rules, which run across the whole sheet.
std::vector<int> HeadRules(const QImage& picture, QRgb back) {
  const int w = picture.width();
  std::vector<int> rules;
  for (int y = 2; y < picture.height() && rules.size() < 3; ++y) {
    int filled = 0;
    for (int x = 2; x < w - 2; ++x) filled += picture.pixel(x, y) != back;
    if (filled == w - 4) rules.push_back(y);
  }
  return rules;
}

class ScoresheetHead : public TableTest {};

TEST_F(ScoresheetHead, NamesStayReadableAtEveryCardSize) {
  const struct {
    short pitch;
    QString player;
    int skill;
  } cases[] = {{58, "Player", 2},      {72, "Player", 2}, {90, "Player", 2},      {112, "Player", 2},
               {58, "Bartholomew", 0}, {72, "Jo", 4},     {112, "Bartholomew", 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", " << c.player.toStdString());
    TearDown();
    SetUp();
    // From the regular size, as the game changes sizes: the fonts follow the card size.
    UseCards(72);
    if (c.pitch != 72) UseCards(c.pitch);
    Lay(1024, 740);
    Records.PlayerName = c.player;
    Options.OpponentSkill = c.skill;
    Options.ScoresheetNames = Options.ShrinkScoresheetNames = Options.SheetScores = -1;
    Options.NoPegboard = -1;  // the sheet's body in sight
    RedrawScoresheet();

    platform::PictureBox* sheet = form->picScoresheet;
    const QImage picture = sheet->Picture().convertToFormat(QImage::Format_RGB32);
    const QRgb back = picture.pixel(picture.width() - 3, picture.height() - 3);
    const int w = picture.width(), middle = w / 2;
    // The rules run across the whole sheet: under the game points, under
    // "Game 1" and under the heads.
    const std::vector<int> rules = HeadRules(picture, back);
    ASSERT_EQ(rules.size(), 3u);
    const Ink game = InkIn(picture, back, 2, w - 2, rules[0] + 1, rules[1]);
    const Ink left = InkIn(picture, back, 1, middle, rules[1] + 1, rules[2]);
    const Ink right = InkIn(picture, back, middle + 1, w - 1, rules[1] + 1, rules[2]);
    ASSERT_GT(game.Height(), 0);
    // "Game 1" and the skill's name both stand on capitals without descenders.
    EXPECT_GE(right.Height(), 0.75 * game.Height()) << "heads " << right.Height() << " px, game " << game.Height();
    EXPECT_GE(right.Height(), 7);
    EXPECT_GE(left.Height(), 7);
    EXPECT_GE(left.left, 1);
    EXPECT_LE(right.right, w - 2);
  }
}

// The narrowest sheets: a game number of four digits, the game points and
// the names all stand whole inside the head, clear of the frame and of the
// middle line, and the frame's right side shows against the sheet.
TEST_F(ScoresheetHead, ANarrowSheetKeepsItsTextsClearOfItsLines) {
  const struct {
    short pitch;
    int width, height;
    int skill;
  } cases[] = {{58, 640, 452, 0}, {72, 640, 452, 4}, {72, 800, 572, 2}, {112, 1280, 996, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " at " << c.width << " x " << c.height);
    TearDown();
    SetUp();
    UseCards(72);
    if (c.pitch != 72) UseCards(c.pitch);
    Lay(c.width, c.height);
    Game.GameNumber = 2053;
    Records.PlayerName = "Player";
    Records.GamesWon = 1024;
    Records.GamesLost = 1187;
    Options.OpponentSkill = c.skill;
    Options.ScoresheetNames = Options.ShrinkScoresheetNames = Options.SheetScores = -1;
    Options.NoPegboard = -1;
    RedrawScoresheet();

    const QImage picture = form->picScoresheet->Picture().convertToFormat(QImage::Format_RGB32);
    const QRgb back = form->picScoresheet->BackColor().rgb();
    const int w = picture.width(), middle = w / 2;
    const std::vector<int> rules = HeadRules(picture, back);
    ASSERT_EQ(rules.size(), 3u);
    // Between the frame (columns 0 and w - 1) and each text a blank column at least.
    const Ink points = InkIn(picture, back, 1, w - 1, 1, rules[0]);
    const Ink game = InkIn(picture, back, 1, w - 1, rules[0] + 1, rules[1]);
    const Ink left = InkIn(picture, back, 1, middle, rules[1] + 1, rules[2]);
    const Ink right = InkIn(picture, back, middle + 1, w - 1, rules[1] + 1, rules[2]);
    for (const Ink& ink : {points, game, left, right}) {
      ASSERT_GT(ink.Height(), 0);
      EXPECT_GE(ink.left, 2);
      EXPECT_LE(ink.right, w - 3);
    }
    EXPECT_LE(left.right, middle - 2) << "the player's name clear of the middle line";
    EXPECT_GE(right.left, middle + 2) << "the opponent's name clear of the middle line";
    // The frame's right side in the head, where no pegboard lies over it.
    for (int y = 1; y < rules[2]; ++y)
      EXPECT_GT(std::abs(qGray(picture.pixel(w - 1, y)) - qGray(back)), 40) << "row " << y;
  }
}

// A name in the head stands behind a blank, as the player's and the
// computer's names are written there, and the online partner's name
// without one: each head is centred in its half of the sheet with its
// blank, so that a name's letters stand half a blank right of the half's
// middle, and the partner's on it.
TEST_F(ScoresheetHead, ANameStandsBehindItsBlankAndThePartnersWithout) {
  for (const short pitch : {short(72), short(112)}) {
    SCOPED_TRACE(testing::Message() << "pitch " << pitch);
    TearDown();
    SetUp();
    UseCards(72);
    if (pitch != 72) UseCards(pitch);
    Lay(pitch == 72 ? 1024 : 1280, pitch == 72 ? 740 : 996);
    Records.PlayerName = "Nan";
    Options.ScoresheetNames = -1;
    Options.NoPegboard = -1;
    Online.OnlineGame = true;
    Online.PeerPlayerName = "Nan";
    RedrawScoresheet();

    platform::PictureBox* sheet = form->picScoresheet;
    const QImage picture = sheet->Picture().convertToFormat(QImage::Format_RGB32);
    const QRgb back = sheet->BackColor().rgb();
    const double w = sheet->width(), blank = QFontMetricsF(sheet->font(), &sheet->Surface()).horizontalAdvance(' ');
    const std::vector<int> rules = HeadRules(picture, back);
    ASSERT_EQ(rules.size(), 2u + (Options.SheetScores ? 1 : 0));
    const int from = rules[rules.size() - 2] + 1, to = rules.back();
    const Ink left = InkIn(picture, back, 1, int(w / 2), from, to);
    const Ink right = InkIn(picture, back, int(w / 2) + 1, int(w) - 1, from, to);
    ASSERT_GT(left.Height(), 0);
    ASSERT_GT(right.Height(), 0);
    const auto centre = [](const Ink& ink) { return (ink.left + ink.right + 1) / 2.0; };
    EXPECT_NEAR(centre(left) - w / 4, blank / 2, 1) << "the player's name, half a blank right of the middle";
    EXPECT_NEAR(centre(right) - 3 * w / 4, 0, 1) << "the partner's name, on the middle";
  }
}

}  // namespace
