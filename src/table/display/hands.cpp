/*
 * Works out where the cards of both hands, the pile and the crib lie and paints them on the
 * table's picture areas. AdjustPlayerDisplay and AdjustOpponentDisplay turn a card count into the
 * step, width and left edge kept in Layout; PutImagePlayer and PutImageOpponent read these, so a
 * spread is adjusted before its cards are drawn. SetImageCoords leaves a card's cell in
 * Layout.ImageX and ImageY, one shared place that the blit after it reads. Selection, freeze and
 * claim marks from Game and Scoring decide whether a card is drawn plain, inverted or tinted.
 */
#include "table/display/hands.h"

#include <QPainter>

#include "foundation/app/errors.h"
#include "foundation/settings/option_set.h"
#include "online/online_state.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/hand_order.h"
#include "rules/engine/rules.h"
#include "rules/engine/shuffle.h"
#include "rules/scoring/scoring_state.h"
#include "table/display/backgrounds.h"
#include "table/display/card_blit.h"
#include "table/display/card_geometry.h"
#include "table/display/display_state.h"
#include "table/display/icons_form.h"
#include "table/display/shell_view.h"
#include "table/display/status_bar.h"
#include "table/display/table_cards.h"
#include "table/display/table_layout.h"

namespace {

constexpr std::int32_t kFrozenTint = 0x95FF95;
constexpr std::int32_t kEarlierCountTint = 0xC0C0C0;

// Blits once with another highlight colour.
void TintedBlt(platform::PictureBox* dest, int x, int y, int srcX, int srcY, std::int32_t tint) {
  // The scope object needs its name: an unnamed one would end on this line, before the blit that
  // is to use the tint.
  const HiliteTintScope once(tint);
  CrdBlt(dest, x, y, Layout.CardWidth, Layout.CardHeight, srcX, srcY, kAlwaysTint);
}

// isHidden tells whether the card itself was put away, whatever the state of the window round it.
bool FloatCardShown(const TableSurfaces* f) { return f->picFloatCard && !f->picFloatCard->isHidden(); }

// The pile's places are in the Table; the pile area's own left edge is
// taken within it.
int PileMargin(const TableSurfaces* f) {
  // The room from the first card's left edge to the last one's, a quarter pitch per step. With a
  // deal size of 6 and a pitch of 72 it is 5 * 2 * 72 / 4 = 180; an area 400 wide at x 100 then
  // leaves (400 - 100 - 180) / 2 = 60 as margin. A crowded area still gets 2.
  const double span = Round((GetDealSize() - 1) * 2.0 * Layout.CardPitch / 4.0);
  const int margin = Round((f->DiscardArea->width() - f->DiscardArea->x() - span) / 2.0);
  return margin < 2 ? 2 : margin;
}

// The slots the computer's spread is laid out for: in the play the hand as
// the throw left it, the cards it has laid keeping their room, since the
// spread is not laid out again while cards leave it. A hand put back from a
// kept turn so lies where the play drew it.
int OpponentSpreadSlots() {
  // With 2 cards left in the hand and 2 of the opponent's on the pile the spread stays at 4 slots,
  // so the remaining cards do not shift during the play. Outside the play the count alone decides.
  int spread = Game.OpponentHandCount;
  if (Game.RoundPhase != kPhasePlay) return spread;
  for (int k = 1; k <= Game.PlayedCount && k <= kPileSlots; ++k)
    if (Card::Of(Game.PlayedPile[k]).ByOpponent()) ++spread;
  return spread;
}

}  // namespace

// The backs lie in the strip's fifth row. Pictures 1 to 6 take columns 2 to 7 counted from 0, so
// picture 3 at a pitch of 72 starts at 288; any other value falls back to column 11.
int BackCellX() {
  return Options.CardPicture >= 1 && Options.CardPicture <= 6 ? (Options.CardPicture + 1) * Layout.CardPitch
                                                              : 11 * Layout.CardPitch;
}
int BackCellY() { return 4 * Layout.CardHeight; }

