#include "table/display/claim_buttons.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "foundation/app/errors.h"
#include "foundation/settings/option_set.h"
#include "online/online_state.h"
#include "platform/desktop/palette16.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/game_state.h"
#include "rules/engine/rules.h"
#include "rules/scoring/pegboard.h"
#include "rules/scoring/scoring_state.h"
#include "table/display/backgrounds.h"
#include "table/display/display_state.h"
#include "table/display/icons_form.h"
#include "table/display/shell_view.h"
#include "table/display/status_bar.h"
#include "table/display/table_layout.h"
#include "table/display/table_services.h"

namespace {

constexpr std::int32_t kButtonFace = static_cast<std::int32_t>(0x8000000F);
constexpr std::int32_t kClaimGreen = 65280;

enum Claim { kMuggins = 0, kFifteen = 1, kPair = 2, kSeq = 3, kGo = 4, kFlush = 5, kFocus = 6 };

bool InPlay() { return Game.RoundPhase == kPhasePlay; }
bool InShow() { return Game.RoundPhase == kPhaseShow; }
bool BeforePlay() { return Game.RoundPhase <= kPhaseThrow; }

// The claims are pegged without a declaration. A muggins claim is made with
// the score buttons all the same: while one is open they are laid out.
bool AutomaticCount() {
  if (Scoring.ClaimingMuggins) return false;
  const bool peerPlaysForUs = Scoring.AutoPlayActive && Online.OnlineGame;
  if (InPlay() && !RulesInForce().scoring.playFlush) return Options.AutoPegPlay || peerPlaysForUs;
  return AutoPegging() || peerPlaysForUs;
}

// A claim button acts as automatic (hidden, disabled) while pegging is
// automatic and no muggins claim is open.
bool Automatic() { return AutoPegging() && !Scoring.ClaimingMuggins; }

int CardsInCount() { return Game.PlayedCount - Game.CountStart + 1; }

bool AnySelection() {
  return Scoring.DiscardHiliteCount != 0 || Scoring.CribHiliteCount != 0 || Game.PlayerSelectedCount != 0 ||
         Scoring.StarterHilited;
}

// The row's sizes for small and regular cards: the buttons grow with the
// cards, as the table's fonts do, and the row is their height and its
// sunken border high.
constexpr int kRowButtonWidth = 58;
constexpr int kRowButtonHeight = 22;
constexpr int kRowFrame = 5;
constexpr double kButtonPoints = 8.25;
// The row stands this far above the Table's foot, and the pack of the show
// as far above the row.
constexpr int kRowFoot = 2;
// A muggins button narrower than this is captioned "Mug.".
constexpr int kMugginsFullWidth = 55;
// How much darker than a panel's face the style draws a button's outline.
constexpr int kOutlineShade = 140;

int Scaled(int size) { return int(std::lround(size * CardClassScale())); }
int RowBoxHeight() { return Scaled(kRowButtonHeight) + kRowFrame; }

// The row under the pile: it takes its place at the Table's foot only when
// the Table is high enough for it below the pile, which two rows of cards
// may fill to its bottom edge.
bool RowClearsPile(const QWidget* table) {
  const QRect pile = PileRect(table->width(), table->height());
  return pile.y() + pile.height() < table->height() - RowBoxHeight() - kRowFoot;
}

// The row layout's box has a border: its buttons are placed inside it.
int BoxBorder() { return ClaimButtonsInColumn() ? 0 : 1; }

void PlaceButton(TableSurfaces* f, int index, int left, int top) {
  const int b = BoxBorder();
  f->cmdScore[index]->move(left < 0 ? left : left + b, top + b);
}

void PaintButton(QPushButton* button, std::int32_t colour) {
  QPalette palette = button->palette();
  const QColor face = TheShellView().ToQColor(colour);
  palette.setColor(QPalette::Button, face);
  // The desktop's light grey for a disabled caption cannot be read on a
  // coloured button: a dark shade of the button's own colour can, and
  // still looks unavailable.
  palette.setColor(QPalette::Disabled, QPalette::ButtonText,
                   colour == kButtonFace ? QApplication::palette(button).color(QPalette::Disabled, QPalette::ButtonText)
                                         : face.darker(260));
  button->setPalette(palette);
  button->setProperty("BackColor", colour);
}

// The right-column box: its size from the scoresheet's column.
void RightColumnBox(TableSurfaces* f, int& boxWidth, int& boxHeight) {
  const platform::PictureBox* sheet = f->picScoresheet;
  const platform::PictureBox* table = f->Table;
  boxHeight = f->picStatusBar->y() - sheet->y() - (2 * (table->y() - sheet->y()) + table->height()) - 2;
  boxWidth = sheet->width();
}

// A caption keeps this many pixels clear of either side of its button, for
// the button's frame and the style's margins.
constexpr int kCaptionSide = 4;
// Below this size a caption is not made smaller to fit.
constexpr double kSmallestCaptionPoints = 6.0;

// Makes the font smaller, as far as needed, for the widest captions that a
// claim button W pixels wide shows (the short muggins caption goes with the
// narrow button, as ApplyClaimRules chooses it).
void FitCaptionFont(QFont& font, int W) {
  const QStringList widest{W >= kMugginsFullWidth ? "\"Muggins\"" : "\"Mug.\"", "25/31", "15/25", "Flush", "Done"};
  auto fits = [&] {
    const QFontMetrics metrics(font);
    for (const QString& caption : widest)
      if (metrics.horizontalAdvance(caption) > W - 2 * kCaptionSide) return false;
    return true;
  };
  while (!fits() && font.pointSizeF() > kSmallestCaptionPoints)
    font.setPointSizeF(std::max(kSmallestCaptionPoints, font.pointSizeF() - 0.25));
}

// The grid's buttons as they stand in the box of the scoresheet's column,
// W x H each, are stretched to the box's edges: the last column and the last
// row take the pixels that the division into equal buttons leaves over, and a
// button alone in its row (Go under the others) spans it.
void FitGridToBox(TableSurfaces* f, int boxWidth, int boxHeight, int W, int H) {
  for (int k = kMuggins; k <= kFlush; ++k) {
    QPushButton* button = f->cmdScore[k];
    if (button->x() < 0) continue;
    bool alone = true;
    for (int other = kMuggins; other <= kFlush; ++other)
      if (other != k && f->cmdScore[other]->x() >= 0 && f->cmdScore[other]->y() == button->y()) alone = false;
    const int left = alone ? 0 : button->x();
    const int right = alone || left + 2 * W > boxWidth ? boxWidth : left + W;
    const int bottom = button->y() + 2 * H > boxHeight ? boxHeight : button->y() + H;
    button->setGeometry(left, button->y(), right - left, bottom - button->y());
  }
}

}  // namespace

