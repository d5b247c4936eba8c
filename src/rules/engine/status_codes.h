#pragma once
// The numbers the rules hand to the table for its status bar: which status
// line to show, and which element of the bar to draw. The values are the
// ones the status bar keeps (StatusCode) and compares, so they stay plain ints.

// The status line: each names the stage of play whose text the bar shows.
enum StatusLine : int {
  kLineNone = 0,                // nothing on the line
  kLineSettingUp = 1,           // "Setting up game..." (the self-playing modes: stopped)
  kLineShuffling = 2,           // "Shuffling..."
  kLineDealing = 3,             // "Dealing..."
  kLineDeclarePoints = 4,       // "Declare your points." after the opponent has pegged
  kLinePlayACard = 5,           // "Play a card." (or the muggins selection)
  kLineSelectOrScore = 9,       // "Select more or score." (or the muggins claim)
  kLineOpponentThinking = 10,   // the opponent, or the online peer, is on turn
  kLineRoundEnd = 11,           // "End of round."
  kLineGameEnd = 12,            // "End of game."
  kLineReadyToStart = 13,       // "Ready to start."
  kLineAutoPlayEnded = 15,      // "End of AutoPlay."
  kLinePressToStart = 16,       // the reminder beside the start label
  kLineCuttingForDeal = 21,     // "Cutting for deal..."
  kLineAwaitingDeal = 39,       // waiting for the deal, or for the OK to deal
  kLineOpponentDiscards = 42,   // the opponent lays away: the line is cleared
  kLineSelectCrib = 51,         // the player picks cards for the crib
  kLineSelectCribAgain = 52,    // the same, after the opponent has thrown
  kLineDeclareHand = 53,        // "Declare your points." in the show
  kLineDeclareCrib = 54,        // "Declare the crib points."
  kLineAwaitingConfirm = 101,   // "Awaiting confirmation..." from the online peer
  kLineAutoPlayerTurn = 901,    // the self-playing modes: the player's turn
  kLineAutoOpponentTurn = 902,  // the self-playing modes: the opponent's turn
  kLineAutoStarting = 1001,     // the self-playing modes are starting
  kLineAutoPaused = 1002,       // the self-playing modes are paused
};

// The elements of the status bar: the picture buttons of the row (1 to 7, whose
// meaning changes while the game plays itself), the text fields, and the wide
// labels that replace the row before a deal.
enum BarElement : int {
  kBarNothing = 0,
  kBarHelpButton = 1,        // "What can I do?"
  kBarHintButton = 2,        // "Give me a hint!"
  kBarUndoButton = 3,        // clear selections, undo the last turn, or muggins
  kBarTotalButton = 4,       // claim 15, 25 or 31
  kBarPairButton = 5,        // claim a pair or a flush
  kBarRunButton = 6,         // claim a sequence
  kBarGoButton = 7,          // "Go", pass, or end the show
  kBarAutoRunButton = 1,     // the self-playing modes: run
  kBarAutoStepButton = 2,    // step, or pause
  kBarAutoStopButton = 3,    // stop
  kBarAutoSlowerButton = 4,  // play slower
  kBarAutoFasterButton = 5,  // play faster
  kBarStatusField = 10,      // the status line (or the games won and lost)
  kBarErrorPrompt = 11,      // an error prompt over the status line
  kBarYellowPrompt = 12,     // a prompt on yellow over the status line
  kBarGameCounters = 13,     // the game counters: nothing of their own to draw
  kBarRoundField = 15,       // "Round:"
  kBarCountField = 16,       // the count, the undealt cards or the hand counted
  kBarOpponentScore = 17,    // the opponent's score field
  kBarPlayerScore = 18,      // the player's score field
  kBarSpokenWords = 111,     // the words of a spoken command
  kBarCutLabel = 995,        // "Cut For Deal", "Cut" or "Cut Again"
  kBarWaitLabel = 997,       // "Wait" while automatic play stops
  kBarStartLabel = 998,      // "Deal"
  kBarStopLabel = 999,       // "Stop" of automatic play, or the tutorial marker
};
