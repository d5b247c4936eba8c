#pragma once
// The preferences dialog's 108 option boxes: the preference each one mirrors,
// the page and frame that show it, and the two conversions between a check
// box's state and a stored flag. Draws nothing.

#include <cstdint>
#include <span>

#include "foundation/settings/option_set.h"

// The pages of the preferences dialog by their page code (PrefPanel).
enum PrefPage : short {
  kPageWindow = -1,  // the two boxes on the window itself, below the section tree
  kPageScreen = 0,
  kPageColors = 1,
  kPageCards = 2,
  kPageCardBacks = 3,
  kPageDealing = 4,
  kPageAnimation = 5,
  kPageSound = 6,
  kPageMusic = 7,
  kPageSpeech = 8,
  kPageGame = 9,
  kPageMessages = 10,
  kPagePlayer = 11,
  kPageOpponent = 12,
  kPageRules = 13,
  kPageScoring = 14,
  kPageOnline = 15,
  kPageQuickSet = 16,
  kPageMouse = 17,
  kPageDescription = 18,  // the text about a group of pages; no tree node of its own
  kPageMicrophone = 19,
};
inline constexpr int kPageCount = 20;

// The option boxes by number, named after the preference each mirrors.
enum OptionBox : short {
  kBoxAutoSave = 0,
  kBoxTableEffect = 1,
  kBoxMatEffect = 2,
  kBoxNo3D = 3,
  kBoxMusicEnabled = 4,
  kBoxSoundEnabled = 5,
  kBoxShrinkScoresheetNames = 6,
  kBoxNewGameDealCut = 7,
  kBoxQuickDeal = 8,
  kBoxNoErrorDialogs = 9,
  kBoxNoStatus = 10,
  kBoxNoStartReminder = 11,
  kBoxNoBell = 12,
  kBoxAutoStart = 13,
  kBoxAutoResume = 14,
  kBoxAutoMouse = 15,
  kBoxAutoDialog = 16,
  kBoxTrueCorners = 17,
  kBoxHideDeadCards = 18,
  kBoxNoCardDrag = 19,
  kBoxNoAnimation = 20,
  kBoxConfirmPlay = 21,
  kBoxAutoPegShow = 22,
  kBoxOppPlayDetail = 23,
  kBoxCardFrame = 24,
  kBoxPegBoardEffect = 25,
  kBoxAutoPegPlay = 26,
  kBoxQuickDisplay = 27,
  kBoxRestrictLast = 28,
  kBoxRestrictHeels = 29,
  kBoxShowOpponentFaceUp = 30,
  kBoxNoRulesPanel = 31,
  kBoxQuickPeek = 32,
  kBoxNoFlip = 33,
  kBoxShowMuggins = 34,  // SuppressMakeDialogs: muggins in the show
  kBoxNoTips = 35,
  kBoxGame61 = 36,
  kBoxGame121 = 37,
  kBoxDealCrib = 38,
  kBoxNoAutoCard = 39,
  kBoxPlayMuggins = 40,
  kBoxPlay31 = 41,
  kBoxGame181 = 42,
  kBoxLeftToolbar = 43,
  kBoxElderPegs = 44,
  kBoxNoPegboard = 45,
  kBoxDeal7 = 46,
  kBoxNoPegAnimation = 47,
  kBoxTitleBarScores = 48,
  kBoxStatusScores = 49,
  kBoxStandardPointers = 50,
  kBoxSheetScores = 51,
  kBoxQuietDeal = 52,
  kBoxConstantSpeed = 53,
  kBoxOppShowDetail = 54,
  kBoxEnableToolbar = 55,
  kBoxDeal6 = 56,
  kBoxTournament = 57,
  kBoxDeal5 = 58,
  kBoxDoubleAutoStep = 59,
  kBoxLoserStarts = 60,
  kBoxAlternating = 61,  // the inverse of LoserStarts, never stored
  kBoxFullToolbar = 62,
  kBoxPlayerShowDetail = 63,
  kBoxAutoRestore = 64,
  kBoxScoresheetYouMe = 65,
  kBoxScoresheetNames = 66,
  kBoxOwnPointers = 67,  // the inverse of StandardPointers, kept by the rules
  kBoxMonoMouse = 68,
  kBoxNoOnlineMouse = 69,
  kBoxHandwriteScores = 70,
  kBoxDialogResize = 71,
  kBoxHoldWindowPos = 72,
  kBoxNoRUSure = 73,
  kBoxNoSuperSlide = 74,
  kBoxTrueSlide = 75,
  kBoxNoDragDrop = 76,
  kBoxDoubleSpread = 77,
  kBoxNoScoreDetail = 78,
  kBoxNoGoes = 79,
  kBoxSpeechInterrupt = 80,
  kBoxNoScoreBar = 81,
  kBoxShowFirst = 82,
  kBoxGame31 = 83,
  kBoxTwoForSeq = 84,
  kBoxTwentyFive = 85,
  kBoxDeal3 = 86,
  kBoxRoundPegs = 87,
  kBoxSkunks = 88,
  kBoxSkunk4 = 89,
  kBoxPlayFlush = 90,
  kBoxRightScoreBar = 91,
  kBoxButtonNavigator = 92,
  kBoxSpeechEnabled = 93,  // the sign of SpeechModeType, changed at once
  kBoxOpportunityTrap = 94,
  kBoxScoreConfirmation = 95,
  kBoxNoTurnSave = 96,
  kBoxDealIndicator = 97,
  kBoxAutoCardBack = 98,
  kBoxSortHighLow = 99,
  kBoxSRCustTrain = 100,
  kBoxSRSayAgain = 101,
  kBoxSRBeep = 102,
  kBoxSRCustGram = 103,
  kBoxSRConfAct = 104,
  kBoxSpeechRecBeta = 105,
  kBoxSRConfGame = 106,
  kBoxSRConfDialog = 107,
};
inline constexpr int kBoxCount = 108;

// How a box is copied between the preference and the dialog.
enum class BoxCopy {
  Plain,       // loaded with OnOff, stored with TrueFalse
  Tournament,  // the sign of TournamentSequenceCode
  LoadOnly,    // box 61: ticked exactly when box 60 is clear; never stored
  NotCopied,   // box 67 (kept by the rules) and box 93 (the speech mode's sign)
};

struct OptionBoxInfo {
  short box;
  const char* caption;              // as stored: "&&" shows as one ampersand
  short page;                       // the page that holds it (kPageWindow for the window's own two)
  const char* frame;                // the frame that groups it on its page ("" none)
  const char* preference;           // the registry value name of the preference it mirrors ("" none)
  std::int16_t OptionSet::*member;  // that preference in the record (nullptr for boxes 67 and 93)
  BoxCopy copy;
};

// Every box, indexed by its number.
std::span<const OptionBoxInfo> OptionBoxTable();
const OptionBoxInfo& OptionBoxAt(int box);

// The check-box state of any value: 1 for a non-zero value, else 0.
short OnOff(int value);
// The stored flag of a check-box state: -1 for 1 (ticked), else 0; a grey
// box (2) stores false.
short TrueFalse(int value);