// Lays out the player's spread for the present card count and wipes the area to card height, so
// the hand has to be drawn again afterwards. Without a window the width kept in Layout is used,
// and the geometry still comes out.
void AdjustPlayerDisplay() {
  TrapVoid(Loc("Carddisp:AdjustPlayerDisplay"), [] {
    TableSurfaces* f = TheShellView().Surfaces();
    const short slices = Layout.PlayerSlices;
    SetHorizontalOffset(10, Game.PlayerHandCount, Layout.PlayerCardStep, Layout.PlayerSlices);
    // A changed slice count makes the hand be sorted in its kept order, and the offsets are then
    // worked out again from the hand as the sort left it.
    if (Layout.PlayerSlices != slices) {
      SortPlayer(kSortKeepOrder);
      SetHorizontalOffset(10, Game.PlayerHandCount, Layout.PlayerCardStep, Layout.PlayerSlices);
    }
    // Six cards at a step of 18 take 5 * 18 + 71 = 161 pixels: a step for each card but the last,
    // which shows whole. In an area 361 wide the spread then starts at (361 - 161) / 2 = 100.
    Layout.PlayerSpreadWidth = short((Game.PlayerHandCount - 1) * Layout.PlayerCardStep + Layout.CardWidth);
    const double areaWidth = f ? f->PlayerArea->width() : Layout.PlayerAreaWidth;
    Layout.PlayerSpreadLeft = short(Round((areaWidth - Layout.PlayerSpreadWidth) / 2.0));
    if (f) BoxClear(f->PlayerArea, 0, 0, f->PlayerArea->width(), Layout.CardHeight, Options.MainTableColor);
  });
}

// Lays out the opponent's spread by OpponentSpreadSlots rather than by the bare hand count. The
// area is wiped just for kSpreadAndClear; with another mode the old picture stays under the new
// geometry.
void AdjustOpponentDisplay(int mode) {
  TrapVoid(Loc("Carddisp:AdjustOpponentDisplay", mode), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    const auto spread = static_cast<short>(OpponentSpreadSlots());
    SetHorizontalOffset(5, spread, Layout.OpponentCardStep, Layout.OpponentSlices);
    Layout.OpponentSpreadWidth = short((spread - 1) * Layout.OpponentCardStep + Layout.CardWidth);
    const double areaWidth = f ? f->OpponentArea->width() : Layout.OpponentAreaWidth;
    Layout.OpponentSpreadLeft = short(Round((areaWidth - Layout.OpponentSpreadWidth) / 2.0));
    if (mode == kSpreadAndClear) ClearOpponent();
  });
}

