#include "shell/window/spoken_commands.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetricsF>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/app/rule_prompts.h"
#include "foundation/app/spoken_press.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/busy_flags.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/cut_for_deal.h"
#include "rules/engine/game_state.h"
#include "rules/engine/player_moves.h"
#include "rules/engine/rules.h"
#include "rules/scoring/declarations.h"
#include "rules/scoring/hint.h"
#include "rules/scoring/pegboard.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/entry.h"
#include "shell/commands/commands_state.h"
#include "shell/commands/game_commands.h"
#include "shell/commands/player_commands.h"
#include "shell/preferences/config_state.h"
#include "shell/window/drag_drop.h"
#include "shell/window/main_form.h"
#include "shell/window/menus.h"
#include "shell/window/pointer_moves.h"
#include "shell/window/pointer_state.h"
#include "shell/window/table_clicks.h"
#include "table/audio/audio_state.h"
#include "table/audio/speech_listen.h"
#include "table/audio/spoken_words.h"
#include "table/display/claim_buttons.h"
#include "table/display/display_state.h"
#include "table/display/hands.h"
#include "table/display/status_bar.h"
#include "table/display/table_cards.h"

namespace {

const QString kSayAgain = "Say Again";

ListenerState& S() { return Listener; }
QString Word(int i) { return Listener.SpokenWords[std::size_t(i)]; }
int Kind(int i) { return Listener.SpokenWordKinds[std::size_t(i)]; }

bool ConfirmWanted() { return Kind(1) == kWordGame ? Options.SRConfGameNow != 0 : Options.SRConfActNow != 0; }

double TextWidth(const QString& text) {
  MainForm* main = TheMainForm();
  if (!main || !main->picStatusBar) return 0;
  return QFontMetricsF(main->picStatusBar->font()).horizontalAdvance(text);
}

// How many of the words heard are held: the words refused last (a word, or
// the rank and the suit of a card not held) are not, the next word takes
// their place.
int HeldWordCount() {
  const ListenerState& s = Listener;
  return s.SpokenWordCount > 0 && s.AcceptedWordCount >= 0 && s.AcceptedWordCount < s.SpokenWordCount
             ? s.AcceptedWordCount
             : s.SpokenWordCount;
}

// Holds one more word of the command, marked when it was heard in doubt;
// a word held only to be shown refused ("okay" that confirms nothing) keeps
// no kind.
void HoldWord(const QString& word, std::optional<int> kind = std::nullopt) {
  ListenerState& s = Listener;
  const auto at = std::size_t(++s.SpokenWordCount);
  s.SpokenWords[at] = word;
  if (kind) s.SpokenWordKinds[at] = std::int16_t(*kind);
  s.SpokenWordsInDoubt[at] = s.WordInDoubt;
}

// Whether the words held are card words alone.
bool HeldCardWordsOnly() {
  const int held = HeldWordCount();
  for (int i = 1; i <= held; ++i)
    if (Kind(i) != kWordRank && Kind(i) != kWordSuit) return false;
  return true;
}

// Whether the words held begin a card command that names no whole card
// yet ("play" said alone, or with half a card): nothing of it could be
// carried out, and a command said anew is not added to it.
bool HeldCardCommandUnfinished() {
  const int held = HeldWordCount();
  if (held == 0 || Kind(1) != kWordCardVerb || Listener.PrevListenState != kListenIncomplete) return false;
  for (int i = 2; i <= held; ++i)
    if (Kind(i) != kWordRank && Kind(i) != kWordSuit) return false;
  return true;
}

void DropHeldWords() {
  Listener.SpokenWordCount = 0;
  Listener.AcceptedWordCount = 0;
  Listener.ListenState = kListenIncomplete;
}

bool SomethingHighlighted() {
  return Scoring.DiscardHiliteCount != 0 || Scoring.CribHiliteCount != 0 || Game.PlayerSelectedCount != 0 ||
         Scoring.StarterHilited;
}

// The ranks and the suits, as the game takes them.
const QStringList kRankWords{"Ace", "2", "3", "4", "5", "6", "7", "8", "9", "10", "Jack", "Queen", "King"};
const QStringList kSuitWords{"Clubs", "Diamonds", "Spades", "Hearts"};

// Whether every card of the pack is listened for (the throw and the play).
bool EveryCardNamed() {
  return !Audio.ButtonWordsActive && (Game.RoundPhase == kPhaseThrow || Game.RoundPhase == kPhasePlay);
}

// ---- The end-of-round box, watched from outside: its buttons take words
// while it is up, exactly as its clicks would. ----
class EndRoundWatch : public QObject {
 public:
  QPointer<QDialog> box;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto type = event->type();
    if ((type == QEvent::Show || type == QEvent::Hide) && watched->objectName() == "EndRnd")
      if (auto* dialog = qobject_cast<QDialog*>(watched)) type == QEvent::Show ? Opened(dialog) : Closed(dialog);
    return false;
  }

