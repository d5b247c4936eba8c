/*
 * Carries the mouse from the main form's widgets to the game. InstallPointerEvents puts an event
 * filter on each surface, which turns Qt's events into button, shift and position and calls that
 * surface's handler. A press that is accepted sets Mouse.MouseDownPending, and the release
 * handlers that pair with a press do nothing without it. Most of the work is done at the release,
 * guarded by Game.PointerEventBusy, and ends in table_clicks, the status bar or the pop-up menu.
 * Game.MustWait and Game.CardActionBusy hold back clicks that come out of turn.
 */
#include "shell/window/table_events.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <cmath>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/pointers.h"
#include "foundation/app/rule_prompts.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "online/online_state.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/busy_flags.h"
#include "rules/engine/game_state.h"
#include "rules/engine/round_end.h"
#include "rules/engine/show.h"
#include "rules/engine/shuffle.h"
#include "rules/scoring/autoplay.h"
#include "rules/scoring/commentary_track.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/entry.h"
#include "shell/commands/commands_state.h"
#include "shell/commands/player_commands.h"
#include "shell/preferences/config_state.h"
#include "shell/record_windows/round_details.h"
#include "shell/window/hand_events.h"
#include "shell/window/main_form.h"
#include "shell/window/menus.h"
#include "shell/window/pointer_moves.h"
#include "shell/window/pointer_state.h"
#include "shell/window/table_clicks.h"
#include "table/audio/audio_state.h"
#include "table/cards/flying_card.h"
#include "table/cards/super_slide.h"
#include "table/display/display_state.h"
#include "table/display/status_bar.h"
#include "table/display/status_pointer.h"
#include "table/display/status_tips.h"
#include "table/display/table_cards.h"

namespace {

// The pop-up menu opened away from a card: it has no Play item.
void OpenPopup() {
  PreparemenuPopup(-1);
  DoPopupMenu();
}

// A move over a plain surface takes the highlight off the bar, and shows
// the wait pointer while the game plays itself.
void PlainMove() {
  ClearButtonHilite();
  if (Scoring.AutoPlayActive) SetMousePointer(kPointerWait);
}

// A release counts only after a press that was accepted.
bool TakePress() {
  // The flag is one for all surfaces and is used up here, so one press serves one release. A press
  // handler that refuses a click simply leaves the flag unset.
  if (!Mouse.MouseDownPending) return false;
  Mouse.MouseDownPending = false;
  return true;
}

// One release is handled at a time; one that comes meanwhile is dropped.
bool TakeRelease() {
  // After a true result the caller has to reach EndRelease, or EndPointerEvent, on every way out;
  // otherwise later releases would find the pointer still busy and be dropped.
  if (Game.PointerEventBusy) return false;
  BeginPointerEvent();
  return true;
}

void EndRelease() { EndPointerAction(); }

// The callers test this before TakeRelease and return at once, so that a release left alone here
// has not begun a pointer event that nobody would end.
bool RightWhileFloating(int button) { return button == 2 && FloatCardVisible(); }

// A double click swallows the release that follows it, and a player who
// keeps double-clicking is told that one click will do.
void SeenDoubleClick() {
  Mouse.DoubleClickSeen = true;
  TrapDoubleClick();
}

// A crib pile taken as a box: its card and the strip of the card beneath.
bool InCribBox(double x, double y, int left, int top) {
  // With left 300, CardWidth 70 and CardPitch 20 the box runs from 300 to 375, both edges
  // included.
  return x >= left && x <= left + Layout.CardWidth + Layout.CardPitch / 4.0 && y >= top && y <= top + Layout.CardHeight;
}

}  // namespace

// ---- The stock ----

void DeckBox_MouseDown(int button, int shift, double x, double y) {
  // The press is marked without a condition; whether the click may act is decided at the release.
  TrapVoid(Loc("Duravozo:DeckBox_MouseDown", button, shift, x, y), [] { Mouse.MouseDownPending = true; });
}

