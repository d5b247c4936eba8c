#include "table/display/status_bar.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTimer>
#include <algorithm>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/pointers.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/preferences_io.h"
#include "online/online_state.h"
#include "platform/desktop/palette16.h"
#include "platform/desktop/picture_box.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/rules.h"
#include "rules/scoring/pegboard.h"
#include "rules/scoring/scoring_state.h"
#include "table/audio/audio_state.h"
#include "table/cards/deck_moves.h"
#include "table/display/backgrounds.h"
#include "table/display/card_blit.h"
#include "table/display/claim_buttons.h"
#include "table/display/display_state.h"
#include "table/display/icons_form.h"
#include "table/display/shell_view.h"
#include "table/display/status_layout.h"
#include "table/display/table_cards.h"
#include "table/display/table_layout.h"
#include "table/scoresheet/banners.h"
#include "table/scoresheet/scoresheet.h"

namespace {

// Colours of the bar's panels.
const QColor kLightGreen = platform::Colour(platform::Colour16::LightGreen);
const QColor kLightCyan = platform::Colour(platform::Colour16::LightCyan);
const QColor kLightRed = platform::Colour(platform::Colour16::LightRed);
const QColor kYellow = platform::Colour(platform::Colour16::Yellow);
const QColor kDarkGreen = platform::Colour(platform::Colour16::DarkGreen);
const QColor kGrey = platform::Colour(platform::Colour16::Grey);
const QColor kSpeechGreen(149, 255, 149);
const QColor kSpeechRed(255, 85, 85);

// Panel kinds.
constexpr int kRaisedButton = 0, kRaisedLabel = 1, kSunkenButton = 2, kSunkenField = 4, kSunkenLabel = 5,
              kScoreField = 6, kScoreFieldWide = 7, kSpeechRejected = 41;

// A start label's text keeps this far from the label's edges; to stand whole
// it is drawn smaller, down to this size, before it is cut.
constexpr double kLabelMargin = 3;
constexpr double kSmallestLabelPoints = 6;

platform::PictureBox* Bar() {
  TableSurfaces* f = TheShellView().Surfaces();
  return f ? f->picStatusBar : nullptr;
}

QColor DialogBack() { return TheShellView().ToQColor(Options.DialogBackColor); }

// The bar's font, bold for the start label only, and smaller for a start
// label whose text would not stand whole in it at the bar's size.
bool BarBold = false;
double LabelPoints = 0;
QFont BarFont() {
  QFont font = Bar()->font();
  font.setBold(BarBold);
  if (LabelPoints > 0) font.setPointSizeF(LabelPoints);
  return font;
}

double Width(const QString& text) { return QFontMetricsF(BarFont(), &Bar()->Surface()).horizontalAdvance(text); }
double TextHeight() { return QFontMetricsF(BarFont(), &Bar()->Surface()).height(); }

void Print(double x, double y, const QString& text, const QColor& colour) {
  QImage& image = Bar()->Surface();
  QPainter p(&image);
  p.setFont(BarFont());
  p.setPen(colour);
  p.drawText(QPointF(x, y + QFontMetricsF(BarFont(), &image).ascent()), text);
}

void FillBox(int x1, int y1, int x2, int y2, const QColor& colour) {
  QPainter p(&Bar()->Surface());
  p.fillRect(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2))), colour);
}

void Line(int x1, int y1, int x2, int y2, const QColor& colour) {
  QPainter p(&Bar()->Surface());
  p.setPen(QPen(colour, 0));
  p.drawLine(x1, y1, x2, y2);
}

// One side of a panel's frame, from (x1, y1) to (x2, y2) across or down the
// bar, one screen pixel thick. On a desktop scaled by 1.5 or 2 a pixel of the
// bar spans more than one of the screen's, and a panel's fill reaches the
// last of them: the right and bottom sides (far) are drawn on that last
// screen pixel, so that no fill shows beyond them; the left and top sides on
// the first.
void Side(int x1, int y1, int x2, int y2, bool far, const QColor& colour) {
  QImage& image = Bar()->Surface();
  const double pixel = 1 / image.devicePixelRatio();
  const double in = far ? 1 - pixel : 0;
  const int left = std::min(x1, x2), top = std::min(y1, y2);
  QPainter p(&image);
  if (x1 == x2)
    p.fillRect(QRectF(left + in, top, pixel, std::abs(y2 - y1) + 1), colour);
  else
    p.fillRect(QRectF(left, top + in, std::abs(x2 - x1) + 1, pixel), colour);
}

void Outline(int x1, int y1, int x2, int y2, const QColor& colour) {
  Side(x1, y1, x2, y1, false, colour);
  Side(x2, y1, x2, y2, true, colour);
  Side(x2, y2, x1, y2, true, colour);
  Side(x1, y2, x1, y1, false, colour);
}

void RefreshBar() {
  if (platform::PictureBox* bar = Bar()) bar->Refresh();
}

