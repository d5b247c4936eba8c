#include "rules/engine/round_end.h"

#include <utility>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/app/pointers.h"
#include "foundation/app/spoken_press.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/preferences_io.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/interim_muggins.h"
#include "rules/engine/peer_messages.h"
#include "rules/engine/peer_outbox.h"
#include "rules/engine/record_keeper.h"
#include "rules/engine/round_flow.h"
#include "rules/engine/session.h"
#include "rules/engine/shell_control.h"
#include "rules/engine/show.h"
#include "rules/engine/sound_out.h"
#include "rules/engine/table_view.h"
#include "rules/engine/turn_guard.h"
#include "rules/scoring/commentary_track.h"
#include "rules/scoring/hint.h"
#include "rules/scoring/muggins.h"
#include "rules/scoring/pegboard.h"
#include "rules/scoring/pegging.h"
#include "rules/scoring/scoring_state.h"

namespace {

EndRoundResponder& Responder() {
  static EndRoundResponder responder;
  return responder;
}

// What EndRound noted at the start of the round's end.
struct RoundNotes {
  std::int16_t playerRoundPoints = 0, opponentRoundPoints = 0;
  std::int16_t roundsWon = 0, roundsLost = 0;
  std::int16_t playerScore = 0, opponentScore = 0;
  std::int16_t roundSkill = 0, pointsGoal = 0;
};

// The preferences that the exit after the next deal changes for that deal.
struct DisplayNotes {
  Flag16 noAnimation = Options.NoAnimation;
  Flag16 quickDeal = Options.QuickDeal;
  Flag16 quickDisplay = Options.QuickDisplay;
  void Restore() const {
    Options.NoAnimation = noAnimation;
    Options.QuickDeal = quickDeal;
    Options.QuickDisplay = quickDisplay;
  }
};

// Asks the online code to drop the peer link at its next check.
void IPLinkPrepareDrop(bool tell) { Peer().AskForDrop(tell); }

bool SelfPlaying() { return Scoring.AutoPlayActive; }

void RoundSound(const QString& file) {
  WaitForSilence();
  Sound().PlaySoundEffect(file, true, false);
}

QString EndRoundCaption() { return "End Of Round  " + QString::number(Game.RoundNumber); }
bool EndRoundUndoOffered() { return Game.TurnSaved != kNoTurnSaved && Keeper().SavingTurns() && !Peer().OnlineGame(); }
bool ConfirmReplay() {
  // Asked by voice, the round is kept unless the player says Yes.
  return ShowMessage("Are You Sure?", 2, "Yes", "No", "", "", SpokenPressUnderWay() ? 2 : 1,
                     "Restart Round " + QString::number(Game.RoundNumber)) == 1;
}

// Shows the box until a choice other than Details is made.
int AskEndRound() {
  if (!Responder()) {
    // Enter chooses OK: the round is never thrown away by a key pressed twice.
    const QString standing = Game.RoundStandingText + " (" + QString::number(Game.PlayerScore) + " vs. " +
                             QString::number(Game.OpponentScore) + ")";
    return Shell().ShowEndRoundBox(EndRoundCaption(), standing, EndRoundUndoOffered(),
                                   Peer().OnlineGame() ? "Disconnect" : "Replay", [](int role) {
                                     if (role == kEndRoundDetails) {
                                       Keeper().ShowRoundDetails();
                                       return false;
                                     }
                                     return role != kEndRoundReplay || Peer().OnlineGame() || ConfirmReplay();
                                   });
  }
  for (int guard = 0; guard < 20; ++guard) {
    const int answer = Responder()(EndRoundCaption(), Game.RoundStandingText);
    if (answer == kEndRoundDetails) {
      Keeper().ShowRoundDetails();
      continue;
    }
    if (answer == kEndRoundUndo && !EndRoundUndoOffered()) continue;
    if (answer == kEndRoundReplay && !Peer().OnlineGame() && !ConfirmReplay()) continue;
    return answer >= kEndRoundOk && answer <= kEndRoundDetails ? answer : kEndRoundOk;
  }
  return kEndRoundOk;
}

// Steps 1 and 2 of the play's end: the point for the last card, the
// computer's muggins check, then the show.
void EndOfPlay(const TurnMark& mark) {
  const CardCode last = Game.PlayedPile[Game.PlayedCount];
  const bool opponentsCard = last % 10 == 1;
  // The last card is laid: whatever the hint pegged ahead for it has been
  // counted, and the last point and the show are pegged for the player.
  Scoring.PlayerAheadPegDone = false;
  if (Game.PlayedCount >= 1 && !AlreadyScored(kScoreLastCard, Game.PlayedCount) &&
      !AlreadyScored(kScoreGo, Game.PlayedCount)) {
    Scoring.PlayerPeggedAhead = false;
    Scoring.HintPegged = false;
    Game.LastCardPegging = true;
    if (opponentsCard)
      PegOpponentPoints();
    else
      PegPlayerPoints();
    if (mark.Changed()) return;
    Game.LastCardPegging = false;
    // A last point that reached the goal has ended the round already.
    if (Game.GoalReached) return;
  }
  if (!opponentsCard && RulesInForce().playMuggins) {
    CheckPlayerMuggins();
    if (mark.Changed()) return;
  }
  DoFirstHandPoints();
}

// The standing remark: who is ahead now against who was ahead before.
void StandingRemark() {
  const int p = Game.PlayerScore, o = Game.OpponentScore;
  const int p0 = p - Game.PlayerRoundPoints, o0 = o - Game.OpponentRoundPoints;
  int voice = 1, phrase;
  if (p > o) {
    voice = 0;
    phrase = p0 > o0 ? 60 : 61;
  } else if (o > p) {
    phrase = o0 > p0 ? 62 : 63;
  } else {
    phrase = o0 > p0 ? 64 : p0 > o0 ? 65 : 66;
  }
  App.MessageSpeakVoice = voice;
  App.MessageSpeakText = Sound().GetRandomText(phrase);
  Sound().SpeakOut(voice, App.MessageSpeakText);
}

// Puts the round back as it was dealt (Replay, Undo).
void TakeRoundBack(const RoundNotes& n) {
  Game.GameOverFlag = false;
  Keeper().SubtractRoundFromScoreboard(Game.PlayerRoundPoints, Game.OpponentRoundPoints);
  ClearRoundPoints();
  Game.RoundsWon = n.roundsWon;
  Game.RoundsLost = n.roundsLost;
  Game.PlayerScore = n.playerScore;
  Game.OpponentScore = n.opponentScore;
  Keeper().SetRoundSkill(n.roundSkill);
  Game.PointsGoal = n.pointsGoal;
  Game.PlayerFrontPeg = n.playerScore;
  Game.OpponentFrontPeg = n.opponentScore;
  Game.PlayerBackPeg = Game.PlayerBackPegAtDeal;
  Game.OpponentBackPeg = Game.OpponentBackPegAtDeal;
  Game.ResultsWindowOpen = false;
}

}  // namespace