void DeckBox_MouseUp(int button, int shift, double x, double y) {
  TrapVoid(Loc("Duravozo:DeckBox_MouseUp", button, shift, x, y), [&] {
    if (!TakePress()) return;
    ResetSpeechActions();
    if (!TakeRelease()) return;
    // This test comes after TakeRelease, unlike on the other surfaces, because the right button
    // has work to do here while a card floats. The branch therefore ends the pointer event itself.
    if (button == 2 && FloatCardVisible()) {
      SuperSlideCheckPop();
      EndPointerEvent();
      return;
    }
    // The flag is cleared before the busy test, so that the release is swallowed even during a
    // card action and the next click is not lost to it.
    if (Mouse.DoubleClickSeen) {
      Mouse.DoubleClickSeen = false;
    } else if (Game.CardActionBusy) {
    } else if (!Mouse.DragStepRunning) {
      if (button == 2 && !Layout.DeckFaceUp && !Game.MustWait) {
        OpenPopup();
      } else if (button == 1 || button == 3) {
        // The step is noted as under way before the click is carried out and the wait is cleared
        // after it, so the order of these three calls matters. Button 3 is passed on as a plain
        // left click.
        NoteStepUnderWay(true);
        DeckMouseUp(1, shift, x, y);
        ClearMustWait();
      }
    } else if (button == 1 || button == 3) {
      // While a drag step runs the click is not carried out here; its shift state and place are
      // handed to StorePendingRelease.
      StorePendingRelease(shift, x, y);
    }
    EndRelease();
  });
}

void DeckBox_DblClick() {
  TrapVoid(Loc("Duravozo:DeckBox_DblClick"), [] {
    if (!FloatCardVisible()) SeenDoubleClick();
  });
}

// ---- The pile ----

void DiscardArea_MouseDown(int button, int shift, double x, double y) {
  TrapVoid(Loc("Duravozo:DiscardArea_MouseDown", button, shift, x, y), [&] {
    ResetSpeechActions();
    if (RightWhileFloating(button)) return;
    // The pile's place covers most of the table: in the discard a click
    // there is the table click that throws the selected cards, so its press
    // is marked too.
    if ((Game.RoundPhase != kPhasePlay && Game.RoundPhase != kPhaseThrow) || Game.MustWait) return;
    Mouse.MouseDownPending = true;
    // The card under the press is stored, to be compared with the one under the release. In the
    // throw no pile card is chosen, so none is looked up.
    if (Game.RoundPhase == kPhasePlay) GetSelectedDiscard(x, y);
  });
}

void DiscardArea_MouseMove(int button, int shift, double x, double y) {
  TrapVoid(Loc("Duravozo:DiscardArea_MouseMove", button, shift, x, y), [] { PlainMove(); });
}

void DiscardArea_MouseUp(int button, int shift, double x, double y) {
  TrapVoid(Loc("Duravozo:DiscardArea_MouseUp", button, shift, x, y), [&] {
    if (!TakePress()) return;
    ResetSpeechActions();
    if (RightWhileFloating(button) || !TakeRelease()) return;
    // The pile does not swallow the release after a double click.
    Mouse.DoubleClickSeen = false;
    if (!Game.MustWait) {
      if (button == 2) {
        OpenPopup();
      } else if (Game.RoundPhase == kPhasePlay) {
        // GetSelectedDiscard overwrites PileCardUnderPointer, so the press's card is saved first.
        // Pressing on card 7 and letting go on card 6 gives 7 and 6, and nothing is marked; with 7
        // both times DiscardMouseUp finds the right card still stored.
        const std::int16_t atPress = Mouse.PileCardUnderPointer;
        GetSelectedDiscard(x, y);
        if (Mouse.PileCardUnderPointer == atPress) {
          // A 0 at both ends means no card of the current count. It may still be a card of an
          // earlier count, which OnPlayedCards rules out before the click is taken as one on the
          // table. In the play TableMouseUp then acts only if the cards-on-table view is up.
          if (atPress != 0)
            DiscardMouseUp();
          else if (!OnPlayedCards(x, y))
            TableMouseUp(1, 1);
        }
      } else if (Game.RoundPhase == kPhaseThrow) {
        TableMouseUp(x, y);
      }
    }
    EndRelease();
  });
}

void DiscardArea_DblClick() {
  TrapVoid(Loc("Duravozo:DiscardArea_DblClick"), [] {
    if (!FloatCardVisible()) SeenDoubleClick();
  });
}

// ---- The table ----