// A claim or a selection is under way when any card is marked.
bool AnySelection() {
  return Scoring.DiscardHiliteCount != 0 || Scoring.CribHiliteCount != 0 || Game.PlayerSelectedCount != 0 ||
         Scoring.StarterHilited;
}

// Turns are kept for undo while no automatic play runs, offline, unless the player switched it off.
bool SavingTurns() { return !Scoring.AutoPlayActive && !Online.OnlineGame && !Options.NoTurnSave; }

// The cards of the current count less one: below 0 before its first card,
// below 1 while it holds at most one card.
int CountCardsLessOne() { return Game.PlayedCount - Game.CountStart; }

void Button3Cell(int& column, int& row) {
  auto undoLook = [&] {
    if (!SavingTurns()) {
      column = 3, row = 0;
    } else if (Game.PreviousTurnSaved >= -98) {
      column = 0, row = 10;
    } else {
      column = 1, row = 10;
    }
  };
  if (!Options.NoScoreBar) {
    if (AnySelection())
      column = 0, row = 0;
    else
      undoLook();
    return;
  }
  if (AnySelection()) {
    if (Scoring.ClaimingMuggins)
      column = 0, row = 0;
    else
      undoLook();
    return;
  }
  const bool inPlay = Game.RoundPhase == kPhasePlay, inShow = Game.RoundPhase == kPhaseShow;
  // A claim open in the show under the show's rule is ended by this button
  // too: it shows the claim's face, as its tip and its press say.
  const bool ruleOn = RulesInForce().playMuggins || (inShow && RulesInForce().showMuggins && Scoring.ClaimingMuggins);
  const bool callable =
      ruleOn && !Scoring.MugsButtonUndo &&
      ((inPlay && (CountCardsLessOne() + 1 >= 2 || (Game.PlayedCount == Game.CountStart - 1 && Game.CountStart > 1) ||
                   Scoring.ClaimingMuggins)) ||
       (inShow && Scoring.ClaimingMuggins));
  if (!callable) {
    undoLook();
  } else if (Scoring.ClaimingMuggins) {
    column = 1, row = 9;
  } else if (inPlay && Game.PlayedCount >= 1 && Game.PlayedCount <= kPileSlots &&
             Game.PlayedPile[Game.PlayedCount] % 2 == 0) {
    column = 3, row = 0;
  } else {
    column = 0, row = 9;
  }
}

// The three looks of a score button: inactive, set and ready.
constexpr int kInactiveRow = 8, kSetRow = 6, kReadyRow = 7;

bool Automatic() { return AutoPegging() && !Scoring.ClaimingMuggins; }

// The span of the start labels over the button row.
void LabelSpan(int& left, int& right) {
  const int e = Layout.ButtonCount > 5 ? 9 : 5;
  left = Layout.ButtonRowLeft;
  right = Layout.ButtonRowLeft + (Layout.ButtonSize + 3) * Layout.ButtonCount - e;
}

void ScoreField(int element) {
  const bool opponent = element == 17;
  const bool detail = opponent ? Options.OpponentScoreDetail : Options.PlayerScoreDetail;
  const int left = opponent ? Layout.OpponentScoreFieldLeft : Layout.PlayerScoreFieldLeft;
  const QString text = ScoreFieldText(element);
  const int BS = Layout.ButtonSize;
  int r = Round(BS / 8.0);
  int kind = kScoreField;
  const SideCode starter = WhoStartsRound(Game.RoundNumber);
  const bool deals = opponent ? starter == kPlayerSide : starter == kOpponentSide;
  if (deals && RulesInForce().dealSize != 3 && !Layout.CountersBlank && !Game.NewGamePending) {
    r = Round(r * 1.7);
    kind = detail ? kScoreFieldWide : kScoreField;
  }
  if (Layout.CountersBlank)
    ShowPressLabel(kSunkenField, left, left + Layout.ScoreFieldWidth, 2, BS, DialogBack(), 1, "");
  else
    ShowPressLabel(kind, left, left + Layout.ScoreFieldWidth, 2, BS, DialogBack(), 1, text);
  // The dot in the side's peg colour; the dealer's is larger.
  QPainter p(&Bar()->Surface());
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(TheShellView().ToQColor(opponent ? Options.OpponentPegColor : Options.PlayerPegColor));
  p.drawEllipse(QPointF(left + 2 + r + 0.5, BS / 2.0 + 0.5), r, r);
}

}  // namespace

QString FitPanelText(const QString& text, int room, int dotMargin, double& cutWidth) {
  cutWidth = 0;
  QString fitted = text;
  if (fitted.isEmpty() || !Bar() || Width(fitted) < room - dotMargin) return fitted;
  if (Layout.SpeechWordsState != 0) {
    double w = 0;
    while (!fitted.isEmpty() && Width("..." + fitted) >= room) {
      w += Width(fitted.left(1));
      fitted.remove(0, 1);
    }
    cutWidth = w - Width("...");
    return "..." + fitted;
  }
  while (!fitted.isEmpty() && Width(fitted + "...") >= room) fitted.chop(1);
  return fitted + "...";
}