int PegTarget(bool playerSide) {
  const int score = playerSide ? Game.PlayerScore : Game.OpponentScore;
  if (Game.RoundPointsInScore) return score;
  return score + (playerSide ? Game.PlayerRoundPoints : Game.OpponentRoundPoints);
}

// Deals the round again with the same stock, at once: a replay is the
// player's own choice, so the table does not stop at the Deal button for it.
void ReplayRound() {
  Keeper().RedrawScoresheet();
  ClearInGameVariables();
  Game.RedealFlag = true;
  const bool restarting = std::exchange(Game.RestartInProgress, true);
  NewDeal();
  Game.RestartInProgress = restarting;
}

namespace {

// Undo: back to the last saved turn of the round. A turn file that cannot be
// read leaves the round as it ended, and says so. True when it went back.
bool UndoRound(const RoundNotes& notes) {
  const GameState keptGame = Game;
  Keeper().KeepRecordsCopy();
  TakeRoundBack(notes);
  Keeper().SetReturnTurn(Keeper().UndoTurn());
  const std::int16_t result = Keeper().ReturnTurn() == kNoTurnSaved ? kKeptBackupUnreadable : Keeper().ReadBackup(5);
  if (result != kKeptBackupRestored) {
    Game = keptGame;
    Keeper().RestoreRecordsCopy();
    ShowMessage("The saved turn could not be restored; the round stands as it ended.", 1, "OK", "", "", "", 1, " Undo");
    return false;
  }
  // The stock and the starter as the turn had them, not as the round's end left them.
  Table().ShowArea(TableArea::kDeckBox, false);
  Table().ShowArea(TableArea::kUpcard, false);
  Table().RedrawDisplay();
  Sound().SpeakOut(1, "You have returned to " + Keeper().DescribeTurnNumber(Keeper().ReturnTurn()));
  return true;
}

// The exit after the next deal, chosen at the session's end: the Exit
// command, which sleeps without asking again where the player sleeps on
// leaving.
void ExitAfterDealIfAsked(const DisplayNotes& display) {
  if (!Game.ExitAfterDeal) return;
  // The quick drawing was held for this deal only.
  if (!Scoring.AutoPlayActive) ReleaseAutoPlayOverrides();
  display.Restore();
  Sound().SpeakOut(1, "And now to sleep.");
  if (!Shell().RunExitCommand()) EndSession(kEndByUser);
  // Carried out: an Exit after the wake asks again.
  Game.ExitAfterDeal = false;
}

// The play-another question and its answers; true to deal the next game.
bool AskPlayAnother(const QString& resultLine, const RoundNotes& notes) {
  const QString question = resultLine + "\n\n" + "     Play Another?";
  const TurnMark mark;
  // A session that has ended asks nothing more about its game.
  if (Peer().OnlineGame() && Peer().LinkLost()) return false;
  // Details and Scores come back to the same question, as often as the
  // player asks for them; only an answer to it leaves.
  for (;;) {
    App.MessageSpeakText2 = Sound().GetRandomText(10);
    Game.PlayAnotherOpen = true;
    // "No" leads to leaving the game: Escape keeps to the default, the next game.
    App.MessageEscapeButton = 1;
    const int answer = ShowMessage(question, 2, "Yes", "No", "Details", "Scores", 1,
                                   "END OF GAME  " + QString::number(Game.GameNumber));
    // The online session ended while the question was up: its game has left
    // the table, and no answer acts on the one that came back.
    if (mark.RoundChanged()) {
      Game.PlayAnotherOpen = false;
      return false;
    }
    if (answer == 3) {
      Game.ResultsWindowOpen = true;
      Game.PlayerRoundPoints = notes.playerRoundPoints;
      Game.OpponentRoundPoints = notes.opponentRoundPoints;
      Keeper().ShowRoundDetails();
      ClearRoundPoints();
      Game.ResultsWindowOpen = false;
      continue;
    }
    if (answer == 4) {
      Game.MustWait = true;
      Keeper().SetScoreboardMode(2);
      SetMousePointer(kPointerWait);
      Game.ResultsWindowOpen = true;
      Keeper().ShowScoreboard();
      Game.ResultsWindowOpen = false;
      ClearMustWait();
      continue;
    }
    // Yes, or the box closed without a button (0): the next game.
    if (answer != 2) {
      Game.PlayAnotherOpen = false;
      return true;
    }
    if (Peer().OnlineGame()) {
      Game.PlayAnotherOpen = false;
      IPLinkPrepareDrop(true);
      Game.ResultsWindowOpen = false;
      return false;
    }
    // The finished game counts as closed while the session's end asks.
    const SideCode starter = Game.GameStarter;
    ++Game.GameNumber;
    Shell().CheckGameMenu();
    Game.GameStarter = WhoStartsGame(Game.GameNumber);
    Game.RoundCount = 0;
    Game.NewGamePending = true;
    Game.ResultsWindowOpen = false;
    if (Shell().MenuItemVisible("menuTerminate")) Game.GameEndExit = true;
    EndSession(kEndByUser);
    if (App.ShutdownComplete) return false;
    Game.PlayAnotherOpen = false;
    Game.NewGamePending = false;
    Game.GameStarter = starter;
    --Game.GameNumber;
    Shell().CheckGameMenu();
    return true;
  }
}

// The end of a game: result, counters, record, question, next game.
void EndOfGame(const TurnMark& mark, const RoundNotes& notes, const DisplayNotes& display) {
  const int p = Game.PlayerScore, o = Game.OpponentScore;
  const bool won = p > o, lost = p < o;
  const int margin = won ? Game.PlayerFrontPeg - Game.OpponentFrontPeg : Game.OpponentFrontPeg - Game.PlayerFrontPeg;
  QString resultLine;
  // How the game ends is settled as it begins: a session that ends meanwhile
  // stops the computer's play, which must not turn this into a question.
  const bool selfPlaying = SelfPlaying();
  if (!selfPlaying) {
    Table().ShowStatusDisplay(kLineGameEnd);
    resultLine = QString("You ") + (won ? "Won" : lost ? "Lost" : "Tied") + " This Game";
    if (won || lost)
      resultLine +=
          " (" + QString::number(Game.PlayerFrontPeg) + " vs. " + QString::number(Game.OpponentFrontPeg) + ")";
    if (won) {
      WaitForSilence();
      Sound().PlaySoundEffect(Options.SoundGameWin, true, false);
      App.MessageSpeakVoice = 0;
      Game.GameMarginText = " " + QString::number(p - o) + " points.";
      App.MessageSpeakText = Sound().GetRandomText(8);
    } else if (lost) {
      WaitForSilence();
      Sound().PlaySoundEffect(Options.SoundGameLose, true, false);
      App.MessageSpeakVoice = 1;
      Game.GameMarginText = " " + QString::number(o - p) + " points.";
      App.MessageSpeakText = Sound().GetRandomText(7);
    } else {
      App.MessageSpeakVoice = 0;
      Game.GameMarginText = " with  " + QString::number(p) + " points each";
      App.MessageSpeakText = Sound().GetRandomText(9);
    }
  } else {
    AddScenarioTrack(won ? kPlayerSide : lost ? kOpponentSide : kNobody, won || lost ? 122 : 123, 0);
    if (Scoring.TutorialMode) DescribeScenarioTrack(kTrackPause);
  }
  // A session that ended meanwhile took its game with it: nothing of it is
  // counted or recorded on the game that came back to the table.
  if (mark.RoundChanged()) return;
  if (won) {
    Keeper().CountGame(true);
    CountSkunks(true, margin);
  } else if (lost) {
    Keeper().CountGame(false);
    CountSkunks(false, margin);
  }
  Keeper().AddGameToScoreboard(Game.GameNumber, p, o);
  Keeper().CheckScoremasts(kMastsAndSheet);
  if (mark.RoundChanged()) return;

  if (!selfPlaying) {
    if (!AskPlayAnother(resultLine, notes)) {
      return;
    }
  } else {
    WaitForSilence();
  }
  if (mark.RoundChanged()) return;

  // The next game.
  Keeper().ResetRoundScores();
  Keeper().ResetGameTotals();
  Table().ClearScoresheet();
  Game.SavedSeed = -1;
  ++Game.GameNumber;
  Shell().CheckGameMenu();
  Game.RoundNumber = 1;
  Game.RoundsWon = Game.RoundsLost = 0;
  Game.PlayerScore = Game.OpponentScore = 0;
  Game.PointsGoal = static_cast<std::int16_t>(GetPointsGoal());
  Keeper().RedrawScoresheet();
  if (SelfPlaying()) WaitAMoment(Options.AutoPlaySpeed);
  if (mark.TableChanged()) return;
  if (Scoring.TutorialMode) DescribeScenarioTrack(kTrackPause);
  Game.RedealFlag = false;
  Game.GameStarter = WhoStartsGame(Game.GameNumber);
  Game.ResultsWindowOpen = false;
  // Once the next game is dealt, now or at the player's Deal: its tip, and
  // the exit asked for after it.
  NewDeal([display] {
    if (Options.ShowTipOfTheDay) Shell().DisplayTip();
    ExitAfterDealIfAsked(display);
  });
}

void EndOfRound(const TurnMark& mark, const DisplayNotes& display) {
  for (int kind : {int(kScoreFifteen), int(kScorePair), int(kScoreSequence), int(kScoreFlush)})
    Scoring.PegScores[kind] = 0;
  RoundNotes notes{Game.PlayerRoundPoints, Game.OpponentRoundPoints, Game.RoundsWon,        Game.RoundsLost,
                   Game.PlayerScore,       Game.OpponentScore,       Keeper().RoundSkill(), Game.PointsGoal};
  if (Peer().OnlineGame() && RulesInForce().showMuggins && Game.PeerCountAwaited) {
    Peer().SetOnlineAction(kMoveNoMuggins.code);
    Peer().TransmitPlayerActions();
    if (mark.RoundChanged()) return;  // the session ended while the peer was told
  }
  Game.PeerCountAwaited = false;
  if (App.CurrentPointerCode == kStdHourglass) SetMousePointer(kPointerNormal);
  Keeper().RedrawScoresheet();
  Game.PointsGoal = static_cast<std::int16_t>(GetPointsGoal());
  const int goal = Game.PointsGoal;
  Game.PlayerScore = static_cast<std::int16_t>(std::min(Game.PlayerScore + Game.PlayerRoundPoints, goal));
  Game.OpponentScore = static_cast<std::int16_t>(std::min(Game.OpponentScore + Game.OpponentRoundPoints, goal));
  Game.RoundPointsInScore = true;
  if (Game.PlayerScore >= goal || Game.OpponentScore >= goal) {
    Game.GameOverFlag = true;
    if (notes.opponentScore + Game.OpponentRoundPoints > goal)
      Game.OpponentRoundPoints = static_cast<std::int16_t>(goal - notes.opponentScore);
    if (notes.playerScore + Game.PlayerRoundPoints > goal)
      Game.PlayerRoundPoints = static_cast<std::int16_t>(goal - notes.playerScore);
  } else {
    Game.GameOverFlag = false;
  }
  Table().ShowStatusDisplay(kLineRoundEnd);
  if (!Game.GameOverFlag)
    RoundSound(Game.PlayerRoundPoints < Game.OpponentRoundPoints ? Options.SoundRoundLose : Options.SoundRoundWin);
  // Nothing of a round whose session ended meanwhile is counted or recorded
  // on the game that came back to the table.
  if (mark.RoundChanged()) return;
  if (Game.PlayerRoundPoints > Game.OpponentRoundPoints) {
    ++Game.RoundsWon;
    AddScenarioTrack(kPlayerSide, 120, 0);
  } else if (Game.PlayerRoundPoints < Game.OpponentRoundPoints) {
    ++Game.RoundsLost;
    AddScenarioTrack(kOpponentSide, 120, 0);
  } else {
    AddScenarioTrack(kNobody, 121, 0);
  }
  Keeper().AddRoundToScoreboard(Game.PlayerRoundPoints, Game.OpponentRoundPoints);
  StandingRemark();
  if (mark.RoundChanged()) return;
  Game.ResultsWindowOpen = true;

  if (!SelfPlaying()) {
    SetMousePointer(kPointerNormal);
    Game.EndRoundReplay = Game.EndRoundUndo = Game.EndRoundDisconnect = false;
    if (!Game.GameOverFlag) {
      Game.RoundStandingText = Game.PlayerScore > Game.OpponentScore   ? "You are currently ahead "
                               : Game.PlayerScore < Game.OpponentScore ? "You are currently behind "
                                                                       : "You are currently level ";
      const int choice = AskEndRound();
      if (mark.RoundChanged()) return;
      if (Peer().OnlineGame())
        Game.EndRoundDisconnect = choice == kEndRoundReplay;
      else {
        Game.EndRoundReplay = choice == kEndRoundReplay;
        Game.EndRoundUndo = choice == kEndRoundUndo;
      }
    }
    if (Peer().OnlineGame()) {
      if (Game.EndRoundDisconnect) {
        IPLinkPrepareDrop(true);
        Game.ResultsWindowOpen = false;
        return;
      }
    } else if (Game.EndRoundReplay) {
      TakeRoundBack(notes);
      ReplayRound();
      return;
    } else if (Game.EndRoundUndo) {
      if (UndoRound(notes)) return;
      ClearRoundPoints();
      Keeper().RedrawScoresheet();
      WaitForSilence();
    } else {
      ClearRoundPoints();
      Keeper().RedrawScoresheet();
      WaitForSilence();
    }
  } else {
    ClearRoundPoints();
    Keeper().RedrawScoresheet();
    WaitForSilence();
  }
  if (mark.RoundChanged()) return;
  Game.GameEndExit = false;
  if (Game.GameOverFlag) {
    EndOfGame(mark, notes, display);
    return;
  }
  // The next round.
  ++Game.RoundNumber;
  if (SelfPlaying()) WaitAMoment(Options.AutoPlaySpeed);
  if (mark.TableChanged()) return;
  Keeper().ResetGameTotals();
  Game.RedealFlag = false;
  if (Scoring.TutorialMode) DescribeScenarioTrack(kTrackPause);
  Game.ResultsWindowOpen = false;
  NewDeal([display] { ExitAfterDealIfAsked(display); });
}

}  // namespace

