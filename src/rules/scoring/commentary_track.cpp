/*
 * Records what happens in a tutorial game and turns it into sentences with matching rule notes.
 * AddScenarioTrack appends entries to a list in Scoring; at a pause point DescribeScenarioTrack
 * has ScenarioCommentary walk that list, with DescribeScenType wording most entries. Making the
 * text has side effects: it queues rule notes in the shared CommentaryNotes and can end a
 * run-ahead, so it has to come before the decision whether to pause. The result goes to the
 * tutorial panel or to a message box, after which the entries and pending notes are usually
 * emptied.
 */
#include "rules/scoring/commentary_track.h"

#include <QStringList>
#include <algorithm>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/engine/shell_control.h"
#include "rules/scoring/scoring_state.h"

namespace {
// The observer is a function-local static, built on first use, so it can be set or tested at any
// point of start-up.
ScenarioTrackObserver& Observer() {
  static ScenarioTrackObserver observer;
  return observer;
}
}  // namespace

void SetScenarioTrackObserver(ScenarioTrackObserver observer) { Observer() = std::move(observer); }

void AddScenarioTrack(int side, int code, int value) {
  TrapVoid(Loc("Tutorial:AddScenarioTrack", side, code, value), [&] {
    // Called ahead of the tutorial test, so the observer also sees entries that are not recorded.
    if (Observer()) Observer()(side, code, value);
    if (!Scoring.TutorialMode) return;
    // With five entries pending and the panel up, they are described and emptied before the sixth
    // goes in, which keeps the panel text short. If that call returns without describing, the list
    // simply grows on.
    if (Scoring.ScenarioTrackCount > 4 && Scoring.TutorialUnderbar > 0) DescribeScenarioTrack(kTrackPause);
    auto& track = Scoring.ScenarioTrack;
    // Read after the call above, which may have set the count back to 0.
    int count = std::clamp<int>(Scoring.ScenarioTrackCount, 0, kScenarioTrackEntries);
    if (count == kScenarioTrackEntries) {
      // Entries are numbered from 1. When full, entries 2 to 25 move down to 1 to 24 and the new
      // one takes slot 25.
      std::move(track + 2, track + kScenarioTrackEntries + 1, track + 1);
      --count;
    }
    ScoreItem& entry = track[++count];
    // The slot may hold an older entry, so its fields are reset before the three used here are
    // set.
    entry = ScoreItem{};
    entry.Side = static_cast<std::int16_t>(side);
    entry.Kind = static_cast<std::int16_t>(code);
    // The first card field carries the value whatever it means for the code: a card, or the points
    // pegged.
    entry.Card(1) = static_cast<CardCode>(value);
    Scoring.ScenarioTrackCount = static_cast<std::int16_t>(count);
  });
}