void Table_MouseDown(int button, int shift, double x, double y) {
  TrapVoid(Loc("Duravozo:Table_MouseDown", button, shift, x, y), [&] {
    ResetSpeechActions();
    if (RightWhileFloating(button)) return;
    // The state at the press is noted for the release, which drops the click if
    // Game.CardActionBusy is set. The press is still marked as pending, so that its release is
    // taken and can clear the double-click flag.
    NoteCardActionBusy(App.InDoEvents || Game.MustWait);
    // A drag step that never ended is over.
    Mouse.DragStepRunning = false;
    Mouse.MouseDownPending = true;
    // The cards-on-table view takes its clicks at the release.
    if (Layout.CardsOnTable) return;
    // Pressing on a crib pile shows its cards while the button is held. ExCardsShown records whose
    // they are, so that the release knows what to put away. The opponent's are shown only with the
    // cards face up or the quick peek allowed.
    if (button == 1 && Game.PlayerCribCount > 0 && InCribBox(x, y, Layout.PlayerCribX, Layout.PlayerCribY)) {
      ShowExCards(false);
      Layout.ExCardsShown = kPlayerSide;
    } else if (Game.OpponentCribCount > 0 && InCribBox(x, y, Layout.OpponentCribX, Layout.OpponentCribY)) {
      if (button == 1 && (Options.OpponentFaceUp != 0 || Options.QuickPeek != 0)) {
        ShowOppExCards();
        Layout.ExCardsShown = kOpponentSide;
      }
    }
  });
}

void Table_MouseMove(int button, int shift, double x, double y) {
  TrapVoid(Loc("Duravozo:Table_MouseMove", button, shift, x, y), [] { PlainMove(); });
}

void Table_MouseUp(int button, int shift, double x, double y) {
  TrapVoid(Loc("Duravozo:Table_MouseUp", button, shift, x, y), [&] {
    if (!TakePress()) return;
    ResetSpeechActions();
    if (RightWhileFloating(button) || !TakeRelease()) return;
    if (Mouse.DoubleClickSeen) {
      Mouse.DoubleClickSeen = false;
      EndRelease();
      return;
    }
    // This comes after the double-click test, so a release that arrives during a wait still uses
    // up the flag.
    if (Game.MustWait || Game.CardActionBusy) {
      EndRelease();
      return;
    }
    if (Layout.CardsOnTable) {
      if (button == 1) TableMouseUp(x, y);
      EndRelease();
      return;
    }
    if (button == 1) {
      MainForm* f = TheMainForm();
      const bool floating = FloatCardVisible();
      // The release that ends a look at the player's crib is not a table click. With cards
      // selected it is one: the test fails, and the release goes on to TableMouseUp, which throws
      // the cards.
      if (Layout.ExCardsShown == kPlayerSide && Game.PlayerCribCount > 0 && Game.PlayerSelectedCount == 0 && floating) {
        Layout.ExCardsShown = 0;
        if (f) f->picFloatCard->hide();
      } else if (Layout.ExCardsShown == kOpponentSide && Game.OpponentCribCount > 0 && floating) {
        if (Options.OpponentFaceUp != 0 || Options.QuickPeek != 0) {
          Layout.ExCardsShown = 0;
          if (f) f->picFloatCard->hide();
        }
      } else if (!Scoring.ClaimingMuggins && Game.ShowingCrib != kPlayerSide && Game.OpponentCribCount > 0 &&
                 InCribBox(x, y, Layout.OpponentCribX, Layout.OpponentCribY)) {
        // Not a click on the table: the opponent's crib pile.
      } else {
        TableMouseUp(x, y);
      }
    } else if (button == 2) {
      OpenPopup();
    }
    EndRelease();
  });
}

void Table_DblClick() {
  TrapVoid(Loc("Duravozo:Table_DblClick"), [] {
    if (!FloatCardVisible()) SeenDoubleClick();
  });
}

// ---- The opponent's hand ----