int ClaimButtonCount() {
  if (BeforePlay()) return 0;
  int count;
  if (AutomaticCount())
    count = 1;
  else if (InPlay())
    count = RulesInForce().scoring.playFlush ? 5 : 4;
  else
    count = 5;
  if ((InPlay() && RulesInForce().playMuggins) || (InShow() && RulesInForce().showMuggins)) ++count;
  return count;
}

bool ClaimButtonsDue() { return !Options.NoScoreBar && ((InPlay() && Game.PlayedCount > 0) || InShow()); }

bool ClaimButtonsInColumn() {
  if (Options.RightScoreBar) return true;
  TableSurfaces* f = TheShellView().Surfaces();
  return f && !RowClearsPile(f->Table);
}

int ShowPackTop() {
  TableSurfaces* f = TheShellView().Surfaces();
  if (!f) return 0;
  const int foot = f->Table->y() + f->Table->height();
  if (Options.NoScoreBar || ClaimButtonsInColumn()) return foot - Layout.CardHeight - 6;
  return foot - kRowFoot - RowBoxHeight() - kRowFoot - Layout.CardHeight;
}

void KeyboardOffTheClaims() {
  if (TableSurfaces* f = TheShellView().Surfaces(); f && f->cmdScore[kFocus])
    f->cmdScore[kFocus]->setFocus(Qt::OtherFocusReason);
}