 private:
  void Opened(QDialog* dialog) {
    box = dialog;
    ResetSpeechActions();
    // A button's word is listened for only while the box shows the button:
    // without a turn to return to, a spoken Undo would take the round back
    // to nothing, and the review of the discards offers OK alone.
    const char* words[] = {"OK", "Replay", "Undo", "Details"};
    for (int i = 0; i < 4; ++i) {
      const auto* button = dialog->findChild<QPushButton*>(QString("Command%1").arg(i + 1));
      Audio.DialogSpeechWords[i] = button && !button->isHidden() ? words[i] : "";
    }
    Audio.ButtonWordsActive = true;
    Audio.RoundWordsActive = true;
    // The next utterance is heard with the box's words.
    ListenAfresh();
  }
  void Closed(QDialog* dialog) {
    if (dialog != box) return;
    Audio.ButtonWordsActive = false;
    Audio.RoundWordsActive = false;
    // The table's words are listened for again from the next utterance on.
    ListenAfresh();
  }
};

// The watch is put on the application once it exists (the programs may
// install the game's services before they make it).
EndRoundWatch& Watch() {
  static auto* watch = new EndRoundWatch;  // lives as long as the program
  static bool watching = false;
  if (!watching && qApp) {
    qApp->installEventFilter(watch);
    watching = true;
  }
  return *watch;
}

class ShellWordTaker : public SpokenWordTaker {
 public:
  void ProcessWord() override { ::ProcessWord(); }
  void ProcessDialog() override { ::ProcessDialog(); }
  void ShowTrainingMenu(bool visible) override {
    Watch();
    SetMenuItemVisible("dumspeechin", visible);
    SetMenuItemVisible("menuspeechtrain", visible);
  }
  QStringList WordsInUse() override { return SpokenWordsInUse(); }
  QList<QStringList> CardsInUse() override { return SpokenCardsInUse(); }
  bool OtherCardsInUse() override { return SpokenOtherCardsInUse(); }
  void Refused() override { SayAgain(); }
};

// The field no longer shows the words held: they have gone.
void ClearHeldWords() {
  Layout.SpeechWordsHeld = false;
  DrawButtonDown(kBarStatusField);
  S().SpokenWordCount = 0;
}

// Presses button i (0..3) of the box that listens.
void PressDialogButton(int i) {
  if (Audio.RoundWordsActive) {
    ClearHeldWords();
    if (i >= 0 && i <= 3) RoundScoreCommand(i + 1);
    return;
  }
  PressMessageButton(i + 1);
  ClearHeldWords();
}

// The claim button a claim word stands for: the status bar's button (its
// handler and its element, which also names its set flag) and the score
// panel's button number (the pair's panel button is 5 for a flush). The
// count button serves "25" and "31" only where a claim is pressed, in the play.
struct ClaimButton {
  void (*onBar)();
  int element;
  int panel;
};
std::optional<ClaimButton> ClaimButtonOf(const QString& claim, bool countToo) {
  if (claim == "15" || (countToo && (claim == "25" || claim == "31"))) return ClaimButton{ClickStatusButton4, 4, 1};
  if (claim == "Pair" || claim == "Flush") return ClaimButton{ClickStatusButton5, 5, claim == "Pair" ? 2 : 5};
  if (claim == "Sequence") return ClaimButton{ClickStatusButton6, 6, 3};
  return std::nullopt;
}

// Presses a claim button as the player's click would.
void PressClaim(const ClaimButton& b) { Options.NoScoreBar ? b.onBar() : ClickcmdScore(b.panel); }

// A claim button pressed (in the play) or only marked as set (in the show),
// as the player's declaration asks; a button already set is left alone.
void DeclareClaim(const QString& claim, bool press) {
  const std::optional<ClaimButton> b = ClaimButtonOf(claim, press);
  if (!b || ClaimButtonMarked(b->element)) return;
  if (press) {
    PressClaim(*b);
  } else if (Options.NoScoreBar) {
    MarkClaimButton(b->element, true);
    DrawButtonUp(b->element);
  } else {
    HiliteScoreButton(b->panel);
    MarkClaimButton(b->element, true);
  }
}

bool IsClaim(const QString& w) { return WhatTypeIsIt(w) == kWordClaim; }

// Whether a word can be part of a command now, whatever is said with it:
// the checks of a word that hang on the table alone. A command holding a
// word that fails them is refused, so only the words that pass are listened
// for (a claim of 31 on a count of 5 is no command, and the sounds of talk
// or noise are not to be fitted to it).
bool WordPossibleNow(const QString& w) {
  const int phase = Game.RoundPhase;
  const bool muggins = Scoring.ClaimingMuggins;
  if ((w == "Done" || w == "Pass" || w == "Go") && muggins) return false;
  if (w == "Undo") return (phase == kPhasePlay || phase == kPhaseShow) && SomethingHighlighted();
  if (phase != kPhasePlay) return true;
  const bool countEmpty = Game.CountStart > Game.PlayedCount;
  const bool twoInCount = Game.PlayedCount > Game.CountStart;
  if ((w == "Go" || w == "Pass" || w == "Declare" || w == "Select") && countEmpty && !muggins) return false;
  if (w == "Select") return muggins;
  if (w == "Pass") return Game.OpponentSaidGo;
  if (!IsClaim(w)) return true;
  const GameRules rules = RulesInForce();
  const int count = twoInCount && Game.CountStart >= 1 ? DiscardPoints() : 0;
  if (w == "Flush") return rules.scoring.playFlush && twoInCount;
  if (w == "Sequence" || w == "Pair") return twoInCount;
  if (w == "15") return twoInCount && count < 15;
  if (w == "25") return rules.scoring.twentyFive && twoInCount && count >= 15 && count <= 24;
  if (w == "31") return twoInCount && count >= 15 && (!rules.scoring.twentyFive || count >= 25);
  return true;
}