void OpponentArea_MouseDown(int button, int shift, double x, double y) {
  TrapVoid(Loc("Duravozo:OpponentArea_MouseDown", button, shift, x, y), [&] {
    ResetSpeechActions();
    if (RightWhileFloating(button)) return;
    // The right edge of the spread is one full card plus a step for each further card. With left
    // 50, CardWidth 70, six cards and a step of 20 it is 50 + 70 + 100 = 220.
    const double right =
        Layout.OpponentSpreadLeft + Layout.CardWidth + (Game.OpponentHandCount - 1) * Layout.OpponentCardStep;
    if (button == 1 && Options.OpponentFaceUp == 0 && Options.ShowOpponentFaceUp == 0 && !Scoring.AutoPlayActive &&
        !Online.OnlineGame && Options.QuickPeek != 0 && x >= Layout.OpponentSpreadLeft && x <= right) {
      // The peek works by switching the face-up option itself on while the button is held.
      // OpponentPeek marks that as temporary, and the release puts the option back to 0. The peek
      // begins only if the option was 0, so nothing the player had set is lost.
      Mouse.OpponentPeek = true;
      Options.OpponentFaceUp = -1;
      SortOpponent();
      ShowOpponent(true);
    }
    Mouse.MouseDownPending = true;
  });
}

void OpponentArea_MouseMove(int button, int shift, double x, double y) {
  TrapVoid(Loc("Duravozo:OpponentArea_MouseMove", button, shift, x, y), [] { PlainMove(); });
}

void OpponentArea_MouseUp(int button, int shift, double x, double y) {
  TrapVoid(Loc("Duravozo:OpponentArea_MouseUp", button, shift, x, y), [&] {
    if (!TakePress()) return;
    ResetSpeechActions();
    if (RightWhileFloating(button)) return;
    // The peek is ended before anything else is considered, so that a release that closes it does
    // not also mark a card for a muggins claim.
    if (Mouse.OpponentPeek) {
      Mouse.OpponentPeek = false;
      Options.OpponentFaceUp = 0;
      ShowOpponent(true);
    } else if (Game.RoundPhase == kPhaseShow && Game.ShowingCrib == kNobody && Scoring.ClaimingMuggins) {
      // The mark needs only the horizontal place, as a whole pixel. In the default rounding mode
      // halves go to the even number: 12.5 gives 12 and 13.5 gives 14.
      HiliteOpponent(static_cast<int>(std::nearbyint(x)));
    } else if (button == 2 && !Game.MustWait) {
      OpenPopup();
    }
  });
}

// ---- The pegboard, the scoresheet, the rules panel and the banners ----

void Pegboard_MouseDown(int button, int shift, double x, double y) {
  TrapVoid(Loc("Duravozo:Pegboard_MouseDown", button, shift, x, y), [&] {
    ResetSpeechActions();
    if (RightWhileFloating(button) || Game.MustWait) return;
    Mouse.MouseDownPending = true;
    MainForm* f = TheMainForm();
    if (f && button == 2 && f->Pegboard->isVisible()) {
      // Hidden while the button is held, to show what lies beneath.
      f->Pegboard->hide();
      // The release shows the board again only if this flag is set, so a right click that hid
      // nothing changes nothing.
      Mouse.PegboardHeld = true;
    }
  });
}

void Pegboard_MouseMove(int button, int shift, double x, double y) {
  TrapVoid(Loc("Duravozo:Pegboard_MouseMove", button, shift, x, y), [] { PlainMove(); });
}

void Pegboard_MouseUp(int button, int shift, double x, double y) {
  TrapVoid(Loc("Duravozo:Pegboard_MouseUp", button, shift, x, y), [&] {
    if (!TakePress()) return;
    ResetSpeechActions();
    if (RightWhileFloating(button) || Game.MustWait) return;
    MainForm* f = TheMainForm();
    if (button == 1) {
      ShowRoundDetails();
    } else if (button == 2 && f && Mouse.PegboardHeld) {
      Mouse.PegboardHeld = false;
      f->Pegboard->show();
    }
  });
}

void picScoresheet_MouseMove(int button, int shift, double x, double y) {
  TrapVoid(Loc("Duravozo:picScoresheet_MouseMove", button, shift, x, y), [] { PlainMove(); });
}

void picScoresheet_MouseUp(int button, int shift, double x, double y) {
  // No press is asked for here: the filter passes no press of the scoresheet, the rules panel or
  // the banners on, so TakePress would refuse every plain click on them.
  TrapVoid(Loc("Duravozo:picScoresheet_MouseUp", button, shift, x, y), [&] {
    ResetSpeechActions();
    if (RightWhileFloating(button) || Game.MustWait) return;
    if (button == 1) {
      ShowRoundDetails();
    } else if (button == 2) {
      OpenPrefPage(14);
    }
  });
}

