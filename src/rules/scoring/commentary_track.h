#pragma once
// The commentary track of the tutorial: every action of the game flow is
// recorded as an entry (side, track code, value) while the tutorial runs,
// and described at the flow's pause points.
//
// Track codes: 100 the starter cut, 101 a deal (side the dealer), 102 a
// throw to the crib, 103 a card laid (value the card, below 1: cannot play),
// 104 a new count, 110 a hand counted, 111 the crib counted, 120/121 a round
// won/tied, 122/123 a game won/tied, 200 + t points of score kind t pegged.

#include <QString>
#include <functional>

inline constexpr int kRuleNoteCount = 20;       // the tutorial's rule notes
inline constexpr int kOperationNoteCount = 24;  // the tutorial's notes on the window

// The notes that go with the commentary, each shown once per run.
struct CommentaryNotes {
  bool RuleNoteShown[kRuleNoteCount + 1] = {};
  QString RuleNotesText;  // the notes pending, joined by CR LF
  int RuleNotesCount = 0;
  bool OperationNoteShown[kOperationNoteCount + 1] = {};
  int PanelNotesShown = 0;        // the panel's extra notes: 1 the introduction, 2 the Shift tip
  bool PanelButtonsLive = false;  // the tutorial panel's buttons act; Stop and Next >> clear it
};
CommentaryNotes& Commentary();

// Records one entry; only the tutorial keeps them. The list holds at most 25
// entries: when it is full (a stop is pending and nothing is described any
// more), the oldest entry gives way.
void AddScenarioTrack(int side, int code, int value);

// A headless run follows the game through the entries the flow records,
// whatever the mode; an empty function stops watching. The game itself sets
// no observer.
using ScenarioTrackObserver = std::function<void(int side, int code, int value)>;
void SetScenarioTrackObserver(ScenarioTrackObserver observer);

// Describes the pending entries in sentences with their rule notes: in the
// tutorial panel when it is up (kTrackPause pauses there until Stop or Next >>;
// kTrackKeep keeps the entries so the panel shows all since the last pause),
// else in a box with Help, Stop and Next >>. Then empties the list (kTrackKeep
// with the panel up keeps it). Nothing while no self-playing run goes on.
void DescribeScenarioTrack(int mode);
// The modes of DescribeScenarioTrack.
enum ScenarioTrackMode : int {
  kTrackPause = 1,  // pause on the panel until Stop or Next >>
  kTrackKeep = 44,  // keep the entries, so that the panel shows all since the last pause
};
// The flow's describe points that only the tutorial panel has: a single card
// laid, a go said. Nothing while the panel is down.
void DescribeScenarioTrackOnPanel(int mode);
// The sentence for entry 1..25 of the list, after its subject.
QString DescribeScenType(int entry);
// The commentary of the pending entries, one line each.
QString ScenarioCommentary();
// 0 starts a new run's notes; 1..20 adds that rule note to the pending ones
// unless it was shown in this run or four are pending already.
void AddRuleNote(int n);
// 0 starts the notes on the window afresh; else the next of them not shown
// yet (at most count), or one of the panel's own notes.
QString AddOperationNotes(int count);
// The tutorial panel under the status bar: 0 down, 1 up, 2 up in a smaller window.
void NoteTutorialPanel(int state);