// Whether a menu command can be chosen now: its item and its menu are enabled.
bool Offered(const char* item, const char* menu) { return ItemEnabled(item) && ItemEnabled(menu); }

}  // namespace

QList<QStringList> SpokenCardsInUse() {
  return Trap<QList<QStringList>>(Loc("Speechrec:SpokenCardsInUse"), QList<QStringList>(), [] {
    QList<QStringList> cards;
    auto add = [&](CardCode code) {
      if (code == kEmptySlot || code <= 0) return;
      static const char* const kRanks[] = {"",  "Ace", "2", "3",  "4",    "5",     "6",
                                           "7", "8",   "9", "10", "Jack", "Queen", "King"};
      static const char* const kSuits[] = {"", "Clubs", "Diamonds", "Spades", "Hearts"};
      const int rank = Valueof(code), suit = Suitof(code);
      if (rank < 1 || rank > 13 || suit < 1 || suit > 4) return;
      const QStringList card{kRanks[rank], kSuits[suit]};
      if (!cards.contains(card)) cards << card;
    };
    if (Audio.ButtonWordsActive) return cards;
    const int phase = Game.RoundPhase;
    if (phase == kPhaseThrow || phase == kPhasePlay || (phase == kPhaseShow && Game.ShowingCrib == kNobody))
      for (int i = 1; i <= Game.PlayerHandCount; ++i) add(Game.PlayerHand[i]);
    // A muggins claim in the play marks the cards of the pile.
    if (phase == kPhasePlay && Scoring.ClaimingMuggins)
      for (int i = 1; i <= Game.PlayedCount; ++i) add(Game.PlayedPile[i]);
    if (phase == kPhaseShow) {
      if (Game.ShowingCrib != kNobody)
        for (const CardCode code :
             {Game.PlayerCribCards[1], Game.PlayerCribCards[2], Game.OpponentCribCards[1], Game.OpponentCribCards[2]})
          add(code);
      add(Game.Stock[Game.StockIndex]);
    }
    return cards;
  });
}

bool SpokenOtherCardsInUse() { return EveryCardNamed(); }

QStringList SpokenWordsInUse() {
  return Trap<QStringList>(Loc("Speechrec:SpokenWordsInUse"), QStringList(), [] {
    // A box takes its captions, "OK" to confirm one and "Forget" to drop it.
    if (Audio.ButtonWordsActive) {
      QStringList words{"OK", "Forget"};
      for (const QString& caption : Audio.DialogSpeechWords)
        if (!caption.isEmpty()) words << caption;
      return words;
    }
    QStringList words{"OK", "Forget", "No"};
    // A command is listened for only while its menu item is there to choose.
    if (Offered("menuHint", "menuAssistant")) words << "Hint";
    if (Offered("menuAssist", "menuAssistant")) words << "Assist";
    if (Offered("MenuQuit", "menuGame")) words << "Exit";
    if (Offered("menuEdit", "menuEdit")) words << "Preferences";
    if (Game.CutForDealState == 1) words << "Cut";
    // The ranks and suits of the cards that can be named (in the throw and
    // the play every card, a card not held being heard as itself and asked
    // again); the starter, in the show, may also be named as the stock.
    QStringList cards;
    if (EveryCardNamed())
      cards << kRankWords << kSuitWords;
    else
      for (const QStringList& card : SpokenCardsInUse()) cards << card;
    if (Game.RoundPhase == kPhaseShow) cards << "Stock";
    const bool claiming = Scoring.ClaimingMuggins;
    const GameRules rules = RulesInForce();
    switch (Game.RoundPhase) {
      case kPhaseThrow:
        words << "Discard" << cards;
        break;
      case kPhasePlay:
        words << "Play"
              << "Declare"
              << "Go"
              << "Pass"
              << "Undo" << cards << "15"
              << "31"
              << "Pair"
              << "Sequence";
        if (rules.scoring.twentyFive) words << "25";
        if (rules.scoring.playFlush) words << "Flush";
        if (claiming)
          words << "Select"
                << "No Muggins";
        else if (rules.playMuggins)
          words << "Muggins";
        break;
      case kPhaseShow:
        words << "Select"
              << "Declare"
              << "Done"
              << "Undo" << cards << "15"
              << "Pair"
              << "Sequence"
              << "Flush";
        if (claiming)
          words << "No Muggins";
        else if (rules.showMuggins)
          words << "Muggins";
        break;
      default:
        break;
    }
    words.removeIf([](const QString& w) { return !WordPossibleNow(w); });
    return words;
  });
}