void picRules_MouseMove(int button, int shift, double x, double y) {
  TrapVoid(Loc("Duravozo:picRules_MouseMove", button, shift, x, y), [] { PlainMove(); });
}

void picRules_MouseUp(int button, int shift, double x, double y) {
  TrapVoid(Loc("Duravozo:picRules_MouseUp", button, shift, x, y), [&] {
    ResetSpeechActions();
    if (RightWhileFloating(button) || button != 2 || Game.MustWait) return;
    // The page follows what the panel shows at the moment; with the scoring shown it is the page
    // that the scoresheet opens too.
    OpenPrefPage(Layout.RulesPanelShowsScoring ? 14 : 13);
  });
}

void picBanner_MouseMove(int index, int button, int shift, double x, double y) {
  TrapVoid(Loc("Duravozo:picBanner_MouseMove", index, button, shift, x, y), [] { PlainMove(); });
}

void picBanner_MouseUp(int index, int button, int shift, double x, double y) {
  TrapVoid(Loc("Duravozo:picBanner_MouseUp", index, button, shift, x, y), [&] {
    ResetSpeechActions();
    if (RightWhileFloating(button)) return;
    if (button == 2 && !Game.MustWait) OpenPopup();
  });
}

// ---- The status bar ----

namespace {

// The online button works while the program waits for the peer: the busy
// flags are the same after its press and release as before.
template <typename F>
void WithFlagsKept(F&& body) {
  // The flags are copied before the call and written back after it, so whatever the button's
  // handler does to them is undone and the wait for the peer goes on.
  const BusyFlags kept = KeepBusyFlags();
  body();
  RestoreBusyFlags(kept);
}

bool OnOnlineButton(int e) { return Online.OnlineGame && e == Layout.OnlineButton; }

}  // namespace

void picStatusBar_MouseDown(int button, int shift, double x, double y) {
  TrapVoid(Loc("Duravozo:picStatusBar_MouseDown", button, shift, x, y), [&] {
    ResetSpeechActions();
    if (RightWhileFloating(button)) return;
    Layout.ForceButtonRedraw = false;
    const int e = WhereMouseOnStatus(x, y);
    // The online button is tested first, because the branches below would refuse it during a wait.
    // An element of 0 is no element, and a press there is not marked.
    if (OnOnlineButton(e)) {
      WithFlagsKept([&] {
        Mouse.MouseDownPending = true;
        StatusBarMouseDown(button, shift, x, y);
      });
    } else if (e == 0) {
    } else if (Online.OnlineGame && Scoring.AutoPlayActive && e != Layout.ButtonCount) {
    } else if (Game.MustWait && !Scoring.AutoPlayActive && Game.CutForDealState == 0) {
      // A press refused during a wait is noted as busy and not marked as pending, so its release
      // does nothing. A cut for the deal is let through although MustWait is set.
      NoteCardActionBusy(true);
      if (Game.PlayStatus == kStatusOpponentActs && !Online.OnlineGame) ErrorMessage(kPromptWaitYourTurn);
    } else {
      NoteCardActionBusy(false);
      NoteStepUnderWay(true);
      Mouse.MouseDownPending = true;
      StatusBarMouseDown(button, shift, x, y);
      // In an online game or while the game plays itself the wait is left for the release to
      // settle.
      if (!Scoring.AutoPlayActive && !Online.OnlineGame) ClearMustWait();
    }
  });
}

void picStatusBar_MouseMove(int button, int shift, double x, double y) {
  TrapVoid(Loc("Duravozo:picStatusBar_MouseMove", button, shift, x, y), [&] {
    Layout.ForceButtonRedraw = false;
    const int e = WhereMouseOnStatus(x, y);
    const bool online = Online.OnlineGame && !Scoring.AutoPlayActive && e == Layout.OnlineButton;
    if (online)
      SetMousePointer(kPointerNormal);
    else
      ResetMousePointer();
    if ((!Game.CardActionBusy && !Game.MustWait) || online || Scoring.AutoPlayActive) {
      Mouse.StatusBarHoverActive = true;
      // Hovering counts as a step while the bar redraws its highlight. The wait is read before and
      // handed back afterwards, so that moving the mouse neither ends a wait nor starts one.
      const bool wait = Game.MustWait;
      NoteStepUnderWay(true);
      if (!Layout.AwaitingStart) StatusBarMouseMove(button, shift, x, y);
      NoteStepUnderWay(wait);
      Mouse.StatusBarHoverActive = false;
    }
  });
}