QString ScoreFieldText(int element) {
  const bool opponent = element == 17;
  const bool detail = opponent ? Options.OpponentScoreDetail : Options.PlayerScoreDetail;
  if (!detail) {
    const int total =
        opponent ? Game.OpponentRoundPoints + Game.OpponentScore : Game.PlayerRoundPoints + Game.PlayerScore;
    return " Total: " + QString::number(total);
  }
  if (Game.NewGamePending) return {};
  const QString recent = opponent ? Scoring.OpponentRecentScore : Scoring.PlayerRecentScore;
  return recent.isEmpty() ? QString(" ---") : recent;
}

bool GameButtonCell(int n, int& column, int& row) {
  column = 0, row = 0;
  const bool beforePlay = Game.RoundPhase <= kPhaseThrow;
  const bool inPlay = Game.RoundPhase == kPhasePlay;
  switch (n) {
    case 1:
      column = 2;
      return true;
    case 2:
      column = 1;
      return true;
    case 3:
      Button3Cell(column, row);
      return true;
    case 4: {
      const int count = DiscardPoints();
      const bool low = !inPlay || count < 15 || (count == 15 && Scoring.ClaimingMuggins);
      column = low ? 1 : 0;
      if (beforePlay || (inPlay && CountCardsLessOne() < 0) || Automatic())
        row = kInactiveRow;
      else
        row = Scoring.PegTotalSet ? kSetRow : kReadyRow;
      return true;
    }
    case 5: {
      column = 3;
      const bool flush = Scoring.PairButtonType == 10 || Layout.PairButtonAsFlush;
      if (beforePlay || (inPlay && flush && CountCardsLessOne() < 1) || (inPlay && !flush && CountCardsLessOne() < 0) ||
          Automatic())
        row = kInactiveRow;
      else
        row = Scoring.PegPairSet ? kSetRow : kReadyRow;
      return true;
    }
    case 6:
      column = 2;
      if (beforePlay || Automatic())
        row = kInactiveRow;
      else if (Scoring.PegSeqSet)
        row = kSetRow;
      else if (inPlay && CountCardsLessOne() < 1)
        row = kInactiveRow;
      else
        row = kReadyRow;
      return true;
    case 7:
      column = 4;
      if (Scoring.ClaimingMuggins || beforePlay || (inPlay && CountCardsLessOne() < 0) || Scoring.PegTotalSet ||
          Scoring.PegPairSet || Scoring.PegSeqSet)
        row = kInactiveRow;
      else
        row = kReadyRow;
      return true;
    default:
      return false;
  }
}

void ShowPressLabel(int kind, int left, int right, int top, int bottom, const QColor& colour, int style,
                    const QString& text) {
  const std::int32_t stored = TheShellView().FromQColor(colour);
  TrapVoid(Loc("Layout:ShowPressLabel", kind, left, right, top, bottom, stored, style, text), [&] {
    if (!Bar()) return;
    const int T = top + 1, B = bottom + 1;
    const int BS = Layout.ButtonSize;
    // 1. The room kept for the dot of a score field.
    int g = 0;
    if (kind == kScoreField || kind == kScoreFieldWide) {
      int r = Round(BS / 8.0);
      if (kind == kScoreFieldWide) r = Round(r * 1.7);
      g = 2 * r + 5;
    }
    // A start label is centred over the whole row ("Cut Again" over three
    // buttons): its text is made smaller until it stands whole inside the
    // label, clear of both edges.
    const double rowWidth = (BS + 3.0) * Layout.ButtonCount - 3;
    struct KeepLabelPoints {
      ~KeepLabelPoints() { LabelPoints = 0; }
    } keep;
    if ((kind == kRaisedLabel || kind == kSunkenLabel) && !text.trimmed().isEmpty()) {
      const double centre = left + (kind == kSunkenLabel ? 1 : 0) + rowWidth / 2;
      const double room = 2 * (std::min(centre - left, right - centre) - kLabelMargin);
      double points = BarFont().pointSizeF();
      while (Width(text.trimmed()) > room && points > kSmallestLabelPoints) {
        points = std::max(kSmallestLabelPoints, points - 0.25);
        LabelPoints = points;
      }
    }
    // 2. A text too wide is cut: at its start in the speech field (the newest
    //    words stay), else at its end.
    double h = 0;
    const QString fitted = FitPanelText(text, right - left, g, h);
    const double trimmedWidth = Width(fitted.trimmed());
    const double textY = T + std::trunc((B - T - TextHeight()) / 2.0);

    if (kind == kRaisedButton || kind == kRaisedLabel) {
      // 3. Raised: flat unless something on the bar is highlighted or offered.
      if (style == 1)
        FillBox(left, T, right, B, colour);
      else
        Outline(left, T, right, B, colour);
      if (Layout.HiliteButton != 0 || (Scoring.AutoPlayMode && Scoring.AutoPlayActive) || Layout.AwaitingStart ||
          Scoring.TutorialMode) {
        Outline(left, T, right, B, kGrey);
        Side(left, T, right, T, false, Qt::white);
        Side(left, T, left, B, false, Qt::white);
      }
      if (!fitted.isEmpty()) {
        const double x = kind == kRaisedLabel ? left + (rowWidth - trimmedWidth) / 2.0 : left + 5;
        Print(x, textY, fitted, Bar()->ForeColor());
      }
    } else {
      // 4. Sunken.
      if (style == 1) {
        if (kind == kScoreField || kind == kScoreFieldWide) {
          Outline(left, T, right, B, colour);
          FillBox(left + g, T, right, B, colour);
        } else if (kind == kSpeechRejected) {
          FillBox(left, T, right, B, kYellow);
          FillBox(Round(left + Layout.SpeechWordsWidth - h), T, Round(left + Width(fitted)), B, colour);
        } else {
          FillBox(left, T, right, B, colour);
        }
      } else {
        Outline(left, T, right, B, colour);
      }
      Outline(left, T, right, B, kGrey);
      if (!fitted.isEmpty()) {
        double x = left + 6, y = top + 2;
        if (kind == kScoreField || kind == kScoreFieldWide) {
          x = left + g, y = textY;
        } else if (kind == kSunkenField || kind == kSpeechRejected) {
          x = left + 3, y = textY;
        } else if (kind == kSunkenLabel) {
          x = left + 1 + (rowWidth - trimmedWidth) / 2.0;
        }
        Print(x, y, fitted, Bar()->ForeColor());
      }
      Side(right, B, left, B, true, Qt::white);
      Side(right, B, right, T, true, Qt::white);
    }
    if (!Layout.StatusRefreshHeld) RefreshBar();
  });
}