// Draws slot n of the player's hand, or with kEmptyStrip clears its strip. Numbers outside 1 to
// kHandSlots are ignored. Cards overlap to the right, so a hand is drawn from slot 1 upwards: a
// later card must cover what an earlier one painted or cleared.
void PutImagePlayer(int n, int width, std::int32_t mode) {
  TrapVoid(Loc("Carddisp:PutImagePlayer", n, width, mode), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f || n < 1 || n > kHandSlots) return;
    const int moved = TheShellView().CardMousedSeq();
    const bool floatShown = FloatCardShown(f);
    const CardCode card = Game.PlayerHand[n];
    // 1. An empty slot, or the card the pointer drags, is drawn only as an empty strip.
    if (mode != kEmptyStrip && (card == kEmptySlot || (floatShown && n == moved))) return;
    // Must come before the blits below, which take their source cell from Layout.ImageX and
    // ImageY.
    SetImageCoords(card);
    // 3. The last card that the hand shows.
    int last = 0;
    // Searched from the right, passing over empty slots and the dragged card. If nothing is found,
    // last stays 0 and every slot counts as a last one.
    for (int k = Game.PlayerHandCount; k >= 1; --k) {
      if (Game.PlayerHand[k] != kEmptySlot && k != moved) {
        last = k;
        break;
      }
    }
    // 4. The last card shows whole, whatever width was passed.
    const int step = Layout.PlayerCardStep, CW = Layout.CardWidth, CH = Layout.CardHeight;
    int w = width;
    // The rest of the spread from this slot on. In a six-slot spread of 161 at a step of 18, slot
    // 6 gets 161 - 90 = 71, one whole card. If slot 4 is the last one filled it gets 161 - 54 =
    // 107: 71 are drawn and the 36 after them cleared.
    if (n >= last) w = Layout.PlayerSpreadWidth - step * (n - 1);
    // 5. Drawn width and the width cleared after it.
    int d = 0, c = 0;
    if (mode != kEmptyStrip && TrueCornersInUse()) {
      // With true corners the card is drawn at full width whatever strip was asked for, and the
      // next card covers the surplus.
      d = CW;
    } else if (mode == kEmptyStrip) {
      c = w;
    } else if (w > CW) {
      d = CW;
      c = w - CW;
    } else {
      d = w;
    }
    // The card's place in the spread.
    const int x = step * (n - 1) + Layout.PlayerSpreadLeft;
    platform::PictureBox* area = f->PlayerArea;
    // The visible part of the card, inverted while the card is selected.
    if (d != 0) {
      // Selection goes before freeze, and both before the face-down mode: a selected or frozen
      // card shows its face even when backs were asked for. Automatic play leaves the freeze tint
      // out.
      if (Game.PlayerSelected[n] && n != moved) {
        CrdBlt(area, x, 0, d, CH, Layout.ImageX, Layout.ImageY, kNotSrcCopy);
      } else if (Game.PlayerFreezeActive && Game.PlayerFreeze[n] && !Scoring.AutoPlayActive) {
        const HiliteTintScope once(kFrozenTint);
        CrdBlt(area, x, 0, d, CH, Layout.ImageX, Layout.ImageY, kAlwaysTint);
      } else if (card != kEmptySlot && (!floatShown || n != moved)) {
        if (mode == kFaceDown)
          CrdBlt(area, x, 0, d, CH, BackCellX(), BackCellY(), kSrcCopy);
        else
          CrdBlt(area, x, 0, d, CH, Layout.ImageX, Layout.ImageY, kSrcCopy);
      }
      // The slices can reach further than the card. With 5 slices of 18 the reach is 90, so the 19
      // pixels after a card of 71 are cleared; with 4 slices it is 72, just the card and its
      // one-pixel gap, and nothing is cleared.
      const int reach = Layout.PlayerSlices * step;
      if (CW < reach - 1 && d == CW) BoxClear(area, x + CW, 0, reach - CW, CH, Options.MainTableColor);
    }
    // The part of the slot the card leaves free is table colour.
    if (c != 0) BoxClear(area, x + d, 0, c, CH, Options.MainTableColor);
    // 9. Empty spread follow the last card: one card width right of it is repainted.
    if (n == last && last != Game.PlayerHandCount) BoxClear(area, x + CW, 0, CW, CH, Options.MainTableColor);
  });
}