void InstallSpeechCommandServices() {
  static ShellWordTaker taker;
  InstallSpokenWordTaker(&taker);
  Watch();
}

// ---- The command listener ----

bool IsExpected(int kind) {
  return Trap<bool>(Loc("Speechrec:IsExpected", kind), false, [&] {
    if (kind == kWordForget) S().SpokenWordCount = 0;
    return kind != kWordNone;
  });
}

void ProcessWord() {
  TrapVoid(Loc("Speechrec:ProcessWord"), [] {
    if (Game.PointerEventBusy || Game.MustWait || Game.CardActionBusy) return;
    ListenerState& s = S();
    const QString word = s.RecognisedWord;
    const int kind = WhatTypeIsIt(word);
    // A card named on its own (a word misheard, or one the player left) does
    // not hold up the next command, nor does a card command left without a
    // whole card (its card refused): an utterance that begins a command of
    // its own starts afresh then.
    if (std::exchange(s.WordBeginsCommand, false) && s.SpokenWordCount > 0 &&
        (HeldCardWordsOnly() || HeldCardCommandUnfinished()))
      DropHeldWords();
    if (s.WordBeginsUtterance) {
      s.UtteranceWordRefused = false;
      s.CardRestRefused = false;
      s.UtteranceHeldBefore = std::int16_t(HeldWordCount());
      s.ListenStateBeforeUtterance = s.UtteranceHeldBefore > 0 ? s.PrevListenState : kListenIncomplete;
    }
    // The suit said after a rank that was refused is the rest of that card,
    // not a card word of its own: it is let go with the rank, and the words
    // held stay as they were.
    if (std::exchange(s.CardRestRefused, false) && kind == kWordSuit) {
      s.ListenState = s.PrevListenState;
      return;
    }
    if (s.SpokenWordCount == 0) s.PrevListenState = kListenIncomplete;
    if (!IsExpected(kind)) {
      s.UtteranceWordRefused = true;
      SayAgain();
    } else {
      s.SpokenWordCount = std::int16_t(HeldWordCount());
      if (kind == kWordConfirm) {
        // An "okay" said in the same breath as words heard in doubt confirms
        // nothing: the command they make waits, shown, for one said alone.
        if (s.WordInDoubt && (s.ListenState == kListenComplete || s.ListenState == kListenOpen)) {
          ShowSoFar(1);
          return;
        }
        // "Okay" confirms only when it is said alone or ends the command's
        // own words. Said after a word of its utterance that was refused
        // (talk heard as "nine okay" while a command waits), or with more
        // words after it, it confirms nothing, and the command still waits.
        if (!s.WordEndsUtterance || s.UtteranceWordRefused) {
          if (s.SpokenWordCount < kMaxSpokenWords) HoldWord(word);
          ShowSoFar(3);
          return;
        }
        if (s.ListenState != kListenComplete && s.ListenState != kListenOpen) {
          // "Okay" after card words alone confirms nothing the cards could
          // still become: what was heard was no command (talk heard as a
          // card), and nothing of it is held.
          if (s.SpokenWordCount > 0 && HeldCardWordsOnly()) {
            DropHeldWords();
            ShowSoFar(1);
            SayAgain();
            return;
          }
          if (s.SpokenWordCount < kMaxSpokenWords) HoldWord(word);
          ShowSoFar(3);
          return;
        }
        if (!ExecuteSpeechAction()) {
          ShowSoFar(3);
          return;
        }
        s.SpokenWordCount = 0;
        if (Layout.StatusOverride.isEmpty()) ShowSoFar(1);
      } else if (kind == kWordForget) {
        s.PrevListenState = kListenIncomplete;
        SRClearDeclares();
      } else if (kind == kWordTakeBack) {
        s.PrevListenState = kListenIncomplete;
        if (s.SpokenWordCount > 0) {
          --s.SpokenWordCount;
          ShowSoFar(1);
        }
        s.UtteranceHeldBefore = std::min(s.UtteranceHeldBefore, s.SpokenWordCount);
        SRClearDeclares();
      } else if (kind != kWordJunk) {
        if (s.SpokenWordCount >= kMaxSpokenWords) {
          // The list is full: the word is refused like any word that does not fit.
          s.UtteranceWordRefused = true;
          SayAgain();
          return;
        }
        HoldWord(word, kind);
        if (kind == kWordRank) s.ListenStateBeforeCard = s.PrevListenState;
      }
    }
    bool valid = false;
    if (s.SpokenWordCount > 0) {
      Layout.StatusOverride.clear();
      valid = ValidSoFar();
      // A lone game command is complete; it is marked so before it is shown,
      // so that the field says it waits for "OK".
      if (s.SpokenWordCount == 1 && kind == kWordGame && valid) s.ListenState = kListenComplete;
      if (valid) {
        ShowSoFar(1);
      } else {
        // A card refused (one not held, or one too many) is refused whole:
        // the rank said before its suit goes with the suit, the suit said
        // after its rank with the rank, and the verb the utterance began
        // with ("play", "discard") with its only card, so that nothing of
        // it is left to make another card with the words said next.
        const int n = s.SpokenWordCount;
        int first = n;
        if (kind == kWordSuit && n - 1 > s.UtteranceHeldBefore && Kind(n - 1) == kWordRank) {
          first = n - 1;
          s.PrevListenState = s.ListenStateBeforeCard;
        }
        if ((kind == kWordRank || kind == kWordSuit) && first - 1 == s.UtteranceHeldBefore + 1 &&
            Kind(first - 1) == kWordCardVerb) {
          first -= 1;
          s.PrevListenState = s.ListenStateBeforeUtterance;
        }
        if (kind == kWordRank) s.CardRestRefused = true;
        ShowSoFar(3, n - first + 1);
      }
    }
    if (s.SpokenWordCount == 0 && s.RecognisedWord != "OK") {
      SRClearDeclares();
      if (Layout.StatusOverride.isEmpty()) {
        ShowSoFar(1);
        s.ListenState = kListenIncomplete;
      }
    }
  });
}