void DrawButtonUp(int element) {
  TrapVoid(Loc("Layout:DrawButtonUp", element), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    IconsForm* icons = TheIcons();
    if (!f || !icons) return;
    const int n = element;
    const bool online = Online.OnlineGame, hostWaiting = Online.HostWaiting;
    const bool autoPlay = Scoring.AutoPlayActive && Scoring.AutoPlayMode;
    // 1. AutoPlay proper shows only its label (and the online button online).
    if (online ? (n < Layout.OnlineButton && autoPlay) : (n <= 6 && autoPlay)) return;
    // Nothing is drawn while the bar is held, except the stop controls of automatic play.
    if ((Layout.StatusBarHeld || Layout.HoldDisplay) && !((n == 3 || n == kBarStopLabel) && Scoring.AutoPlayActive))
      return;
    // The description tip of the old highlight goes.
    HidePicTip();
    BarBold = false;
    const int BS = Layout.ButtonSize;
    // 4. While the peer acts, only the online button of the row is drawn.
    const bool peerActs = Game.PlayStatus == kStatusOpponentActs && online && !Scoring.ClaimingMuggins;
    const bool picture =
        n >= 1 && n <= 8 &&
        (Layout.ForceButtonRedraw || n == Layout.ButtonCount || (n <= Layout.ButtonCount && !peerActs));
    if (picture) {
      // No picture button is drawn while automatic play stops or the start label covers the row.
      if (App.AutoPlayStopping) return;
      if (Layout.AwaitingStart && !(n == Layout.ButtonCount && hostWaiting)) return;
      // 6.-7. The picture of the button.
      Layout.ButtonState[n] = -1;
      int column = 0, row = 0;
      bool blank = false;
      if (Scoring.AutoPlayActive && !online) {
        const bool paused = Scoring.AutoPlayPaused;
        Layout.ButtonState[0] = paused ? 2 : 1;
        switch (n) {
          case 1:
            if (paused)
              column = 3, row = 5;
            else
              blank = true;
            break;
          case 2:
            if (!paused)
              column = 1, row = 5;
            else if (Scoring.AutoStepBusy)
              column = 4, row = 3;
            else
              column = 4, row = 4;
            break;
          case 3:
            column = 2, row = 5;
            break;
          case 4:
            column = 0, row = 5;
            break;
          case 5:
            column = 4, row = 5;
            break;
          default:
            blank = true;
            break;
        }
        if (blank) Layout.ButtonState[n] = 0;
      } else {
        Layout.ButtonState[0] = 0;
        if (n <= 3 || Options.NoScoreBar || Layout.ForceButtonRedraw) {
          GameButtonCell(n, column, row);
          if (n >= 3 && n <= 7) ApplyClaimRules(n);
        }
      }
      if (n == Layout.OnlineButton && (hostWaiting || online)) {
        if (online) {
          column = 3, row = 4;
        } else {
          if (!icons->HostWaitingTimer->isActive()) {
            icons->HostWaitingTimer->setProperty("Tag", "1");
            icons->HostWaitingTimer->start();
          }
          const bool lit = icons->HostWaitingTimer->property("Tag").toString() == "1";
          column = 4, row = lit ? 2 : 1;
        }
        blank = false;
      }
      // The cell of the button in the row.
      const ButtonBlock block = CurrentButtonBlock();
      const int x = Layout.ButtonRowLeft + (n - 1) * (BS + 2);
      const int s = std::min(block.imageSize, BS - 4);
      const int m = (BS - 4 - s) / 2;
      // 9. The frame: inactive score buttons stay flat, and whole-row redraws leave frames alone.
      const bool inPlay = Game.RoundPhase == kPhasePlay;
      const bool a = (n == Layout.OnlineButton && (online || hostWaiting)) || Layout.ButtonCount == 5 || n > 6 ||
                     n < 4 || (Game.RoundPhase > kPhaseThrow && !Automatic());
      const bool b = n != 7 || !(Game.RoundPhase <= kPhaseThrow || Scoring.PegSeqSet || Scoring.PegPairSet ||
                                 Scoring.PegTotalSet || Scoring.ClaimingMuggins);
      const bool c = !(n == 7 && !Options.NoScoreBar);
      const bool d = !(Options.NoScoreBar && n == 6 && inPlay && CountCardsLessOne() < 1);
      const bool e = Layout.ButtonState[n] == -1 && !Layout.ButtonRowRedraw &&
                     !(n == Layout.ButtonCount && hostWaiting && Layout.AwaitingStart) &&
                     !(n == 2 && Scoring.AutoPlayPaused && Scoring.AutoStepBusy);
      const bool inRow = n <= Layout.ButtonCount;
      if (a && b && c && d && e && inRow)
        ShowPressLabel(kRaisedButton, x, x + BS, 2, BS, f->picStatusBar->BackColor(), 1, "");
      // Any button but the online one takes the place of the deal label.
      if (!(n == Layout.ButtonCount && (online || hostWaiting))) Layout.DealLabelShown = false;
      // 11. The picture, one pixel in from its cell's corner.
      const bool onlineButton = n == Layout.OnlineButton && (online || hostWaiting);
      const bool scoreButtonOffBar = n > 3 && !Options.NoScoreBar && !Scoring.AutoPlayActive && !onlineButton;
      if (!blank && !scoreButtonOffBar && !(online && n > Layout.OnlineButton) && inRow) {
        RasterBlt(f->picStatusBar->Surface(), x + 2 + m, 5 + m, s + 1, s, icons->Buttons->Surface(),
                  block.left + column * block.pitch + 1, row * block.pitch + 1, 0xCC0020);
        f->picStatusBar->update();
      }
      return;
    }
    // 12. The start labels over the row.
    int left = 0, right = 0;
    LabelSpan(left, right);
    auto label = [&](const QString& text, const QColor& colour) {
      ShowPressLabel(kRaisedLabel, left, right, 2, BS, colour, 1, text);
    };
    if (n == kBarCutLabel || (n == kBarStartLabel && Game.CutForDealState != 0)) {
      switch (Game.CutForDealState) {
        case 1:
          label(Options.NoScoreBar ? "Cut For Deal" : "Cut", kLightCyan);
          break;
        case 2:
          label("Wait!", kLightRed);
          break;
        case 3:
          label("Cut Again", kLightCyan);
          break;
        default:
          break;
      }
    } else if (n == kBarStartLabel) {
      Layout.DealLabelShown = true;
      BarBold = true;
      label("Deal", kLightGreen);
      RefreshBar();
      BarBold = false;
      f->picStatusBar->setEnabled(true);
    } else if (n == kBarStopLabel && Scoring.TutorialMode && Scoring.AutoPlayLoop) {
      Layout.DealLabelShown = false;
      label("Tutorial", kYellow);
    } else if (n == kBarStopLabel && !Scoring.TutorialMode) {
      label(Options.NoScoreBar ? "Stop Autoplay" : "Stop", kLightRed);
      Layout.DealLabelShown = false;
    } else if (n == kBarWaitLabel) {
      App.AutoPlayStopping = true;
      // Until the run has stopped the table is drawn at once; the player's
      // own values come back when it ends and are what any save stores.
      HoldAutoPlayOverrides();
      label("Wait", kLightRed);
      Layout.DealLabelShown = false;
    }
  });
}