void SetScoreButtons(bool force) {
  TrapVoid(Loc("Layout:SetScoreButtons", force), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f) return;
    platform::PictureBox* box = f->picScoreButts;
    platform::PictureBox* table = f->Table;
    const bool right = ClaimButtonsInColumn();
    const bool automatic = AutomaticCount();
    // 1. Out of sight until it is known to hold a button: below the whole
    //    window (the table's height leaves out the tutorial's panel).
    SetTop(box, f->Window->height() + 10);
    table->Refresh();
    // The size of the box and of its buttons, beside the table or under it.
    int boxWidth = box->width(), boxHeight = RowBoxHeight(), W = Scaled(kRowButtonWidth), H = Scaled(kRowButtonHeight);
    QFont font = f->cmdScore[kMuggins]->font();
    font.setPointSizeF(kButtonPoints * CardClassScale());
    if (right) {
      RightColumnBox(f, boxWidth, boxHeight);
      // The grid fills the box and stops at its edges (FitGridToBox), where
      // a button cut short would lose its outline and its caption's ends.
      if (automatic) {
        // Muggins and Go span the column, so that both can be reached.
        W = boxWidth;
        H = boxHeight / 2;
      } else {
        W = boxWidth / 2;
        H = (InShow() || (InPlay() && (RulesInForce().playMuggins || RulesInForce().scoring.playFlush)))
                ? boxHeight / 3
                : boxHeight / 2;
      }
      // The grid's width is the scoresheet's, not the cards': its captions
      // take the cards' size only as far as they fit their buttons.
      if (!automatic) FitCaptionFont(font, W);
    }
    for (int k = kMuggins; k <= kFocus; ++k) f->cmdScore[k]->setFont(font);
    // Every claim button takes the same size.
    for (int k = kMuggins; k <= kFlush; ++k) {
      f->cmdScore[k]->resize(W, H);
      if (!right) f->cmdScore[k]->move(f->cmdScore[k]->x(), 1 + BoxBorder());
    }
    // The focus button stands right of the claim buttons shown.
    const int count = ClaimButtonCount();
    f->cmdScore[kFocus]->move(count * W + 10 + BoxBorder(), f->cmdScore[kFocus]->y());
    // 5. The buttons move only when their number or the phase changed.
    const bool withMuggins = (InPlay() && RulesInForce().playMuggins) || (InShow() && RulesInForce().showMuggins);
    if (count != Layout.LastClaimButtonCount || force || Game.RoundPhase != Layout.LastClaimButtonPhase) {
      box->Refresh();
      for (int k = kMuggins; k <= kFlush; ++k) f->cmdScore[k]->move(-100, f->cmdScore[k]->y());
      Layout.LastClaimButtonCount = short(count);
      Layout.LastClaimButtonPhase = Game.RoundPhase;
      const bool claims = (InPlay() || InShow()) && !AutomaticCount();
      if (!right) {
        int x = 1;
        if (withMuggins) {
          PlaceButton(f, kMuggins, 1, 1);
          x = W + 1;
        }
        if (claims) {
          PlaceButton(f, kFifteen, x, 1);
          PlaceButton(f, kPair, x + W, 1);
          PlaceButton(f, kSeq, x + 2 * W, 1);
          if (InShow() || (InPlay() && RulesInForce().scoring.playFlush)) {
            PlaceButton(f, kFlush, x + 3 * W, 1);
            x += 4 * W;
          } else {
            x += 3 * W;
          }
        }
        PlaceButton(f, kGo, x, 1);
      } else if (!claims) {
        if (withMuggins && count > 0) {
          PlaceButton(f, kMuggins, 0, 0);
          PlaceButton(f, kGo, 0, H);
        } else {
          PlaceButton(f, kGo, 0, 0);
        }
      } else if (count == 4) {
        PlaceButton(f, kFifteen, 0, 0);
        PlaceButton(f, kPair, W, 0);
        PlaceButton(f, kSeq, 0, H);
        PlaceButton(f, kGo, W, H);
      } else if (count == 5 && !withMuggins) {
        PlaceButton(f, kFifteen, 0, 0);
        PlaceButton(f, kPair, W, 0);
        PlaceButton(f, kSeq, 0, H);
        PlaceButton(f, kGo, 0, 2 * H);
        PlaceButton(f, kFlush, W, H);
      } else if (count == 5) {
        PlaceButton(f, kMuggins, 0, 0);
        PlaceButton(f, kFifteen, W, 0);
        PlaceButton(f, kPair, 0, H);
        PlaceButton(f, kSeq, W, H);
        PlaceButton(f, kGo, 0, 2 * H);
      } else {
        PlaceButton(f, kMuggins, 0, 0);
        PlaceButton(f, kFifteen, W, 0);
        PlaceButton(f, kPair, 0, H);
        PlaceButton(f, kSeq, W, H);
        PlaceButton(f, kGo, W, 2 * H);
        PlaceButton(f, kFlush, 0, 2 * H);
      }
    }
    if (right) FitGridToBox(f, boxWidth, boxHeight, W, H);
    // 6. The box's place.
    int left, top;
    if (right) {
      left = f->picScoresheet->x();
      top = f->picStatusBar->y() - boxHeight;
    } else {
      boxWidth = count * W + 4;
      int x = (table->width() - boxWidth) / 2;
      if (x < Layout.OpponentCribX + Layout.OpponentCribWidth) x = Layout.OpponentCribX + Layout.OpponentCribWidth + 2;
      left = table->x() + x;
      top = table->y() + table->height() - boxHeight - kRowFoot;
    }
    box->resize(std::max(0, boxWidth), std::max(0, boxHeight));
    box->setProperty("Bordered", !right);
    box->Cls();
    // 7. Shown only when it can hold one button. While the computer plays
    //    the player's side here (the tutorial, AutoPlay) and pegs every
    //    claim, the box would hold only the go button, which nothing there
    //    presses or brings up to date: it stays out of sight.
    if (boxWidth < W) return;
    if (automatic && Scoring.AutoPlayActive && !Online.OnlineGame) return;
    box->move(left, top);
    if (right) {
      DrawBackground(box, 0, 0, box->width(), box->height(), f->Icons->picBackground);
      // Under the grid the shade of the buttons' outlines (the style draws
      // them a shade darker than a panel's face), which fills their rounded
      // corners where four of them meet, so that the lines between them run
      // on unbroken instead of over specks of the background.
      QPainter p(&box->Surface());
      const QColor outline = f->cmdScore[kGo]->palette().color(QPalette::Window).darker(kOutlineShade);
      for (int k = kMuggins; k <= kFlush; ++k)
        if (f->cmdScore[k]->x() >= 0) p.fillRect(f->cmdScore[k]->geometry(), outline);
    } else {
      // A sunken single border round the row, and within it the face of a
      // panel of buttons, which shows at the buttons' rounded corners.
      QPainter p(&box->Surface());
      const int w = box->width() - 1, h = box->height() - 1;
      p.fillRect(QRect(2, 2, w - 3, h - 3), f->cmdScore[kGo]->palette().color(QPalette::Window));
      p.setPen(platform::Colour(platform::Colour16::Grey));
      p.drawLine(0, 0, w, 0);
      p.drawLine(0, 0, 0, h);
      p.setPen(Qt::white);
      p.drawLine(w, 0, w, h);
      p.drawLine(0, h, w, h);
      p.setPen(QColor(64, 64, 64));
      p.drawLine(1, 1, w - 1, 1);
      p.drawLine(1, 1, 1, h - 1);
      p.setPen(QColor(223, 223, 223));
      p.drawLine(w - 1, 1, w - 1, h - 1);
      p.drawLine(1, h - 1, w - 1, h - 1);
    }
    box->Refresh();
    RefreshPegButtons();
    if (right)
      f->Client->Refresh();
    else
      table->Refresh();
  });
}