// The counterpart of PutImagePlayer for the opponent, without dragging or freezing. The face shows
// for kSrcCopy alone, and just there is a selected card inverted; any other drawing mode shows the
// back, so a selection stays unseen on a hidden hand.
void PutImageOpponent(int n, int width, std::int32_t mode) {
  TrapVoid(Loc("Carddisp:PutImageOpponent", n, width, mode), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f || n < 1 || n > kHandSlots) return;
    const CardCode card = Game.OpponentHand[n];
    if (mode != kEmptyStrip && card == kEmptySlot) return;
    SetImageCoords(card);
    int last = 0;
    for (int k = Game.OpponentHandCount; k >= 1; --k) {
      if (Game.OpponentHand[k] != kEmptySlot) {
        last = k;
        break;
      }
    }
    const int step = Layout.OpponentCardStep, CW = Layout.CardWidth, CH = Layout.CardHeight;
    int w = width;
    // The last card gets the rest of the spread, which is cut back to one card's width below. The
    // surplus is not cleared here.
    if (n >= last) w = Layout.OpponentSpreadWidth - step * (n - 1);
    if (mode != kEmptyStrip && TrueCornersInUse())
      w = CW;
    else if (mode == kEmptyStrip)
      w = 0;
    else if (w > CW)
      w = CW;
    const int x = step * (n - 1) + Layout.OpponentSpreadLeft;
    // Mode 2 draws and clears nothing: the whole area was emptied before the hand is drawn.
    if (w == 0) return;
    platform::PictureBox* area = f->OpponentArea;
    if (mode == kSrcCopy)
      CrdBlt(area, x, 0, w, CH, Layout.ImageX, Layout.ImageY, Game.OpponentSelected[n] ? kNotSrcCopy : kSrcCopy);
    else
      CrdBlt(area, x, 0, w, CH, BackCellX(), BackCellY(), kSrcCopy);
    const int reach = Layout.OpponentSlices * step;
    // Wipes to the right of a whole card, over places where later slots may lie, so these are
    // drawn after it.
    if (CW < reach && w == CW) BoxClear(area, x + CW, 0, reach - CW, CH, Options.MainTableColor);
  });
}

// Wipes a strip of the player's area over its full height, not just the card height. update()
// queues the repaint, so the wipe is not on the screen at once.
void BlankPlayer(int x, int w) {
  TrapVoid(Loc("Carddisp:BlankPlayer", x, w), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f) return;
    platform::PictureBox* area = f->PlayerArea;
    if (Options.TableEffect) {
      DrawBackground(area, x, 0, w, area->height(), f->Icons->picBackground);
    } else {
      QPainter p(&area->Surface());
      p.fillRect(x, 0, w, area->height(), TheShellView().ToQColor(Options.MainTableColor));
    }
    area->update();
  });
}

// Clears a rectangle to whatever lies under the cards there. The hand areas and the stock box
// share one background picture, the Table and the pile another, and the peg board has its own. The
// colour passed counts just where no picture is switched on for that area.
void BoxClear(platform::PictureBox* dest, int x, int y, int w, int h, std::int32_t colour) {
  TrapVoid(Loc("Carddisp:BoxClear", dest ? dest->objectName() : QString(), x, y, w, h, colour), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f || !dest) return;
    if (Options.TableEffect && (dest == f->PlayerArea || dest == f->OpponentArea || dest == f->DeckBox)) {
      DrawBackground(dest, x, y, w, h, f->Icons->picBackground);
    } else if (Options.MatEffect && (dest == f->DiscardArea || dest == f->Table)) {
      DrawBackground(dest, x, y, w, h, f->Icons->picTableCloth);
    } else if (Options.PegBoardEffect && dest == f->Pegboard) {
      DrawBackground(dest, x, y, w, h, f->Icons->picpegback);
    } else {
      QPainter p(&dest->Surface());
      p.fillRect(x, y, w, h, TheShellView().ToQColor(colour));
    }
    dest->update();
  });
}

// Does nothing while Layout.HoldDisplay is set, unlike BlankPlayer and BoxClear, which do not look
// at it.
void ClearPlayer(bool refresh) {
  TrapVoid(Loc("Carddisp:ClearPlayer", refresh), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (Layout.HoldDisplay || !f) return;
    platform::PictureBox* area = f->PlayerArea;
    if (Options.TableEffect)
      DrawBackground(area, 0, 0, area->width(), area->height(), f->Icons->picBackground);
    else
      area->Cls();
    if (refresh) area->Refresh();
  });
}