void picStatusBar_MouseUp(int button, int shift, double x, double y) {
  TrapVoid(Loc("Duravozo:picStatusBar_MouseUp", button, shift, x, y), [&] {
    if (!TakePress()) return;
    ResetSpeechActions();
    if (RightWhileFloating(button)) return;
    const int e = WhereMouseOnStatus(x, y);
    // The online button returns before TakeRelease, so it answers even while another release is
    // being handled, and there is no pointer event to end.
    if (OnOnlineButton(e)) {
      WithFlagsKept([&] { StatusBarMouseUp(button, shift, x, y); });
      return;
    }
    // The order of the two tests matters: off the elements no pointer event is begun, so none has
    // to be ended.
    if (e == 0 || !TakeRelease()) return;
    if (Mouse.DoubleClickSeen) {
      // The last button of an online game gets past the busy test, as it has to answer while cards
      // are moving or the peer is awaited.
      Mouse.DoubleClickSeen = false;
    } else if (Game.CardActionBusy && !Scoring.AutoPlayActive && (e != Layout.ButtonCount || !Online.OnlineGame)) {
    } else if (Online.OnlineGame && Scoring.AutoPlayActive && e != Layout.ButtonCount) {
    } else {
      // Offline the wait ends after the click, unless the game plays itself without AutoPlayMode.
      // In the other cases it ends only if there was none before: an online click made during a
      // wait leaves the wait standing, one made outside it clears what NoteStepUnderWay set.
      const bool wasWaiting = Game.MustWait;
      NoteStepUnderWay(true);
      StatusBarMouseUp(button, shift, x, y);
      if (!Online.OnlineGame && (!Scoring.AutoPlayActive || Scoring.AutoPlayMode))
        ClearMustWait();
      else if (!wasWaiting)
        ClearMustWait();
    }
    EndRelease();
  });
}

bool StartLabelOffered() { return Layout.AwaitingStart && !Online.OnlineGame; }

// The label is pressed by a press and a release at its centre, so the keyboard takes the same way
// as the mouse. The press has to come first, since the release is refused without it.
void PressStartLabel() {
  if (!StartLabelOffered()) return;
  const QPoint at = StartLabelPlace().center();
  picStatusBar_MouseDown(1, 0, at.x(), at.y());
  picStatusBar_MouseUp(1, 0, at.x(), at.y());
}

void picStatusBar_DblClick() {
  TrapVoid(Loc("Duravozo:picStatusBar_DblClick"), [] {
    // While the game plays itself a double click is not noted, so quick clicks on the bar are not
    // swallowed.
    if (FloatCardVisible() || Scoring.AutoPlayActive) return;
    SeenDoubleClick();
  });
}

// ---- The claim buttons and the tutorial panel ----

void cmdScore_Click(int index) {
  TrapVoid(Loc("Duravozo:cmdScore_Click", index), [&] {
    ResetSpeechActions();
    if (Game.PointerEventBusy || Game.MustWait || Game.CardActionBusy || Scoring.AutoPlayActive) return;
    ClickcmdScore(index);
  });
}

void Command1_MouseDown(int index, int button, int shift, double x, double y) {
  TrapVoid(Loc("Duravozo:Command1_MouseDown", index, button, shift, x, y), [&] {
    ResetSpeechActions();
    if (RightWhileFloating(button)) return;
    // The click itself carries no modifier keys, so they are noted at the press. Any modifier
    // counts, not only Shift, and Command1_Click clears the note when button 2 has used it.
    if (shift != 0) App.ShiftClick = true;
  });
}