void SetcmdScoreEnabled(int index, bool enabled) {
  TrapVoid(Loc("Layout:SetcmdScoreEnabled", index, enabled), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f || index < 0 || index > kFlush) return;
    QPushButton* button = f->cmdScore[index];
    if (Game.ScoreButtonsLocked == 0)
      button->setEnabled(enabled);
    else
      button->setProperty("Tag", enabled ? "True" : "False");
  });
}

void RefreshPegButtons() {
  TrapVoid(Loc("Layout:RefreshPegButtons"), [] {
    if (Scoring.TutorialMode || Scoring.AutoPlayActive) return;
    // A muggins claim opened or closed while the claims are pegged for the
    // player changes which buttons the box holds: it is laid out again.
    static bool layingOut = false;
    TableSurfaces* surfaces = TheShellView().Surfaces();
    if (!layingOut && surfaces && !surfaces->picScoreButts->isHidden() &&
        ClaimButtonCount() != Layout.LastClaimButtonCount) {
      layingOut = true;
      SetScoreButtons(false);
      layingOut = false;
    }
    Layout.ForceButtonRedraw = true;
    Layout.ButtonRowRedraw = true;
    for (int n : {3, 4, 5}) DrawButtonUp(n);
    if (InShow() || (InPlay() && RulesInForce().scoring.playFlush)) {
      // The flush button is brought up to date through element 5 as well.
      Layout.PairButtonAsFlush = true;
      DrawButtonUp(kBarPairButton);
      Layout.PairButtonAsFlush = false;
    }
    DrawButtonUp(kBarRunButton);
    DrawButtonUp(kBarGoButton);
    Layout.ButtonRowRedraw = false;
    Layout.ForceButtonRedraw = false;
    if (TableSurfaces* f = TheShellView().Surfaces()) f->picStatusBar->Refresh();
  });
}