void ClearOpponent() {
  TrapVoid(Loc("Carddisp:ClearOpponent"), [] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (Layout.HoldDisplay || !f) return;
    platform::PictureBox* area = f->OpponentArea;
    if (Options.TableEffect)
      DrawBackground(area, 0, 0, area->width(), area->height(), f->Icons->picBackground);
    else
      area->Cls();
  });
}

void PlayerRefresh() { RefreshPlayer(); }

void RefreshPlayer() {
  if (TableSurfaces* f = TheShellView().Surfaces()) f->PlayerArea->Refresh();
}

void RefreshOpponent() {
  if (TableSurfaces* f = TheShellView().Surfaces()) f->OpponentArea->Refresh();
}

// Ends the split of the player's hand once one side of it has run out of cards. With a split at 3,
// slots 1 to 3 empty and a card in 4, the left count is 0 and the hand is joined again.
void CheckPlayerSplit() {
  TrapVoid(Loc("Carddisp:CheckPlayerSplit"), [] {
    const int split = Game.PlayerHandSplit;
    // -999 stands for a hand that is not split.
    if (split == -999) return;
    if (split < 1 || split > kHandSlots) throw ProgramError(9, "Subscript out of range");
    int before = 0, after = 0;
    // Both counts include the split slot itself, so a card lying there keeps the split.
    for (int k = 1; k <= split; ++k) before += Game.PlayerHand[k] != kEmptySlot;
    for (int k = split; k <= Game.PlayerHandCount && k <= kHandSlots; ++k) after += Game.PlayerHand[k] != kEmptySlot;
    if (before != 0 && after != 0) return;
    // The split goes first, then the order, then the spread, which is laid out for the hand the
    // two steps before it leave.
    UnsplitPlayerHand();
    SortPlayer(kSortKeepOrder);
    AdjustPlayerDisplay();
  });
}

// The highest slot of the opponent's hand that holds a card, or 0 when none does.
int LastOpponentLive() {
  return Trap<int>(Loc("Carddisp:LastOpponentLive"), 0, [] {
    for (int k = Game.OpponentHandCount; k >= 1; --k)
      if (Game.OpponentHand[k] != kEmptySlot) return k;
    return 0;
  });
}

// The top of a side's row in the pile. In an area 200 high with cards of 96, the common pile puts
// side 1 at 28 and the other at 76, overlapping by half a card. Sorted by owner they stand at 3
// and 101, clear of each other by 2 pixels.
double GetDiscardY(int side) {
  return Trap<double>(Loc("Carddisp:GetDiscardY", side), 0.0, [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f) return 0.0;
    const double H = f->DiscardArea->height(), CH = Layout.CardHeight;
    if (!Game.PileByOwner) return side == 1 ? H / 2 - 3 * CH / 4 : H / 2 - CH / 4;
    return side == 1 ? H / 2 - CH - 1 : H / 2 + 1;
  });
}

int GetDiscardX(int n) {
  return Trap<int>(Loc("Carddisp:GetDiscardX", n), 0, [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f) return 0;
    const int margin = PileMargin(f);
    const double quarter = Layout.CardPitch / 4.0;
    if (!Game.PileByOwner) {
      // Card 5 at a quarter pitch of 18 and a margin of 60 lies at 4 * 18 + 60 = 132. Under
      // showFirst the row moves left by one and a quarter card widths, to 43 for a width of 71.
      int x = Round((n - 1) * quarter + margin);
      if (RulesInForce().showFirst) x = Round(x - 5.0 * Layout.CardWidth / 4.0);
      return x;
    }
    // Two rows, one per side: the card's place counts the cards of its side before it.
    if (n < 1 || n > kPileSlots) throw ProgramError(9, "Subscript out of range");
    // Odd and even card values tell the two sides apart, so cards of equal parity share a row.
    const bool odd = Game.PlayedPile[n] % 2 != 0;
    int k = 0;
    for (int i = 1; i < n; ++i) k += (Game.PlayedPile[i] % 2 != 0) == odd;
    return Round((k - 1) * quarter + margin);
  });
}

