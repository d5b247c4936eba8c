/*
 * Highlights the status bar's buttons, draws the short description above the bar and carries out
 * the AutoStep controls. ButtonHilite stores the element in Layout.HiliteButton and then starts a
 * shared timer, shows the tip at once or cancels it. ShowButtonDesc takes no number but reads the
 * stored highlight when it runs, so code that wants a new tip has to highlight first.
 * ButtonDescText chooses the words from the state of the game, and an empty text means no tip.
 */
#include "table/display/status_tips.h"

#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QTimer>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "online/online_state.h"
#include "platform/desktop/picture_box.h"
#include "records/records_state.h"
#include "records/turn_files.h"
#include "rules/engine/game_state.h"
#include "rules/engine/rules.h"
#include "rules/scoring/autoplay.h"
#include "rules/scoring/commentary_track.h"
#include "rules/scoring/declarations.h"
#include "rules/scoring/descriptions.h"
#include "rules/scoring/muggins.h"
#include "rules/scoring/pegboard.h"
#include "rules/scoring/scoring_state.h"
#include "table/display/display_state.h"
#include "table/display/shell_view.h"
#include "table/display/status_bar.h"

namespace {

constexpr QRgb kTipColour = qRgb(0xFF, 0xFF, 0xC0);

// Made at the first call and owned by the application object. There is one timer for all buttons,
// so starting it for the next button replaces the wait for the last.
QTimer* TipTimer() {
  static QTimer* timer = nullptr;
  if (!timer) {
    timer = new QTimer(qApp);
    timer->setSingleShot(true);
    timer->setInterval(400);
    QObject::connect(timer, &QTimer::timeout, [] {
      // Tested again when the time is up, since the highlight may have gone or tips been switched
      // off during the wait.
      if (Layout.HiliteButton != 0 && !Options.NoTips) ShowButtonDesc();
    });
  }
  return timer;
}

bool AnySelection() {
  return Scoring.DiscardHiliteCount > 0 || Scoring.CribHiliteCount > 0 || Game.PlayerSelectedCount > 0 ||
         Scoring.StarterHilited;
}

// The text of the running count's position: under 15, under 21 or 25 with
// twenty-five for two, otherwise.
QString ByCount(const char* a, const char* b, const char* c, const char* d) {
  // With twenty-five in the rules a count of 14 gives a, 15 to 20 b, 21 to 24 c and 25 or more d.
  // Without it everything from 15 up gives d.
  const int count = DiscardPoints();
  if (count < 15) return a;
  if (count < 21 && RulesInForce().scoring.twentyFive) return b;
  if (count < 25 && RulesInForce().scoring.twentyFive) return c;
  return d;
}

// Both ends count: CountStart 5 and PlayedCount 7 give 3 cards. A count that has no card yet gives
// 0.
int CardsInCount() { return Game.PlayedCount - Game.CountStart + 1; }

QString SlowerText() {
  if (Options.AutoPlaySpeed >= 2000) return " Speed is 0% (slowest) ";
  // The setting runs backwards: 2000 is 0% and 0 is 100%, so one step of 200 is 10%. At 1000 the
  // speed is 50% and this offers 1000 / 20 - 10 = 40%.
  return " Decrease Speed To " + QString::number((2000 - Options.AutoPlaySpeed) / 20 - 10) + "%";
}

QString FasterText() {
  if (Options.AutoPlaySpeed <= 0) return " Speed is 100% (fastest) ";
  return " Increase Speed To " + QString::number((2000 - Options.AutoPlaySpeed) / 20 + 10) + "%";
}

void MovePointerTo(int x, int y) {
  // The pointer is only moved for our own active window.
  TableSurfaces* f = TheShellView().Surfaces();
  if (!f || !f->Window->isActiveWindow()) return;
  QCursor::setPos(x, y);
}

// Uses the surfaces without a test, so callers check that they exist first.
QPoint BarOnScreen(int x, int y) {
  TableSurfaces* f = TheShellView().Surfaces();
  return f->picStatusBar->mapToGlobal(QPoint(x, y));
}

}  // namespace

bool TipTimerActive() { return TipTimer()->isActive(); }

void ButtonHilite(int delay, int n) {
  TrapVoid(Loc("Layout:ButtonHilite", delay, n), [&] {
    Layout.HiliteButton = static_cast<short>(n);
    DrawButtonUp(n);
    TableSurfaces* f = TheShellView().Surfaces();
    if (f && f->picStatusBar) f->picStatusBar->Refresh();
    if (delay > 0) {
      // Starting a running timer begins its wait anew, so moving along the row shows no tip until
      // the pointer rests.
      TipTimer()->start(400);
      return;
    }
    TipTimer()->stop();
    if (delay == 0 && Layout.HiliteButton != 0 && !Options.NoTips) ShowButtonDesc();
  });
}