void ApplyClaimRules(int element) {
  TrapVoid(Loc("Layout:ApplyClaimRules", element), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f || (Scoring.AutoPlayActive && !Online.OnlineGame)) return;
    const int count = DiscardPoints();
    const bool automatic = Automatic();
    switch (element) {
      case 3: {
        QPushButton* button = f->cmdScore[kMuggins];
        const QString label = button->width() >= kMugginsFullWidth ? "Muggins" : "Mug.";
        const QString quoted = "\"" + label + "\"";
        // A claim open in the show is the show's rule's: it can be ended there.
        const bool ruleOn = RulesInForce().playMuggins || (InShow() && RulesInForce().showMuggins);
        const bool callable =
            ruleOn && !Scoring.MugsButtonUndo &&
            ((Scoring.ClaimingMuggins && (InPlay() || InShow())) ||
             (InPlay() && (CardsInCount() >= 2 || (Game.PlayedCount == Game.CountStart - 1 && Game.CountStart > 1))));
        const bool ownCardLast = InPlay() && Game.PlayedCount >= 1 && Game.PlayedCount <= kPileSlots &&
                                 Game.PlayedPile[Game.PlayedCount] % 2 == 0;
        QString caption = quoted;
        std::int32_t colour = kButtonFace;
        bool enabled = false;
        if (AnySelection() && Scoring.ClaimingMuggins) {
          // The open claim can be withdrawn with its marks at any moment.
          caption = label, colour = kClaimGreen, enabled = callable;
        } else if (AnySelection()) {
        } else if (callable && Scoring.ClaimingMuggins) {
          caption = label, colour = kClaimGreen, enabled = true;
        } else if (callable && ownCardLast) {
        } else if (callable) {
          enabled = true;
        }
        button->setText(caption);
        PaintButton(button, colour);
        SetcmdScoreEnabled(kMuggins, enabled);
        return;
      }
      case 4: {
        QPushButton* button = f->cmdScore[kFifteen];
        QString caption;
        if (!InPlay() || count < 15 || (Scoring.ClaimingMuggins && count == 15))
          caption = RulesInForce().scoring.twentyFive ? "15/25" : "15";
        else if (count < 21 && RulesInForce().scoring.twentyFive)
          caption = "25";
        else if (count < 25 && RulesInForce().scoring.twentyFive)
          caption = "25/31";
        else
          caption = "31";
        button->setText(automatic ? "AutoPeg" : caption);
        button->setVisible(!automatic);
        bool enabled = true;
        std::int32_t colour = kButtonFace;
        if (BeforePlay() || (InPlay() && CardsInCount() < 1) || automatic)
          enabled = false;
        else if (Scoring.PegTotalSet)
          colour = kClaimGreen;
        PaintButton(button, colour);
        SetcmdScoreEnabled(kFifteen, enabled);
        return;
      }
      case 5: {
        const bool flush = Scoring.PairButtonType == 10 || Layout.PairButtonAsFlush;
        const int index = flush ? kFlush : kPair;
        QPushButton* button = f->cmdScore[index];
        button->setText(automatic ? "AutoPeg" : flush ? "Flush" : "Pair");
        button->setVisible(!automatic);
        bool enabled = true;
        std::int32_t colour = kButtonFace;
        if (BeforePlay() || (flush && InPlay() && CardsInCount() <= 1) || (!flush && InPlay() && CardsInCount() < 1) ||
            automatic)
          enabled = false;
        else if (Scoring.PegPairSet)
          colour = kClaimGreen;
        PaintButton(button, colour);
        SetcmdScoreEnabled(index, enabled);
        return;
      }
      case 6: {
        QPushButton* button = f->cmdScore[kSeq];
        button->setText(automatic ? "AutoPeg" : "Seq.");
        button->setVisible(!automatic);
        bool enabled = true;
        std::int32_t colour = kButtonFace;
        if (BeforePlay() || automatic)
          enabled = false;
        else if (Scoring.PegSeqSet)
          colour = kClaimGreen;
        else if (InPlay() && CardsInCount() <= 1)
          enabled = false;
        PaintButton(button, colour);
        SetcmdScoreEnabled(kSeq, enabled);
        return;
      }
      case 7: {
        QPushButton* button = f->cmdScore[kGo];
        if (InShow())
          button->setText("Done");
        else if ((Game.PlayerLiveCards > 0 && !Game.OpponentSaidGo) || Game.CountRestarting)
          button->setText("\"Go\"");
        else
          button->setText("Pass");
        const bool disabled = Scoring.ClaimingMuggins || BeforePlay() || (InPlay() && CardsInCount() < 1) ||
                              Scoring.PegTotalSet || Scoring.PegPairSet || Scoring.PegSeqSet;
        SetcmdScoreEnabled(kGo, !disabled);
        return;
      }
      default:
        return;
    }
  });
}