// Draws pile card n in the row of the given side. Cards before Game.CountStart belong to a count
// already finished: with a start of 5, cards 1 to 4 show their backs or a grey tint and their
// claim marks are passed over, while from 5 on a marked card is inverted.
void PutImageDiscard(int side, int n) {
  TrapVoid(Loc("Carddisp:PutImageDiscard", side, n), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f) return;
    if (n < 1 || n > kPileSlots) throw ProgramError(9, "Subscript out of range");
    const int y = Round(GetDiscardY(side));
    const int x = GetDiscardX(n);
    platform::PictureBox* pile = f->DiscardArea;
    // A hidden pile is cleared before it is shown, so that no cards from earlier drawing come up
    // with it.
    if (pile->isHidden()) {
      ClearDiscard(false);
      pile->show();
    }
    SetImageCoords(Game.PlayedPile[n]);
    // Only pile positions 1..11 carry claim marks; no round lays more cards.
    const bool marked = n <= 11 && Scoring.DiscardHilites[n];
    if (n >= Game.CountStart && marked) {
      CrdBlt(pile, x, y, Layout.CardWidth, Layout.CardHeight, Layout.ImageX, Layout.ImageY, kNotSrcCopy);
    } else if (n < Game.CountStart) {
      if (Options.HideDeadCards)
        CrdBlt(pile, x, y, Layout.CardWidth, Layout.CardHeight, BackCellX(), BackCellY(), kSrcCopy);
      else
        TintedBlt(pile, x, y, Layout.ImageX, Layout.ImageY, kEarlierCountTint);
    } else {
      CrdBlt(pile, x, y, Layout.CardWidth, Layout.CardHeight, Layout.ImageX, Layout.ImageY, kSrcCopy);
    }
  });
}

// Draws the pile's top card, so the card must already be in the pile and counted in
// Game.PlayedCount.
void AddToDiscardDisplay(int side) {
  TrapVoid(Loc("Carddisp:AddToDiscardDisplay", side), [&] {
    PutImageDiscard(side, Game.PlayedCount);
    if (TableSurfaces* f = TheShellView().Surfaces()) f->DiscardArea->Refresh();
  });
}

// Draws a crib card straight on the Table. A dx of 0 means the first card of that side and any
// other value the second, which picks the claim mark: 1 and 2 for side 1, 3 and 4 for the other. A
// mark has no effect on a card lying face down.
void PutImageTable(int side, double dx, int card, bool faceUp) {
  TrapVoid(Loc("Carddisp:PutImageTable", side, dx, card, faceUp), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f) return;
    int x, y;
    bool marked;
    if (side == 1) {
      y = Layout.OpponentCribY;
      x = Round(dx + Layout.OpponentCribX);
      marked = dx == 0 ? Scoring.CribHilites[1] : Scoring.CribHilites[2];
    } else {
      y = Layout.PlayerCribY;
      x = Round(dx + Layout.PlayerCribX);
      marked = dx == 0 ? Scoring.CribHilites[3] : Scoring.CribHilites[4];
    }
    SetImageCoords(short(card));
    const int CW = Layout.CardWidth, CH = Layout.CardHeight;
    if (!faceUp)
      CrdBlt(f->Table, x, y, CW, CH, BackCellX(), BackCellY(), kSrcCopy);
    else
      CrdBlt(f->Table, x, y, CW, CH, Layout.ImageX, Layout.ImageY, marked ? kNotSrcCopy : kSrcCopy);
  });
}