QString ButtonDescText(int n) {
  const bool show = Game.RoundPhase == kPhaseShow, play = Game.RoundPhase == kPhasePlay;
  // AutoStep's controls use the same numbers as the game buttons, so they are settled first. State
  // 1 is a running AutoStep, any other non-zero state a paused one.
  if (Layout.ButtonState[0] != 0) {
    const bool running = Layout.ButtonState[0] == 1;
    switch (n) {
      case 1:
        return running ? QString() : " AutoStep - Run ";
      case 2:
        return running ? " AutoStep - Pause " : " AutoStep - Step ";
      case 3:
        return " AutoStep - Stop ";
      case 4:
        return SlowerText();
      case 5:
        return FasterText();
      default:
        return QString();
    }
  }
  const bool scoreButtons = Layout.ButtonCount > 5;
  switch (n) {
    case 1:
      return " What can I do? ";
    case 2:
      return " Give me a hint! ";
    case 3: {
      if (AnySelection()) return " Clear selections ";
      const bool ruleOn =
          RulesInForce().playMuggins || (show && RulesInForce().showMuggins && Scoring.ClaimingMuggins);
      // A call needs the play and at least two cards in the count, while a claim already open can
      // be concluded in the play or the show.
      const bool muggins = Options.NoScoreBar && ruleOn && !Scoring.MugsButtonUndo &&
                           ((Scoring.ClaimingMuggins && (play || show)) || (play && CardsInCount() >= 2));
      if (muggins) return Scoring.ClaimingMuggins ? " Conclude Muggins " : " Call Muggins ";
      if (SavingTurns() && Game.PreviousTurnSaved > kNoTurnSaved) return " Undo Last Turn ";
      return " Nothing to undo ";
    }
    default:
      break;
  }
  if (scoreButtons && n >= 4 && n <= 7) {
    // Pegging done for the player leaves the claim buttons nothing to do in the play, except
    // during a Muggins claim; PressRefused makes the same exception.
    const bool autoPeg = !Scoring.ClaimingMuggins && Options.AutoPegPlay;
    const bool flushCount = play && RulesInForce().scoring.playFlush && CardsInCount() >= 2;
    switch (n) {
      case 4:
        // A claim that is set comes first for each of these buttons, because pressing again takes
        // it back. The show comes before the AutoPeg text, as that option concerns the play.
        if (Scoring.PegTotalSet)
          return ByCount(" Unset Peg 15 ", " Unset Peg 25 ", " Unset Peg 25/31 ", " Unset Peg 31 ");
        if (show) return ByCount(" Peg 15 ", " Peg 25 ", " Peg 25/31 ", " Peg 31 ");
        if (autoPeg) return " (AutoPeg is enabled) ";
        return ByCount(" Prepare to Peg 15 ", " Prepare to Peg 25 ", " Prepare to Peg 25/31 ", " Prepare to Peg 31 ");
      case 5:
        if (Scoring.PegPairSet) return flushCount ? " Unset Peg Pair/Flush " : " Unset Peg Pair ";
        if (show || flushCount) return " Peg Pair or Flush ";
        if (autoPeg) return " (AutoPeg is enabled) ";
        return " Prepare to Peg Pair ";
      case 6:
        if (Scoring.PegSeqSet) return " Unset Peg Sequence ";
        if (show) return " Peg Sequence ";
        if (autoPeg) return " (AutoPeg is enabled) ";
        return " Prepare to Peg Sequence ";
      case 7:
        if (show) return " End Show ";
        // "Go" while the player still has cards and the opponent has not said it, or while the
        // count restarts; otherwise the button passes.
        if ((Game.PlayerLiveCards > 0 && !Game.OpponentSaidGo) || Game.CountRestarting) return " \"Go\" ";
        return " Pass ";
    }
  }
  if (n == Layout.OnlineButton) {
    if (Online.OnlineGame) return " Open Chat Window ";
    if (Online.HostWaiting) return " Stop waiting as host";
  }
  return QString();
}