void ShowSoFar(int mode, int refused) {
  TrapVoid(Loc("Speechrec:ShowSoFar", mode), [&] {
    ListenerState& s = S();
    s.SpeechRejectOffset = 0;
    // Words heard in doubt wait for "okay" whatever the confirmations chosen.
    const bool confirm = ConfirmWanted() || HeldWordsInDoubt();
    refused = std::clamp(refused, 1, std::max(1, int(s.SpokenWordCount)));
    QString text;
    for (int i = 1; i <= s.SpokenWordCount; ++i) {
      text += Word(i) + " ";
      if (mode == 3 && i <= s.SpokenWordCount - refused) s.SpeechRejectOffset += TextWidth(Word(i) + " ");
    }
    if (mode != 2 && mode != 3 && s.SpokenWordCount > 0) {
      const bool waits = (confirm && (s.ListenState == kListenComplete || s.ListenState == kListenOpen)) ||
                         (!confirm && s.ListenState == kListenOpen);
      text += waits ? "?" : "...";
    }
    Layout.SpeechWordsText = text;
    if (mode == 3) {
      s.UtteranceWordRefused = true;
      s.ListenState = s.PrevListenState;
      s.AcceptedWordCount = std::int16_t(s.SpokenWordCount - refused);
      if (s.SpeechRejectOffset > 0) s.SpeechRejectOffset += TextWidth(" ") / 2;
      SayAgain();
    } else {
      s.AcceptedWordCount = s.SpokenWordCount;
    }
    Layout.SpeechWordsWidth = s.SpeechRejectOffset;
    MainForm* main = TheMainForm();
    const bool underline = mode != 2 && confirm && main && main->picStatusBar;
    // Words held (waiting for more, or for "OK") are drawn again by any
    // redraw of the status line until they go; words being carried out are not.
    Layout.SpeechWordsHeld = !text.isEmpty() && mode != 2 && s.AcceptedWordCount > 0;
    Layout.SpeechWordsHeldState = std::int16_t(mode);
    Layout.SpeechWordsUnderlined = underline;
    if (text.isEmpty()) {
      DrawButtonDown(kBarStatusField);
      return;
    }
    Layout.SpeechWordsState = std::int16_t(mode);
    if (underline) {
      QFont f = main->picStatusBar->font();
      f.setUnderline(true);
      main->picStatusBar->setFont(f);
    }
    DrawButtonDown(kBarSpokenWords);
    if (underline) {
      QFont f = main->picStatusBar->font();
      f.setUnderline(false);
      main->picStatusBar->setFont(f);
    }
    Layout.SpeechWordsState = 0;
  });
}