namespace {

constexpr const char* kLineBreak = "\r\n";

// The position is the note's number as passed to AddRuleNote, so the empty entry 0 must stay and a
// note put in the middle would shift the numbers used below. The array is sized by kRuleNoteCount;
// raising that without adding a text leaves a null pointer.
const char* const kRuleNotes[kRuleNoteCount + 1] = {
    "",
    "Each player discards two cards to form the \"Crib\".",
    "The non-dealer always discards first.",
    "The upturned card on the stock is the \"Starter\".\r\n...if it is a Jack, the dealer scores \"Two for His "
    "Heels\".",
    "The Starter is used after the hands have been played to form scoring combinations with other cards.",
    "Play alternates until a limit of thirty-one points is reached.",
    "When a player cannot play a card, the call is \"Go\".",
    "The other player may then play another card (or cards) if they are able.",
    "When neither player is able to play, the play restarts from zero points.",
    "A total of fifteen face points scores two points.",
    "A Pair scores two points.",
    "A Pair Royal (three cards of the same rank) is equivalent to three pairs.",
    "A Double Pair Royal (four cards of the same rank) is equivalent to six pairs.",
    "One point is awarded for each card in a sequence.",
    "A flush scores one point per card.",
    "The last player to play before the thirty-one point limit scores one point.",
    "The player of the last card scores one point.",
    "Dealer scores two points if the Starter is a Jack.",
    "Showing a Jack of the Starter suit scores one point.",
    "The non-dealer is first to score for points in hand.",
    "The dealer scores the points in the Crib.",
};

// Shown in this order, three at a time. Position 19 matters: AddOperationNotes waits for that note
// before it gives the Shift tip.
const char* const kOperationNotes[kOperationNoteCount + 1] = {
    "",
    "The main window represents the table with a centered mat.",
    "The stock and the players' cards are shown on the table.",
    "The Crib discards are on the left of the mat, and cards are played to the center of the mat.",
    "The panel on the right of the window is the pegboard/scoresheet.",
    "The top of the scoresheet will show the completed round totals.",
    "The pegs are advanced to keep score.",
    "You use the mouse to play each card.",
    "To select the cards to discard to the crib, click on each with the left mouse button and then click on the mat.",
    "To play a card, you click on it with the right mouse button.",
    "You may prefer drag-and-drop mouse operation.",
    "To drag-and-drop, click down on a card and drag it.",
    "When the card is in position, release the mouse.",
    "This tutorial is being played with the standard rules for Six Card Duravozo.",
    "Duravozo has a few rule and scoring variations.",
    "These are available via Preferences under the Edit menu.",
    "There are normally buttons in the center status bar.",
    "(These are currently covered by the \"Tutorial Mode\" indicator.)",
    "The buttons include facilities for hints and scoring card combinations.",
    "The scoring buttons are used to register card combinations.",
    "The \"?\" button in the status bar will help you with the process.",
    "You will find more comprehensive documentation in the help file.",
    "This concludes the operational notes.",
    "Continue the tutorial to follow more of the action.",
    "Stop and restart if you want to walk through these notes again.",
};

// States 1 and 2 both count as up.
bool PanelUp() { return Scoring.TutorialUnderbar > 0; }

CommentaryNotes gNotes;

QString Points(int value, const char* ending) { return "scored " + QString::number(value) + ending; }

}  // namespace

CommentaryNotes& Commentary() { return gNotes; }

void AddRuleNote(int n) {
  auto& c = Commentary();
  // Starting afresh clears only the shown flags; text already pending stays until
  // DescribeScenarioTrack empties it.
  if (n <= 0) {
    // Notes 19 and 20 stay shown for as long as the program runs.
    for (int i = 1; i <= 18; ++i) c.RuleNoteShown[i] = false;
    return;
  }
  // A note turned away because four are pending is not flagged as shown, so it can still appear at
  // a later occasion.
  if (n > kRuleNoteCount || c.RuleNoteShown[n] || c.RuleNotesCount >= 4) return;
  if (!c.RuleNotesText.isEmpty()) c.RuleNotesText += kLineBreak;
  c.RuleNotesText += kRuleNotes[n];
  c.RuleNoteShown[n] = true;
  ++c.RuleNotesCount;
}

QString AddOperationNotes(int count) {
  auto& c = Commentary();
  if (count <= 0) {
    for (bool& shown : c.OperationNoteShown) shown = false;
    c.PanelNotesShown = 0;
    return {};
  }
  // On the panel the introduction takes the first call by itself, and no numbered note is used up
  // by it.
  if (c.PanelNotesShown == 0 && PanelUp()) {
    c.PanelNotesShown = 1;
    return QString("NOTE: When there are no pending rule notes for the play on the left,") +
           " this panel will show notes (in blue) regarding" + " the Duravozo user interface.";
  }
  // Needs the introduction to have been shown. With three notes a call, note 19 comes in the batch
  // 19 to 21, so the tip follows that batch and notes 22 to 24 come after it.
  if (c.PanelNotesShown == 1 && c.OperationNoteShown[19] && !Scoring.StepRunAhead) {
    c.PanelNotesShown = 2;
    return QString(
               "As an alternative to pressing \"Next >>\" at each step, you may press Shift and \"Next >>\" to "
               "advance more rapidly.  ") +
           "The action will pause at the next unseen Rule Note, " + "or at the end of the round.";
  }
  // Once all the notes have been shown the list stays empty and the result is an empty string,
  // which callers take as nothing to show.
  QStringList notes;
  for (int n = 1; n <= kOperationNoteCount && notes.size() < count; ++n) {
    if (c.OperationNoteShown[n]) continue;
    c.OperationNoteShown[n] = true;
    notes << kOperationNotes[n];
  }
  return notes.join(kLineBreak);
}