void ShowButtonDesc() {
  TrapVoid(Loc("Layout:ShowButtonDesc"), [] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f || !f->picTip || !f->picStatusBar) return;
    // A wait holds tips back, except in AutoStep, whose controls stay in use.
    if (Game.MustWait && !(Scoring.AutoPlayActive && !Scoring.AutoPlayMode)) return;
    // While the bar is held in automatic play, only button 3, the stop, keeps its tip.
    if (Layout.HiliteButton != 3 && Layout.StatusBarHeld && Scoring.AutoPlayActive) return;
    if (App.AutoPlayStopping) return;
    const int n = Layout.HiliteButton;
    if (n < 1 || n > 8) return;  // labels and fields have no tip
    const QString text = ButtonDescText(n);
    if (text.isEmpty()) return;
    QFont font = f->picScoresheet ? f->picScoresheet->font() : f->Window->font();
    font.setBold(false);
    const QFontMetrics metrics(font);
    // Two pixels on each side of the text leave room for the frame and match the inset of the text
    // rectangle below.
    const int w = metrics.horizontalAdvance(text) + 4, h = metrics.height() + 4;
    platform::PictureBox* tip = f->picTip;
    tip->setFont(font);
    // Sized before the surface is fetched, so that the fill and the text work on a picture of the
    // new size.
    tip->SetPictureSize(w, h);
    QImage& pic = tip->Surface();
    pic.fill(kTipColour);
    {
      // The painter ends with this block, before the tip is placed and shown.
      QPainter p(&pic);
      p.setFont(font);
      p.setPen(Qt::black);
      // The outline of a one-pixel pen reaches one pixel past the given size, so w - 1 and h - 1
      // keep it inside the picture.
      p.drawRect(0, 0, w - 1, h - 1);
      p.drawText(QRect(2, 2, w - 4, h - 4), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    // Centres the tip on the button's left edge. With the bar at 0, the row at 100, size 20 and a
    // tip 80 wide, button 3 gives 100 + 44 - 40 = 104.
    const int left = f->picStatusBar->x() + Layout.ButtonRowLeft + (Layout.ButtonSize + 2) * (n - 1) - w / 2;
    tip->setGeometry(left, f->picStatusBar->y() - h - 1, w, h);
    tip->show();
    tip->raise();
    tip->Refresh();
  });
}

void ProcessAPButton(int n, int shift) {
  TrapVoid(Loc("Layout:ProcessAPButton", n, shift), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    // Stop, slower and faster answer the same whether the run is paused or not.
    if (n == 3) {
      Layout.StatusBarHeld = false;
      HidePicTip();
      DrawButtonUp(kBarWaitLabel);
      if (f && f->picStatusBar) f->picStatusBar->Refresh();
      EnactAutoPlay(false);
      return;
    }
    if (n == 4) {
      // A higher value is slower. From 1900 a step stops at 2000. Only Ctrl alone jumps to the
      // limit; Ctrl with Shift sums to 3 and takes an ordinary step.
      Options.AutoPlaySpeed = shift == 2 ? 2000 : std::min(2000, Options.AutoPlaySpeed + 200);
      ButtonHilite(-99, 4);
      ShowButtonDesc();
      IniWrite(Records.PlayerName, "AutoPlaySpeed", Options.AutoPlaySpeed, 1000);
      return;
    }
    if (n == 5) {
      Options.AutoPlaySpeed = shift == 2 ? 0 : std::max(0, Options.AutoPlaySpeed - 200);
      IniWrite(Records.PlayerName, "AutoPlaySpeed", Options.AutoPlaySpeed, 1000);
      ButtonHilite(-99, 5);
      ShowButtonDesc();
      return;
    }
    const int BS = Layout.ButtonSize;
    // A running AutoStep takes only the pause here; the run button does nothing until it is
    // paused.
    if (Layout.ButtonState[0] == 1) {
      if (n == 2) {
        PauseAutoStep();
        // Puts the pointer on button 2. With size 20 that is 5 + 30 = 35 pixels into the row,
        // inside the button's 22 to 42, and 13 down, the middle of its height.
        if (f)
          MovePointerTo(BarOnScreen(Layout.ButtonRowLeft + 5 + 3 * BS / 2, BS / 2 + 3).x(),
                        BarOnScreen(0, BS / 2 + 3).y());
        ShowButtons(0);
      }
      return;
    }
    if (n == 1) {
      App.SkipNextWait = true;
      ResumeAutoPlay();
      if (f)
        MovePointerTo(BarOnScreen(Layout.ButtonRowLeft + 5 + BS / 2, BS / 2 + 3).x(), BarOnScreen(0, BS / 2 + 3).y());
      ShowButtons(0);
    } else if (n == 2) {
      App.SkipNextWait = true;
      RequestAutoStep();
      // The highlight goes on to the stop button without a tip; StatusBarMouseMove gives the step
      // button none while the step is busy.
      ButtonHilite(-99, 3);
    }
  });
}