bool ValidSoFar() {
  // A check that fails of itself refuses the words rather than letting them through.
  return Trap<bool>(Loc("Speechrec:ValidSoFar"), false, [] {
    ListenerState& s = S();
    s.ListenState = kListenIncomplete;
    int K = 0, Sel = 0, D = 0, NR = 0, NS = 0, N6 = 0, a = 0;
    QString q;
    const int phase = Game.RoundPhase;
    const bool muggins = Scoring.ClaimingMuggins;
    for (int i = 1; i <= s.SpokenWordCount; ++i) {
      const QString w = Word(i);
      const int kind = Kind(i);
      if (!WordPossibleNow(w)) return false;
      if (IsActionKind(kind)) {
        if (K > 0) return false;
        if (w == "Cut" && Game.CutForDealState != 1) return false;
        q = w;
        if (w == "Select") {
          if (phase == kPhaseThrow) return false;
          ++Sel;
        }
        if (w == "Declare")
          ++D;
        else if (w == "Discard")
          D = 1;
        else if (w != "Select")
          ++K;
        a = i;
      }
    }
    if (phase == kPhaseShow && K == 1 && s.SpokenWordCount > 1) return false;
    if (phase == kPhaseShow && D == 1 && Sel == 0) return false;
    if (phase == kPhasePlay && muggins && D == 1 && Sel == 0) return false;
    if (K > 1 || Sel > 1 || D > 1) return false;
    if (q == "Discard" && Game.PlayStatus != kStatusPlayerThrows) return false;
    if (K == 1) {
      if (Sel == 1 && D == 0) return false;
      if (q == "Play" && Game.PlayStatus != kStatusPlayerActs) return false;
      // A go is the player's answer to the count he is to play on: said
      // while the opponent is to play it would wait, hidden under the
      // opponent's card, for an "okay" meant for another command.
      if ((q == "Go" || q == "Pass") && Game.PlayStatus != kStatusPlayerActs) return false;
    }
    for (int i = 1; i <= s.SpokenWordCount; ++i) {
      const QString w = Word(i);
      const int kind = Kind(i);
      if (kind == kWordGame && i != 1) return false;
      if (w == "Muggins") {
        const bool allowed =
            (phase == kPhasePlay && RulesInForce().playMuggins) || (phase == kPhaseShow && RulesInForce().showMuggins);
        if (!allowed || muggins) return false;
      }
      if (w == "No Muggins" && !muggins) return false;
      if (kind == kWordRank) ++NR;
      if (kind == kWordSuit) ++NS;
      if (kind == kWordClaim) ++N6;
    }
    if (q == "Play") {
      if (NS == 1 && NR == 1)
        s.ListenState = kListenComplete;
      else if (Sel + K < 2 && (NS > 1 || NR > 1))
        return false;
    } else if (q == "Go" || q == "Pass" || q == "Done") {
      if (q == "Done" && phase != kPhaseShow) return false;
      if ((q == "Go" || q == "Pass") && phase != kPhasePlay) return false;
      if (NR + NS + N6 > 0) return false;
      s.ListenState = kListenComplete;
    } else if (q == "Discard") {
      if (NR >= 1 && NS >= 1) {
        if (a == s.SpokenWordCount)
          s.ListenState = kListenComplete;
        else if (a == 1)
          s.ListenState = kListenOpen;
        else
          return false;
      }
    } else {
      if (K == 0 && Sel == 0 && D == 0 && NR == 0 && NS == 0) {
        s.ListenState = kListenComplete;
        return true;
      }
      if (NR == NS && phase == kPhaseShow && NR > 1 && D >= 1 && Sel >= 1 && N6 >= 1) s.ListenState = kListenComplete;
    }
    if (D == 1 && Sel == 1 && NR + NS < 3) return false;
    if (NR + NS + N6 > 0) {
      ConstructCommands();
      if (InvalidCommandSet()) return false;
      if (D > 0 || Sel > 0) {
        PreprocessDeclare();
        if (phase == kPhasePlay && s.DeclareRefused) {
          s.SpokenWordCount = 0;
          return false;
        }
      }
      if (s.CommandIncomplete)
        s.ListenState = kListenIncomplete;
      else if (s.CommandComplete)
        s.ListenState = kListenComplete;
      if (!CardExistOK()) {
        s.ListenState = kListenIncomplete;
        return false;
      }
    }
    return true;
  });
}

namespace {

std::function<void(const QStringList&)>& CommandNamer() {
  static std::function<void(const QStringList&)> namer;
  return namer;
}

}  // namespace

void SetSpokenCommandNamer(std::function<void(const QStringList& words)> namer) { CommandNamer() = std::move(namer); }