// Besides returning the words, it queues the rule notes that fit the entry, so calling it just to
// look at the text changes what the player sees next.
QString DescribeScenType(int entry) {
  if (entry < 1 || entry > kScenarioTrackEntries) return {};
  const ScoreItem& item = Scoring.ScenarioTrack[entry];
  const bool player = item.Side == kPlayerSide;
  const int value = item.Card(1);
  const bool show = Game.RoundPhase == 3;
  switch (item.Kind) {
    case 101:
      AddRuleNote(1);
      return "dealt.";
    case 102:
      AddRuleNote(1);
      return "discarded two cards to the crib";
    case 103:
      if (value >= 1) {
        AddRuleNote(5);
        return "played the " + DescribeCard(value);
      }
      AddRuleNote(6);
      AddRuleNote(7);
      return player ? "are unable to play" : "is unable to play";
    case 110:
      AddRuleNote(19);
      return player ? "are scoring for the points in hand." : "is scoring for the points in hand.";
    case 111:
      AddRuleNote(20);
      return player ? "are scoring for the points in the Crib." : "is scoring for the points in the Crib.";
    case 120:
      // The end of a round ends a run-ahead, so the description being built now will pause.
      Scoring.StepRunAhead = false;
      return "won the round";
    case 121:
      Scoring.StepRunAhead = false;
      return "tied the round";
    case 122:
      return "won the game";
    case 202:
      AddRuleNote(17);
      return "scored \"Two for His Heels\".";
    case 203:
      AddRuleNote(18);
      return "scored \"One for His Nob\".";
    case 204:
      AddRuleNote(9);
      // In the play a fifteen is the count itself, in the show a combination of cards, hence two
      // wordings for 2 points. Other values use the plural.
      if (value == 2)
        return Points(value, show ? " points for a combination of 15." : " points for reaching exactly 15.");
      return Points(value, " points for combinations of 15.");
    case 206:
      return Points(value, " points for reaching exactly 31.");
    case 207:
      AddRuleNote(10);
      // Four of a kind hold six pairs at 2 points each, which gives 12; three of a kind hold three
      // pairs, which gives 6. The general pair note is queued first.
      if (value == 12) AddRuleNote(12);
      if (value == 6) AddRuleNote(11);
      return Points(value, value == 12  ? " points for a Double Pair Royal."
                           : value == 6 ? " points for a Pair Royal."
                           : value == 2 ? " points for a Pair."
                                        : " points for Pairs.");
    case 208:
      AddRuleNote(13);
      // One run scores a point per card, so 6 in the play is a single run of six cards; in the
      // show 6 or more is worded as several runs, such as 3 + 3.
      return Points(value, value >= 6 && show ? " points for Sequences." : " points for a Sequence.");
    case 209:
      AddRuleNote(15);
      return "scored \"One for Go\".";
    case 210:
      AddRuleNote(14);
      return Points(value, " points for a Flush.");
    case 211:
      AddRuleNote(16);
      return "scored \"One for Last\".";
    default:
      return {};
  }
}

QString ScenarioCommentary() {
  QStringList lines;
  int previousSide = 0;
  for (int i = 1; i <= std::min<int>(Scoring.ScenarioTrackCount, kScenarioTrackEntries); ++i) {
    const ScoreItem& item = Scoring.ScenarioTrack[i];
    int side = item.Side;
    // Queued before the sentence is made, so it stands ahead of note 1 if that one has not been
    // shown yet.
    if (item.Kind == 102) AddRuleNote(2);
    if (item.Kind == 100) {
      lines << "The stock is cut, the starter suit is " + DescribeSuit(item.Card(1)) + ".";
      // Side 0 is neither player, so the next line names its subject in full.
      side = 0;
      AddRuleNote(3);
      AddRuleNote(4);
    } else if (item.Kind == 104) {
      lines << "The played cards have been set aside";
      AddRuleNote(8);
    } else if (item.Kind == 121) {
      // A tie belongs to neither side: it names both.
      lines << "You and the opponent " + DescribeScenType(i);
      side = 0;
    } else {
      // A second entry in a row for the same side is joined to the first: "You played the ..." is
      // followed by "... and scored 2 points ...".
      const QString subject = side == previousSide ? "... and " : side == kPlayerSide ? "You " : "The opponent ";
      lines << subject + DescribeScenType(i);
    }
    previousSide = side;
  }
  return lines.join(kLineBreak);
}