void ClearCrib(int side) {
  TrapVoid(Loc("Carddisp:ClearCrib", side), [&] {
    // Done ahead of the early return, so the flag is right even while drawing is held.
    Layout.PackAtCrib = false;  // the crib leaves the table
    TableSurfaces* f = TheShellView().Surfaces();
    if (Layout.HoldDisplay || !f) return;
    auto wipe = [&](int x, int y, int width) { WipeTable(x, y, width, Layout.CardHeight); };
    // Side 1 wipes the opponent's place, 2 the player's and 3 both. A width of 0 means that no
    // place is laid out, and it is passed over.
    if (Layout.OpponentCribWidth > 0 && (side == 1 || side == 3))
      wipe(Layout.OpponentCribX, Layout.OpponentCribY, Layout.OpponentCribWidth);
    if (Layout.PlayerCribWidth > 0 && side >= 2) wipe(Layout.PlayerCribX, Layout.PlayerCribY, Layout.PlayerCribWidth);
    f->Table->Refresh();
  });
}

// Paints a card back on the starter's box; no card value is looked at here.
void PutImageTrump() {
  TrapVoid(Loc("Carddisp:PutImageTrump"), [] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f) return;
    CrdBlt(f->Upcard, 0, 0, Layout.CardWidth, Layout.CardHeight, BackCellX(), BackCellY(), kSrcCopy);
    f->Upcard->Refresh();
  });
}

void ClearPlayerHilites() {
  TrapVoid(Loc("Carddisp:ClearPlayerHilites"), [] {
    ClearPlayerSelection();
    if (Scoring.TutorialMode || Scoring.AutoPlayActive) return;
    // Raised just for this one button and dropped again, so later drawing of the row is not forced
    // by it.
    Layout.ButtonRowRedraw = true;
    DrawButtonUp(kBarUndoButton);
    Layout.ButtonRowRedraw = false;
    if (TableSurfaces* f = TheShellView().Surfaces()) f->picStatusBar->Refresh();
  });
}

void ClearOpponentHilites() {
  TrapVoid(Loc("Carddisp:ClearOpponentHilites"), [] {
    // The selection goes before the redraw, since PutImageOpponent inverts a face-up card that is
    // still selected.
    ClearOpponentSelection();
    ShowOpponent(false);
  });
}

void ClearDiscardHilites() {
  TrapVoid(Loc("Carddisp:ClearDiscardHilites"), [] {
    // The marks go first because PutImageDiscard inverts cards by them.
    ClearPileHilites();
    ShowDiscard();
  });
}

// The start of a round's table: without an automatic start the deal waits
// for the player to press the start button. The wait is no loop of its own:
// the button is put up and the rules hold the deal until the press, while
// the program rests at its main event loop.
bool HoldDealAtStartButton() {
  // A wait already under way also answers false, so a second call puts up no second button.
  if (Layout.NewGameStartWait || Game.RestartInProgress || Options.AutoStart || Scoring.AutoPlayActive ||
      Online.OnlineGame)
    return false;
  ClearStatusBar();
  // Set before the button is put up, and taken back below if the status bar does not come to offer
  // it.
  Layout.NewGameStartWait = true;
  ShowStartButton(true);
  // Without a window there is no button to press: the deal goes on.
  if (Layout.AwaitingStart) return true;
  Layout.NewGameStartWait = false;
  return false;
}

// The pile's area fitted to the table and cleared for a new round.
void PrepareTableForRound() {
  // The discard pile sits right of the pack.
  if (TableSurfaces* f = TheShellView().Surfaces()) {
    // For a card 71 wide this is 71 * 1.4 + 2, rounded to 101. On a Table 500 wide the pile then
    // gets 397 pixels, which leaves 2 free at the right edge.
    const int pileLeft = Round(Layout.CardWidth * 1.4 + 2);
    SetLeft(f->DiscardArea, pileLeft);
    SetWidth(f->DiscardArea, f->Table->width() - pileLeft - 2);
  }
  // Cleared after the fitting, so that the wipe covers the area at its new size.
  ClearDiscard(true);
  // The offset of the pile cards follows the card pitch.
  Layout.CardQuarterWidth = short(Round(Layout.CardPitch / 4.0));
}