bool ExecuteSpeechAction() {
  bool result = true;
  TrapVoid(Loc("Speechrec:ExecuteSpeechAction"), [&] {
    ListenerState& s = S();
    ConstructCommands();
    if (!ValidSoFar()) {
      result = false;
      return;
    }
    if (CommandNamer()) {
      QStringList words;
      for (int i = 1; i <= s.SpokenWordCount; ++i) words << Word(i);
      CommandNamer()(words);
      return;
    }
    ShowSoFar(2);
    WaitAMoment(500);
    if (s.SpokenCommandCount == 0) return;
    std::vector<int> hand;
    for (int i = 1; i <= Game.PlayerHandCount; ++i) hand.push_back(Game.PlayerHand[i]);
    // The hand slot of a card, taken from the copy so no two entries use it.
    auto takeSlot = [&](int card) {
      for (std::size_t k = 0; k < hand.size(); ++k)
        if (hand[k] != kEmptySlot && hand[k] / 10 == card) {
          hand[k] = kEmptySlot;
          return int(k) + 1;
        }
      return 0;
    };
    auto cardLeft = [](int slot) { return (slot - 1) * Layout.PlayerCardStep + Layout.PlayerSpreadLeft; };
    const bool bar = Options.NoScoreBar != 0;
    bool discarded = false;
    int openPresses = 0;
    const int entries = s.SpokenCommandCount;
    for (int i = 1; i <= entries; ++i) {
      const SpokenCommand e = s.SpokenCommands[std::size_t(i)];
      const QString& v = e.Verb;
      if (v == "Preferences") {
        ResetSpeechActions();
        Config.PrefPanel = 19;
        Config.PrefPanelNode = Config.PrefPanelNodes[19];
        ClickmenuConfigure();
      } else if (v == "Hint") {
        ResetSpeechActions();
        DoHint(kHintShown);
      } else if (v == "Cut") {
        ResetSpeechActions();
        AskToCut();
      } else if (v == "Assist") {
        ResetSpeechActions();
        ClickmenuAssist();
      } else if (v == "Exit") {
        ResetSpeechActions();
        // A spoken Exit ends the game only through a question whose default
        // keeps it, whatever the confirmations chosen; once it is answered
        // Yes, the Exit's own question is not asked a second time.
        if (ShowMessage("Are You Sure?", 2, "Yes", "No", "", "", 2, QString("Exit ") + kAppName) != 1) continue;
        const Flag16 held = std::exchange(Options.NoRUSure, Flag16(-1));
        clickmenuQuit();
        Options.NoRUSure = held;
      } else if (v == "Undo") {
        if ((Game.RoundPhase == kPhasePlay || Game.RoundPhase == kPhaseShow) && SomethingHighlighted()) {
          ClearPlayerHilites();
          ClearCribHilites();
          ClearDiscardHilites();
          SRClearDeclares();
        }
        ResetSpeechActions();
      } else if (v == "Discard") {
        const int slot = takeSlot(ConvertSpokenCard(e.Rank, e.Suit));
        if (slot == 0) continue;
        discarded = true;
        ++openPresses;
        Audio.SpeechClicking = true;
        ErrorMessage(kPromptNone);
        PlayerMouseDown(1, 0, cardLeft(slot) + 1, 1);
        PlayerMouseUp(1, 0, cardLeft(slot) + 1, 1);
        Audio.SpeechClicking = false;
        if (!Layout.StatusOverride.isEmpty()) {
          // The press was refused with a prompt: nothing more is thrown.
          s.SpokenWordCount = 0;
          break;
        }
        --openPresses;
      } else if (v == "Play") {
        const int slot = takeSlot(ConvertSpokenCard(e.Rank, e.Suit));
        if (slot == 0) {
          SayAgain();
          result = false;
          continue;
        }
        Audio.SpeechClicking = true;
        PlayerMouseDown(2, 0, cardLeft(slot) + 11, 1);
        PlayerMouseUp(2, 0, cardLeft(slot) + 1, 1);
        Audio.SpeechClicking = false;
      } else if (v == "Pass" || v == "Go" || v == "Done") {
        bar ? ClickStatusButton7() : ClickcmdScore(4);
      } else if (v == "Declare" &&
                 (Game.RoundPhase == kPhaseShow || (Game.RoundPhase == kPhasePlay && Scoring.ClaimingMuggins))) {
        if (const auto b = ClaimButtonOf(e.Rank, false)) PressClaim(*b);
        ClearPlayerHilites();
        ClearCribHilites();
        ClearDiscardHilites();
        SRClearDeclares();
      } else if (v == "Muggins" || v == "No Muggins") {
        if (bar) {
          ProcessMugsButton(3);
          ClearButtonHilite();
        } else {
          ClickcmdScore(0);
        }
      }
    }
    if (discarded && openPresses == 0) {
      s.SpokenWordCount = 0;
      AutoCard();
      MouseInhibit(false);
    }
  });
  return result;
}

// ---- Spoken declarations ----

void PreprocessDeclare() {
  TrapVoid(Loc("Speechrec:PreprocessDeclare"), [] {
    ListenerState& s = S();
    s.DeclareRefused = false;
    bool claimSeen = false;
    const int phase = Game.RoundPhase;
    const bool muggins = Scoring.ClaimingMuggins;
    auto claimCleared = [&] {
      if (claimSeen && !Scoring.PegPairSet && !Scoring.PegTotalSet && !Scoring.PegSeqSet) s.DeclareRefused = true;
    };
    for (int i = 1; i <= s.SpokenCommandCount; ++i) {
      const SpokenCommand e = s.SpokenCommands[std::size_t(i)];
      if (e.Verb == "Declare") {
        const bool press = phase == kPhasePlay && !muggins;
        if (IsClaim(e.Rank) && (press || (e.Rank != "25" && e.Rank != "31"))) {
          DeclareClaim(e.Rank, press);
          claimSeen = true;
        }
      } else if (e.Verb == "Select") {
        const int card = ConvertSpokenCard(e.Rank, e.Suit);
        if (phase == kPhasePlay) {
          for (int j = 1; j <= Game.PlayedCount; ++j) {
            if (Game.PlayedPile[j] / 10 != card) continue;
            if (j > 11 || !Scoring.DiscardHilites[j]) {
              Mouse.PileCardUnderPointer = std::int16_t(j);
              DiscardMouseUp();
            }
            claimCleared();
            break;
          }
        } else if (phase == kPhaseShow) {
          bool found = false;
          if (Game.ShowingCrib != kNobody) {
            const std::array<std::pair<int, int>, 4> crib{{{Game.PlayerCribCards[1], 3},
                                                           {Game.PlayerCribCards[2], 4},
                                                           {Game.OpponentCribCards[1], 1},
                                                           {Game.OpponentCribCards[2], 2}}};
            for (const auto& [code, mark] : crib) {
              if (code / 10 != card) continue;
              MarkCribCard(mark);
              ShowCrib(true);
              found = true;
              break;
            }
          } else {
            for (int d = 1; d <= Game.PlayerHandCount; ++d) {
              if (Game.PlayerHand[d] == kEmptySlot || Game.PlayerHand[d] / 10 != card) continue;
              if (!Game.PlayerSelected[d]) {
                FocusPlayerCard(d);
                PlayerHilite(d);
              }
              claimCleared();
              found = true;
              break;
            }
          }
          if (!found && Game.Stock[Game.StockIndex] / 10 == card) {
            MarkStarter(true);
            ShowDeckFace();
            claimCleared();
          }
        }
      }
    }
  });
}