void DescribeScenarioTrackOnPanel(int mode) {
  if (PanelUp()) DescribeScenarioTrack(mode);
}

void DescribeScenarioTrack(int mode) {
  TrapVoid(Loc("Tutorial:DescribeScenarioTrack", mode), [mode] {
    // Returning here leaves the entries in the list; they are not dropped.
    if (Scoring.ScenarioTrackCount <= 0 || !Scoring.AutoPlayLoop || App.AutoPlayStopping) return;
    auto& c = Commentary();
    // Built first, because this fills RuleNotesText and may clear StepRunAhead, and both are
    // tested below.
    QString text = ScenarioCommentary();
    if (PanelUp()) {
      QString notes = c.RuleNotesText;
      bool blue = false;
      // Notes on the window fill the panel only at a pause that has no rule notes, and they are
      // shown in blue to tell them apart.
      if (mode == kTrackPause && notes.isEmpty() && !Scoring.StepRunAhead) {
        notes = AddOperationNotes(3);
        blue = !notes.isEmpty();
      }
      Shell().ShowTutorialCommentary(text, notes, blue);
      // A run-ahead passes through here without stopping unless a rule note is pending; that note
      // then also ends the run-ahead.
      if (mode == kTrackPause && (!notes.isEmpty() || !Scoring.StepRunAhead)) {
        // The pause: the panel's Stop and Next >> end it.
        Scoring.StepRunAhead = false;
        c.PanelButtonsLive = true;
        Shell().EnableTutorialButtons(true);
        // Three things end the wait: a button clears the flag, the self-playing loop goes off, or
        // AwaitTutorialButton returns false.
        while (c.PanelButtonsLive && Scoring.AutoPlayLoop)
          if (!Shell().AwaitTutorialButton()) break;
        c.PanelButtonsLive = true;
      }
    } else {
      QString appended;
      if (!c.RuleNotesText.isEmpty()) {
        appended = QString(kLineBreak) + kLineBreak + "Rule Notes:" + kLineBreak + c.RuleNotesText;
      } else if (!Scoring.StepRunAhead) {
        const QString operation = AddOperationNotes(3);
        if (!operation.isEmpty())
          appended = QString(kLineBreak) + kLineBreak + "Operational Notes:" + kLineBreak + operation;
      }
      // Any note to show ends the run-ahead, so the box opens. With none, a run-ahead skips the
      // box and the entries are still emptied below.
      if (!appended.isEmpty()) Scoring.StepRunAhead = false;
      text += appended;
      if (!Scoring.StepRunAhead) {
        // The answers follow the button order: 1 Help, 2 Stop, 3 Next >>. Help opens its topic and
        // play then goes on as after Next >>, as the box is not shown again.
        const int answer = ShowMessage(text, 0, "Help", "Stop", "Next >>", "", 3, " Tutorial");
        if (answer == 1) Shell().ShowHelpTopic(4321);
        if (answer == 2) Shell().StopSelfPlay();
      }
    }
    // While entries are kept, the next call words them all again; the shown flags stop their rule
    // notes from being queued twice. Entries and pending notes are emptied together so that notes
    // stay with the actions they explain.
    if (!PanelUp() || mode == kTrackPause) {
      Scoring.ScenarioTrackCount = 0;
      c.RuleNotesCount = 0;
      c.RuleNotesText.clear();
    }
  });
}

// Takes effect at the next description, where PanelUp reads this state to choose between panel and
// box.
void NoteTutorialPanel(int state) { Scoring.TutorialUnderbar = state; }