void DrawButtonDown(int element) {
  TrapVoid(Loc("Layout:DrawButtonDown", element), [&] {
    const int n = element;
    Layout.PressedElement = n;
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f) return;
    // Nothing is drawn while the bar is held, except the stop controls and fields of automatic play.
    if ((Layout.StatusBarHeld || (Layout.HoldDisplay && n != 12)) && !((n == 3 || n >= 10) && Scoring.AutoPlayActive))
      return;
    // 2. While the start label is up only the status text and the labels are drawn.
    if (Layout.AwaitingStart && Game.CutForDealState == 0 && !(n == 10 || n >= 990)) return;
    // 3.-4. A button that can do nothing is not pressed.
    if (n >= 1 && n <= 6 && Layout.ButtonState[n] != -1) return;
    if (n == 2 && Scoring.AutoPlayPaused && Scoring.AutoStepBusy) return;
    if (n == 3 && Layout.ButtonCount != 5 && !SavingTurns() && !Options.NoScoreBar && !AnySelection()) return;
    // Buttons beyond the row and the game counters have nothing to draw.
    if ((n > Layout.ButtonCount && n < 10) || n == 13) return;
    BarBold = false;
    const int BS = Layout.ButtonSize;
    platform::PictureBox* bar = f->picStatusBar;
    const QColor back = bar->BackColor();
    const int fieldRight = Layout.StatusFieldLeft + Layout.StatusFieldWidth;

    if (n >= 1 && n <= Layout.ButtonCount) {
      // 6. The frame turns sunken and the picture moves one pixel right and down.
      const int x = Layout.ButtonRowLeft + (n - 1) * (BS + 2);
      ShowPressLabel(kSunkenButton, x, x + BS, 2, BS, back, 44, "");
      RasterBlt(bar->Surface(), x + 2, 5, BS - 2, BS - 4, bar->Surface(), x + 1, 4, 0xCC0020);
      Line(x + 1, 4, x + BS - 1, 4, back);
      bar->update();
      return;
    }
    // The words of a spoken command, in the state they were drawn in.
    const auto speechWords = [&](int state) {
      if (state == 1)
        ShowPressLabel(kSunkenField, Layout.StatusFieldLeft, fieldRight, 2, BS, kYellow, 1, Layout.SpeechWordsText);
      else if (state == 2)
        ShowPressLabel(kSunkenField, Layout.StatusFieldLeft, fieldRight, 2, BS, kSpeechGreen, 1,
                       Layout.SpeechWordsText);
      else if (state == 3)
        ShowPressLabel(kSpeechRejected, Layout.StatusFieldLeft, fieldRight, 2, BS, kSpeechRed, 1,
                       Layout.SpeechWordsText);
    };
    switch (n) {
      case 10: {
        // Words held for a spoken command stand in the field until they are
        // carried out or dropped, whatever the game's status line says meanwhile.
        if (Layout.SpeechWordsHeld && !Layout.SpeechWordsText.isEmpty()) {
          QFont font = bar->font();
          const bool underline = font.underline();
          font.setUnderline(Layout.SpeechWordsUnderlined);
          bar->setFont(font);
          Layout.SpeechWordsState = Layout.SpeechWordsHeldState;
          speechWords(Layout.SpeechWordsHeldState);
          Layout.SpeechWordsState = 0;
          font.setUnderline(underline);
          bar->setFont(font);
          return;
        }
        if (!Options.StatusScores && !Options.NoStatus) {
          if (Layout.StatusText.isEmpty() || Layout.StatusText.contains("<--")) return;
          const QColor colour = Layout.StatusText.contains("AutoStep Paused") ? kYellow : DialogBack();
          ShowPressLabel(kSunkenField, Layout.StatusFieldLeft, fieldRight, 2, BS, colour, 1, Layout.StatusText);
        } else if (Options.StatusScores) {
          const int mid = Layout.StatusFieldLeft + Layout.StatusFieldWidth / 2;
          FillBox(mid - 2, 1, mid + 2, bar->height() - 2, back);
          ShowPressLabel(kSunkenField, Layout.StatusFieldLeft, mid - 2, 2, BS, DialogBack(), 1,
                         Records.PlayerName + ":" + QString::number(Records.GamesWon));
          ShowPressLabel(kSunkenField, mid + 1, fieldRight, 2, BS, DialogBack(), 1,
                         SkillName(Options.OpponentSkill) + ":" + QString::number(Records.GamesLost));
        } else {
          FillBox(Layout.StatusFieldLeft, 1, fieldRight, bar->height() - 2, back);
          RefreshBar();
        }
        return;
      }
      case 11: {
        const QColor keep = bar->ForeColor();
        bar->SetForeColor(TheShellView().ToQColor(Options.ErrorTextColor));
        ShowPressLabel(kSunkenField, Layout.StatusFieldLeft, fieldRight, 2, BS,
                       TheShellView().ToQColor(Options.ErrorBackColor), 1, Layout.StatusOverride);
        bar->SetForeColor(keep);
        return;
      }
      case 12:
        ShowPressLabel(kSunkenField, Layout.StatusFieldLeft, fieldRight, 2, BS, kYellow, 1, Layout.StatusOverride);
        return;
      case 111:
        speechWords(Layout.SpeechWordsState);
        return;
      case 15: {
        const QString text = QString(Options.DealIndicator ? "  " : "") + "Round:" + QString::number(Game.RoundNumber);
        const int left = Layout.RoundFieldLeft;
        if (!Options.DealIndicator) {
          ShowPressLabel(kSunkenField, left, left + Layout.SideFieldWidth, 2, BS, DialogBack(), 1, text);
          return;
        }
        Layout.StatusRefreshHeld = true;
        ShowPressLabel(kSunkenField, left, left + Layout.SideFieldWidth, 2, BS, DialogBack(), 1, text);
        // The deal marker: in the upper half while the opponent deals (its
        // hand lies above), in the lower half while the player deals.
        const int w = Round(Width("  "));
        if (WhoStartsRound(Game.RoundNumber) == kPlayerSide)
          FillBox(left + 1, 4, left + w, Round((BS - 2) / 2.0 + 3), kDarkGreen);
        else
          FillBox(left + 1, Round(BS / 2.0 + 2), left + w, Round((BS - 2) / 2.0 + 1 + BS / 2.0), kDarkGreen);
        RefreshBar();
        Layout.StatusRefreshHeld = false;
        return;
      }
      case 16: {
        QString text;
        if (Game.NewGamePending)
          text = "Undealt";
        else if (Game.RoundPhase == kPhasePlay)
          text = "Count:" + QString::number(DiscardPoints());
        else if (Game.RoundPhase == kPhaseShow)
          text = CribOnShow() ? "Crib" : Game.ShowHandOwner == kPlayerSide ? "Hand" : "Opponent";
        else
          text = "Discard";
        ShowPressLabel(kSunkenField, Layout.ButtonRowRight, Layout.ButtonRowRight + Layout.CountFieldWidth, 2, BS,
                       DialogBack(), 1, text);
        return;
      }
      case 17:
      case 18:
        ScoreField(n);
        return;
      case kBarCutLabel:
      case kBarStartLabel:
      case kBarStopLabel: {
        int left = 0, right = 0;
        LabelSpan(left, right);
        if (n == kBarCutLabel) {
          ShowPressLabel(kSunkenLabel, left, right, 2, BS, kLightCyan, 1,
                         Game.CutForDealState == 1 ? (Options.NoScoreBar ? "Cut For Deal" : "Cut") : "Cut Again");
        } else if (n == kBarStartLabel) {
          BarBold = true;
          ShowPressLabel(kSunkenLabel, left, right, 2, BS, kLightGreen, 1, "Deal ");
          BarBold = false;
        } else {
          ShowPressLabel(kSunkenLabel, left, right, 2, BS, kLightRed, 1, Options.NoScoreBar ? "Stop AutoPlay" : "Stop");
        }
        return;
      }
      default:
        return;
    }
  });
}

