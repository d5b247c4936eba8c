/*
 * Builds the scene that the table display tests draw on: a main window with table pictures from
 * the data folder, loaded card images and a game halted in mid-play. Set-up creates the window and
 * registers it globally, after which a test loads cards, lays out the table at a chosen size,
 * fills in a position and redraws. The steps communicate through shared globals such as Options,
 * Layout, Cards and Game rather than through return values. Two further helpers turn the result
 * into images, one frame at a time or many on a numbered sheet.
 */
#include "tests/table/display/table_scene.h"

#include <QCoreApplication>
#include <QMenuBar>
#include <QPainter>
#include <cmath>

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/entry.h"
#include "table/cards/card_size.h"
#include "table/cards/card_strip.h"
#include "table/cards/cards_state.h"
#include "table/display/display_state.h"
#include "table/display/go_marker.h"
#include "table/display/redraw.h"
#include "table/display/status_layout.h"
#include "table/display/table_layout.h"
#include "table/display/table_services.h"

namespace {

// A card code of suit (1 clubs, 2 diamonds, 3 spades, 4 hearts), rank and tag.
CardCode C(int suit, int rank, int tag = 0) { return CardCode(10 * (13 * (suit - 1) + rank) + tag); }

}  // namespace

void TableTest::SetUp() {
  GameTest::SetUp();
  App.InstallFolder = DURAVOZO_DATA_DIR;
  App.ContinueMode = true;
  Options.TableEffect = Options.MatEffect = Options.PegBoardEffect = -1;
  Options.TableEffectFile = App.InstallFolder + "/Effects/Mahogany.png";
  Options.MatEffectFile = App.InstallFolder + "/Effects/GreenCloth.png";
  Options.PegBoardEffectFile = App.InstallFolder + "/Effects/LightPine.png";
  form = std::make_unique<MainForm>();
  // The table's measures are pinned for a client surface of the window's
  // size; the menu bar's height depends on the desktop's style and font.
  form->menuBar()->hide();
  SetTheMainForm(form.get());
  Layout.CounterCount = 4;
  LoadButtons();
  SetMasterFont();
}

// The global pointer is cleared before the window is destroyed, so nothing can reach a dead form
// through it. A test may call this and then SetUp again to start over in mid-test.
void TableTest::TearDown() {
  SetTheMainForm(nullptr);
  form.reset();
  GameTest::TearDown();
}

// Until a strip has been built, the sizes are derived here from the pitch: 72 gives a card 71 wide
// and 96 high, 58 gives 57 by 77. A failed assertion leaves only this function, and the calling
// test runs on.
void TableTest::UseCards(short pitch) {
  if (!Cards.StripBuilt) {
    Layout.CardPitch = pitch;
    Layout.CardWidth = short(pitch - 1);
    Layout.CardHeight = short(std::nearbyint(pitch * 96.0 / 72.0));
  }
  Cards.StartupCardCheck = true;
  short p = pitch;
  ASSERT_TRUE(LoadCards(p));
  ASSERT_FALSE(Cards.CardImages.isNull());
}

void TableTest::Lay(int width, int height) {
  form->resize(width, height);
  // The client surface is sized by hand because a window not yet shown has not passed its new size
  // on to it.
  form->Client->resize(width, height);
  AdjustTableLayout();
}

void TableTest::MidPlay() {
  Game.NewGamePending = false;
  Game.GameNumber = 1;
  Game.RoundNumber = 3;
  Game.RoundPhase = kPhasePlay;
  Game.PlayStatus = kStatusPlayerActs;
  Game.WhoseTurn = kPlayerSide;
  // The player holds 3D and QC; 4S and 5H are on the pile.
  const CardCode player[] = {C(2, 3), kEmptySlot, kEmptySlot, C(1, 12)};
  Game.PlayerHandCount = 4;
  // Hands count from 1, hence k + 1. Codes are ten times the card number plus a tag: 3D is 10 *
  // (13 + 3) = 160.
  for (int k = 0; k < 4; ++k) Game.PlayerHand[k + 1] = player[k];
  Game.PlayerCardsUsed = 2;
  Game.PlayerLiveCards = 2;
  // The opponent holds 8S and 9H and has said go; 6C and KD are on the pile.
  const CardCode opponent[] = {kEmptySlot, C(3, 8), C(4, 9), kEmptySlot};
  Game.OpponentHandCount = 4;
  for (int k = 0; k < 4; ++k) Game.OpponentHand[k + 1] = opponent[k];
  Game.OpponentCardsUsed = 2;
  Game.OpponentLiveCards = 2;
  Game.OpponentSaidGo = true;
  // The pile: KD, 5H, 6C, 4S; the count is 25.
  const CardCode pile[] = {C(2, 13, 1), C(4, 5, 2), C(1, 6, 1), C(3, 4, 2)};
  Game.PlayedCount = 4;
  for (int k = 0; k < 4; ++k) Game.PlayedPile[k + 1] = pile[k];
  Game.CountStart = 1;
  Game.PlayerCribCount = Game.OpponentCribCount = 2;
  Game.PlayerCribCards[1] = C(1, 7);
  Game.PlayerCribCards[2] = C(2, 10);
  Game.OpponentCribCards[1] = C(3, 2);
  Game.OpponentCribCards[2] = C(4, 11);
  // Two hands of four and two pairs of crib cards make twelve, so the thirteenth is the next in
  // the stock.
  Game.StockIndex = 13;
  Game.Stock[13] = C(2, 5);
  Game.PlayerScore = 46;
  Game.OpponentScore = 39;
  Game.PlayerRoundPoints = 5;
  Game.OpponentRoundPoints = 0;
  Scoring.PlayerRecentScore = "4:S3";
  Layout.GoShowing = kOpponentSide;
  Layout.StatusText.clear();
  ShowStatusDisplay(kLinePlayACard);
}

void TableTest::ShowMidPlay() {
  UseCards(72);
  Lay(800, 572);
  MidPlay();
  RedrawDisplay();
}

QImage TableTest::Shot() {
  form->show();
  QCoreApplication::processEvents();
  // The surfaces lie on the client surface, below the menu bar.
  return form->Client->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void SaveContactSheet(const std::vector<QImage>& frames, const QRect& box, int columns, double scale,
                      const QString& path) {
  if (frames.empty() || columns < 1) return;
  // Rounds up, so 7 frames in 3 columns take 3 rows.
  const int rows = static_cast<int>((frames.size() + columns - 1) / columns);
  const int cw = static_cast<int>(box.width() * scale), ch = static_cast<int>(box.height() * scale);
  QImage sheet(columns * cw, rows * ch, QImage::Format_RGB32);
  sheet.fill(Qt::black);
  QPainter p(&sheet);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  for (size_t k = 0; k < frames.size(); ++k) {
    // Two pixels less each way leave a black gap between frames.
    const QRect cell(static_cast<int>(k % columns) * cw, static_cast<int>(k / columns) * ch, cw - 2, ch - 2);
    p.drawImage(cell, frames[k], box);
    p.setPen(Qt::yellow);
    p.drawText(cell.adjusted(6, 4, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString::number(k + 1));
  }
  // Painting must end before the image is saved.
  p.end();
  sheet.save(path);
}