void HiliteScoreButton(int n) {
  TrapVoid(Loc("Speechrec:HiliteScoreButton", n), [&] {
    // The busy flags are given back as they were: a spoken claim marked in
    // the middle of a move must not release that move's guard.
    const BusyFlags kept = KeepBusyFlags();
    BeginPointerEvent();
    // The focus goes to the panel's empty button, as after a click on a
    // claim, so that a key press does not press a claim button again.
    KeyboardOffTheClaims();
    if (!S().SpeechClearingDeclares) ErrorMessage(kPromptNone);
    Layout.ForceButtonRedraw = true;
    switch (n) {
      case 1:
        MarkClaimButton(kBarTotalButton, true);
        DrawButtonUp(kBarTotalButton);
        break;
      case 2:
      case 5:
        MarkClaimButton(kBarPairButton, true);
        WithPairButtonType(n == 2 ? 7 : 10, [] { DrawButtonUp(kBarPairButton); });
        break;
      case 3:
        MarkClaimButton(kBarRunButton, true);
        DrawButtonUp(kBarRunButton);
        break;
      case 4:
        ProcessGoButton();
        break;
      default:
        break;
    }
    Layout.ForceButtonRedraw = false;
    DrawButtonUp(kBarUndoButton);
    RefreshPegButtons();
    RestoreBusyFlags(kept);
  });
}

void SRClearDeclares() {
  TrapVoid(Loc("Speechrec:SRClearDeclares"), [] {
    S().SpeechClearingDeclares = true;
    ClearDeclares();
    ShowCrib(Game.RoundPhase == kPhaseShow && Game.ShowingCrib != kNobody);
    S().SpeechClearingDeclares = false;
  });
}

// ---- Answers to boxes ----

int IsDialogButton(const QString& word) {
  return Trap<int>(Loc("Speechrec:IsDialogButton", word), -1, [&] {
    for (int i = 0; i < 4; ++i)
      if (Audio.DialogSpeechWords[std::size_t(i)] == word) return i;
    return -1;
  });
}

int CountDialogButtons() {
  return Trap<int>(Loc("Speechrec:CountDialogButtons"), 0, [] {
    int n = 0;
    for (const QString& w : Audio.DialogSpeechWords)
      if (!w.isEmpty()) ++n;
    return n;
  });
}

void SayAgain() {
  TrapVoid(Loc("Speechrec:SayAgain"), [] {
    // At most one answer to a refused word waits or sounds at a time: words
    // refused meanwhile (background noise is heard as words too) add none.
    static bool waiting = false;
    const bool sounding = (Audio.SoundStarted == kSayAgain || Audio.SoundStarted == kBeepSound) && SoundInProgress();
    if (waiting || sounding) return;
    waiting = true;
    struct Leave {
      ~Leave() { waiting = false; }
    } leave;
    // The player chose on the Microphone page whether he hears a beep, the
    // spoken words, both or neither.
    if (Options.SRBeep) SoundBeep();
    if (Options.SRSayAgain) SpeakOut(0, kSayAgain);
  });
}

void ProcessDialog() {
  TrapVoid(Loc("Speechrec:ProcessDialog"), [] {
    ListenerState& s = S();
    const QString word = s.RecognisedWord;
    const int button = IsDialogButton(word);
    // A word answers the box only when it is all that was said: a remark
    // that holds a caption or "okay" is no answer, whatever is held.
    const bool wholeUtterance = s.RecognisedText.toUpper() == word.toUpper();
    if (word == "OK" && s.SpokenWordCount == 1 && wholeUtterance) {
      PressDialogButton(IsDialogButton(Word(1)));
    } else if (word == "Forget") {
      ClearHeldWords();
    } else if (s.SpokenWordCount != 0) {
      SayAgain();
    } else if (button >= 0 && wholeUtterance) {
      if (CountDialogButtons() == 1) {
        PressDialogButton(button);
      } else {
        s.SpokenWordCount = 1;
        s.SpokenWords[1] = word;
        s.SpokenWordsInDoubt[1] = false;
        ShowSoFar(1);
      }
    } else {
      SayAgain();
    }
    if (s.SpokenWordCount == 1) s.ListenState = kListenComplete;
  });
}

void RoundScoreCommand(int button) {
  TrapVoid(Loc(QString("Speechrec:RoundScoreCommand%1").arg(button).toUtf8().constData()), [&] {
    QDialog* box = Watch().box;
    if (!box || !box->isVisible()) return;
    // The spoken answer presses the box's own button: a click and a word do the same.
    if (auto* b = box->findChild<QPushButton*>(QString("Command%1").arg(button)); b && !b->isHidden()) {
      const bool held = std::exchange(SpokenPressUnderWay(), true);
      b->click();
      SpokenPressUnderWay() = held;
    }
  });
}