void Command1_Click(int index) {
  TrapVoid(Loc("Duravozo:Command1_Click", index), [&] {
    if (!Commentary().PanelButtonsLive) return;
    // Help returns before the panel is shut, so the commentary stays paused and its buttons stay
    // live. The other buttons go on to end the pause, which also makes a second click do nothing.
    if (index == 0) {
      ShowHelp(3333);
      return;
    }
    MainForm* f = TheMainForm();
    if (f) f->Command1[2]->setEnabled(false);
    if (index == 1) {
      ProcessAPButton(3, 1);
    } else if (index == 2) {
      if (App.ShiftClick) RunTutorialAhead();
      App.ShiftClick = false;
      if (f) {
        f->Label1[0]->setText("Tutorial is advancing ...");
        f->Label1[1]->clear();
      }
    }
    // The pause of the commentary ends.
    Commentary().PanelButtonsLive = false;
  });
}

// ---- Routing ----

namespace {

enum class Surface { Hand, Deck, Pile, Table, Opponent, Pegboard, Scoresheet, Rules, Banner0, Banner1, StatusBar };

int ButtonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton:
      return 1;
    case Qt::RightButton:
      return 2;
    case Qt::MiddleButton:
      return 4;
    default:
      return 0;
  }
}

// The buttons add up: left and right held together give 1 + 2 = 3.
int ButtonsHeld(Qt::MouseButtons b) {
  return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

// The keys add up as well: Shift is 1, Control 2 and Alt 4, so Control with Alt gives 6.
int ShiftOf(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// One filter serves one widget, and surface_ tells it which handlers to call. Mouse events are
// consumed, so neither the widget's own handling nor its parent sees a click a second time;
// leaving the bar and the keys it does not use are passed on.
class SurfaceEvents : public QObject {
 public:
  SurfaceEvents(QObject* parent, Surface surface) : QObject(parent), surface_(surface) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type t = event->type();
    if (t == QEvent::Leave && surface_ == Surface::StatusBar) {
      ClearButtonHilite();
      return false;
    }
    if (t == QEvent::KeyPress && surface_ == Surface::StatusBar) return StatusBarKey(static_cast<QKeyEvent*>(event));
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease && t != QEvent::MouseMove &&
        t != QEvent::MouseButtonDblClick)
      return QObject::eventFilter(watched, event);
    auto* m = static_cast<QMouseEvent*>(event);
    const double x = m->position().x(), y = m->position().y();
    const int shift = ShiftOf(m->modifiers());
    // A move has no button of its own, so the buttons held are passed for it, while a press or
    // release passes the one that changed. Letting go of the left button with the right still down
    // gives 3; letting go of the right with the left down stays 2.
    int button = t == QEvent::MouseMove ? ButtonsHeld(m->buttons()) : ButtonOf(m->button());
    // Both buttons together count as button 3 (the left one to the hand).
    if (t != QEvent::MouseMove && button == 1 && (m->buttons() & Qt::RightButton)) button = 3;
    switch (t) {
      case QEvent::MouseButtonPress:
        Press(button, shift, x, y);
        break;
      case QEvent::MouseButtonRelease:
        Release(button, shift, x, y);
        break;
      case QEvent::MouseMove:
        Move(button, shift, x, y);
        break;
      default:
        DoubleClick();
        // A double click comes between a release and a release of its own
        // with no press: that release is the one it swallows, so it pairs
        // with the double click rather than leaving the flag to swallow a
        // later click.
        if (Mouse.DoubleClickSeen && surface_ != Surface::Pile) Mouse.MouseDownPending = true;
        break;
    }
    return true;
  }

 private:
  // Space, Return or keypad Enter on the bar that has the keyboard presses the label it offers.
  static bool StatusBarKey(const QKeyEvent* key) {
    const int k = key->key();
    if (k != Qt::Key_Space && k != Qt::Key_Return && k != Qt::Key_Enter) return false;
    // A key held down repeats its press, and only the first one may start the game. A key that is
    // not used returns false and goes on to the widget.
    if (key->isAutoRepeat() || !StartLabelOffered()) return false;
    PressStartLabel();
    return true;
  }
  void Press(int b, int s, double x, double y) {
    switch (surface_) {
      case Surface::Hand:
        PlayerArea_MouseDown(b, s, x, y);
        break;
      case Surface::Deck:
        DeckBox_MouseDown(b, s, x, y);
        break;
      case Surface::Pile:
        DiscardArea_MouseDown(b, s, x, y);
        break;
      case Surface::Table:
        Table_MouseDown(b, s, x, y);
        break;
      case Surface::Opponent:
        OpponentArea_MouseDown(b, s, x, y);
        break;
      case Surface::Pegboard:
        Pegboard_MouseDown(b, s, x, y);
        break;
      case Surface::StatusBar:
        picStatusBar_MouseDown(b, s, x, y);
        break;
      // The surfaces not named here act on the release alone.
      default:
        break;
    }
  }
  void Release(int b, int s, double x, double y) {
    switch (surface_) {
      case Surface::Hand:
        PlayerArea_MouseUp(b, s, x, y);
        break;
      case Surface::Deck:
        DeckBox_MouseUp(b, s, x, y);
        break;
      case Surface::Pile:
        DiscardArea_MouseUp(b, s, x, y);
        break;
      case Surface::Table:
        Table_MouseUp(b, s, x, y);
        break;
      case Surface::Opponent:
        OpponentArea_MouseUp(b, s, x, y);
        break;
      case Surface::Pegboard:
        Pegboard_MouseUp(b, s, x, y);
        break;
      case Surface::Scoresheet:
        picScoresheet_MouseUp(b, s, x, y);
        break;
      case Surface::Rules:
        picRules_MouseUp(b, s, x, y);
        break;
      case Surface::Banner0:
        picBanner_MouseUp(0, b, s, x, y);
        break;
      case Surface::Banner1:
        picBanner_MouseUp(1, b, s, x, y);
        break;
      case Surface::StatusBar:
        picStatusBar_MouseUp(b, s, x, y);
        break;
    }
  }
  void Move(int b, int s, double x, double y) {
    switch (surface_) {
      case Surface::Hand:
        PlayerArea_MouseMove(b, s, x, y);
        break;
      // Moves over the stock have no effect, which is why it is routed without mouse tracking.
      case Surface::Deck:
        break;
      case Surface::Pile:
        DiscardArea_MouseMove(b, s, x, y);
        break;
      case Surface::Table:
        Table_MouseMove(b, s, x, y);
        break;
      case Surface::Opponent:
        OpponentArea_MouseMove(b, s, x, y);
        break;
      case Surface::Pegboard:
        Pegboard_MouseMove(b, s, x, y);
        break;
      case Surface::Scoresheet:
        picScoresheet_MouseMove(b, s, x, y);
        break;
      case Surface::Rules:
        picRules_MouseMove(b, s, x, y);
        break;
      case Surface::Banner0:
        picBanner_MouseMove(0, b, s, x, y);
        break;
      case Surface::Banner1:
        picBanner_MouseMove(1, b, s, x, y);
        break;
      case Surface::StatusBar:
        picStatusBar_MouseMove(b, s, x, y);
        break;
    }
  }
  void DoubleClick() {
    switch (surface_) {
      case Surface::Hand:
        PlayerArea_DblClick();
        break;
      case Surface::Deck:
        DeckBox_DblClick();
        break;
      case Surface::Pile:
        DiscardArea_DblClick();
        break;
      case Surface::Table:
        Table_DblClick();
        break;
      case Surface::StatusBar:
        picStatusBar_DblClick();
        break;
      default:
        break;
    }
  }

  Surface surface_;
};

// The filter is a child of its widget, so Qt deletes it together with the widget. Without
// tracking, moves arrive only while a button is held.
void Route(QWidget* w, Surface surface, bool tracking) {
  if (!w) return;
  w->setMouseTracking(tracking);
  w->installEventFilter(new SurfaceEvents(w, surface));
}

}  // namespace

// The form's widgets have to exist before this is called: one that is still null is passed over
// silently and would stay deaf to the mouse.
void InstallPointerEvents(MainForm* f) {
  if (!f) return;
  Route(f->PlayerArea, Surface::Hand, true);
  Route(f->DeckBox, Surface::Deck, false);
  Route(f->DiscardArea, Surface::Pile, true);
  Route(f->Table, Surface::Table, true);
  Route(f->OpponentArea, Surface::Opponent, true);
  Route(f->Pegboard, Surface::Pegboard, true);
  Route(f->picScoresheet, Surface::Scoresheet, true);
  Route(f->picRules, Surface::Rules, true);
  Route(f->picBanner[0], Surface::Banner0, true);
  Route(f->picBanner[1], Surface::Banner1, true);
  Route(f->picStatusBar, Surface::StatusBar, true);
}