namespace {

// The row of buttons; whole: the bar was wiped and is drawn again from
// nothing, so the row is drawn also while the opponent is to act (it would
// otherwise stay blank until the next phase draws it).
void DrawButtonRow(int which, bool whole) {
  TrapVoid(Loc("Layout:ShowButtons", which), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f || Layout.AwaitingStart || (Game.WhoseTurn == kOpponentSide && !whole)) return;
    if (which == 0) Layout.ButtonRowRedraw = true;
    if (!f->picScoreButts->isHidden()) Layout.ForceButtonRedraw = true;
    if (which == 0) {
      FillBox(Layout.ButtonRowLeft, 1, Layout.ButtonRowRight - 1, f->picStatusBar->height(),
              f->picStatusBar->BackColor());
      for (int n = 1; n <= 3; ++n) DrawButtonUp(n);
    }
    for (int n = 4; n <= 8; ++n)
      if (which == 0 || which == n) DrawButtonUp(n);
    if (which == 0) DrawButtonDown(kBarRoundField);
    RefreshBar();
    Layout.ForceButtonRedraw = false;
    Layout.ButtonRowRedraw = false;
  });
}

}  // namespace

void ShowButtons(int which) { DrawButtonRow(which, false); }

void BlankButtonRow() {
  TrapVoid(Loc("Layout:BlankButtonRow"), [] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f || Layout.HoldDisplay) return;
    // Below the bar's top line, as the row itself is drawn.
    FillBox(Layout.ButtonRowLeft, 1, Layout.ButtonRowRight - 1, f->picStatusBar->height(),
            f->picStatusBar->BackColor());
    RefreshBar();
  });
}