void SetEndRoundResponder(EndRoundResponder responder) { Responder() = std::move(responder); }

void ShowDiscardsReview() {
  if (Responder())
    Responder()("Exchanged Cards Review", "Press \"OK\" to continue.");
  else
    Shell().ShowDiscardsReview();
}

void CountSkunks(bool won, int margin) {
  if (margin >= 61)
    Keeper().CountSkunk(won, true);
  else if (margin >= 31)
    Keeper().CountSkunk(won, false);
}

namespace {
RoundStepWatcher& Watcher() {
  static RoundStepWatcher watcher;
  return watcher;
}
}  // namespace

void SetRoundStepWatcher(RoundStepWatcher watcher) { Watcher() = std::move(watcher); }

bool RoundStepTaken(const QString& step) { return Watcher() && Watcher()(step); }

void EndRound(bool quiet) {
  if (RoundStepTaken(QString("EndRound(%1)").arg(quiet ? 1 : 0))) return;
  TrapVoid(Loc("Gamectrl:EndRound", quiet), [&] {
    const DisplayNotes display;
    Game.RestartInProgress = false;
    const TurnMark mark;
    if (Peer().OnlineGame() && Peer().ProtocolLevel() > 1) Peer().ReleaseInput();
    Table().HideGo();
    Scoring.PegScenarioCount = Scoring.PegScenarioBase = 0;
    if (Game.RoundPhase == kPhasePlay && !Game.GoalReached && !RulesInForce().showFirst) {
      EndOfPlay(mark);
      return;
    }
    EndOfRound(mark, display);
  });
}

void NoteResultsWindowOpen(bool open) { Game.ResultsWindowOpen = open; }

void ForgetGameMarginText() { Game.GameMarginText.clear(); }