void RedrawStatusBar(bool clearFirst) {
  TrapVoid(Loc("Layout:RedrawStatusBar", clearFirst), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f || Layout.HoldDisplay) return;
    Layout.StatusRefreshHeld = true;
    if (clearFirst) ClearStatusBar();
    ClearCounters();
    if (Layout.AwaitingStart && Game.CutForDealState == 0) {
      ClearStatusBar();
      ShowStartButton(true);
    } else {
      if (Scoring.TutorialMode && Scoring.AutoPlayLoop)
        DrawButtonUp(kBarStopLabel);
      else
        DrawButtonRow(0, true);
      DrawButtonDown(Layout.StatusOverride.isEmpty() ? 10 : 11);
      for (int n : {16, 17, 18, 15}) DrawButtonDown(n);
      if (Game.CutForDealState != 0 && Layout.AwaitingStart)
        DrawButtonUp(kBarCutLabel);
      else if (Scoring.AutoPlayMode && Scoring.AutoPlayActive && !Online.OnlineGame)
        DrawButtonUp(kBarStopLabel);
    }
    if (Options.StatusScores) CheckScoremasts(kMastsAndSheet);
    Layout.StatusRefreshHeld = false;
    Line(0, 0, f->picStatusBar->width(), 0, Qt::black);
    f->picStatusBar->Refresh();
    f->picStatusBar->show();
  });
}

void ClearStatusBar() {
  TrapVoid(Loc("Layout:ClearStatusBar"), [] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f || Layout.HoldDisplay) return;
    f->picStatusBar->Surface().fill(f->picStatusBar->BackColor());
    Line(0, 0, f->picStatusBar->width(), 0, Qt::black);
    f->picStatusBar->update();
  });
}

void ClearCounters() {
  TrapVoid(Loc("Layout:ClearCounters"), [] {
    if (!Bar() || Layout.HoldDisplay) return;
    Layout.CountersBlank = true;
    for (int n : {16, 17, 18}) DrawButtonDown(n);
    Layout.CountersBlank = false;
    RefreshBar();
  });
}

void RedrawCounters() {
  TrapVoid(Loc("Layout:RedrawCounters"), [] {
    platform::PictureBox* bar = Bar();
    if (!bar) return;
    FillBox(Layout.ButtonRowRight, 0, bar->width(), bar->height(), bar->BackColor());
    Line(0, 0, bar->width(), 0, Qt::black);
    for (int n : {16, 17, 18}) DrawButtonDown(n);
    RefreshBar();
  });
}

QRect StartLabelPlace() {
  int left = 0, right = 0;
  LabelSpan(left, right);
  return QRect(QPoint(left, 2), QPoint(right, Layout.ButtonSize));
}

QPoint LabelMiddle() {
  int left = 0, right = 0;
  LabelSpan(left, right);
  // Drawn from one pixel below the top of the row to the button's height.
  return QPoint((left + right) / 2, (3 + Layout.ButtonSize + 1) / 2);
}

void ShowStartButton(bool greet) {
  TrapVoid(Loc("Layout:ShowStartButton", greet), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f) return;
    TheShellView().StartMenusEnabled(false);
    ClearTurnForStartButton();
    SetMousePointer(kPointerNormal);
    Layout.StatusText.clear();
    if (!Layout.NewGameStartWait) ShowStatusDisplay(kLinePressToStart);
    Layout.AwaitingStart = true;
    DrawButtonUp(kBarStartLabel);
    if (greet && f->Window->isVisible() && !Layout.StartGreeted) {
      TheShellView().AutoMouseToStart();
      SpeakOut(0, GetRandomText(3));
      Layout.StartGreeted = true;
    }
    if (Options.NewGameDealCut) return;
    // The pack waits on the dealer's side of the Table.
    platform::PictureBox* table = f->Table;
    const int x = table->x() + Round(table->width() - Layout.CardWidth) / 2;
    const int top = table->y() + 10;
    const int bottom = table->y() + table->height() - Layout.CardHeight - 10;
    const int y = WhoStartsRound(Game.RoundNumber) == kPlayerSide ? top : bottom;
    // With animation the pack slides there, as it does at a deal.
    if (!Options.QuickDeal && !Options.NoAnimation && f->Window->isVisible()) {
      SlideDeckBox(x, y);
    } else if (f->DeckBox->pos() != QPoint(x, y)) {
      // Put there at once, it is drawn again at its place, as a slide
      // leaves it: its corners show the table under it, not where it was.
      f->DeckBox->move(x, y);
      ClearDeckBox();
      ShowDeckBack(999);
    }
  });
}

void ClearButtonHilite() {
  TrapVoid(Loc("Layout:ClearButtonHilite"), [] {
    TableSurfaces* f = TheShellView().Surfaces();
    ResetMousePointer();
    if (Scoring.AutoPlayActive && !Online.OnlineGame && Scoring.AutoPlayMode) {
      App.ForcePointer = true;
      SetMousePointer(kPointerWait);
      App.ForcePointer = false;
      return;
    }
    if (!f) return;
    const int n = Layout.HiliteButton;
    if (n < 1 || n > Layout.ButtonCount || App.AutoPlayStopping || Layout.AwaitingStart) return;
    HidePicTip();
    if (n == Layout.StatusPressedElement) DrawButtonUp(n);
    const int BS = Layout.ButtonSize;
    const int x = Layout.ButtonRowLeft + (BS + 2) * (n - 1);
    Outline(x, 3, x + BS, BS + 1, f->picStatusBar->BackColor());
    f->picStatusBar->update();
    Layout.HiliteButton = 0;
  });
}

void HidePicTip() {
  TableSurfaces* f = TheShellView().Surfaces();
  if (!f) return;
  f->picTip->move(-300, f->picTip->y());
  f->picTip->hide();
}
