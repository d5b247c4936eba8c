#pragma once
// The lists of the preferences dialog's card pages that the card designs fill,
// held as plain lists so that they can be filled before the dialog exists.

#include <QString>
#include <QStringList>
#include <array>

// A drop-down list: its items and the one selected (-1 none). A sorted list
// keeps its items in the order a sorted list control gives them.
struct ListControl {
  bool Sorted = false;
  QStringList Items;
  int ListIndex = -1;

  void Clear();
  // Adds an item and returns its position.
  int AddItem(const QString& item);
  QString Text() const { return ListIndex >= 0 && ListIndex < Items.size() ? Items[ListIndex] : QString(); }
};

inline ListControl Sorted() {
  ListControl list;
  list.Sorted = true;
  return list;
}

struct ConfigState {
  bool ConfigBusy = false;  // the dialog's click and change handlers do nothing
  ListControl cboCardDesign = Sorted();
  ListControl cboCardBack = Sorted();
  ListControl Combo1;  // the six back names of the design chosen in cboCardBack
  // The dialog's option boxes (0 or 1); box 47 is "Suppress Peg Board animation".
  std::array<short, 108> optnum{};
  bool Visible = false;             // the dialog is shown
  bool ScreenSizeFilling = false;   // the program is filling the screen-size list
  short ChosenCardSize = 0;         // the card size chosen in the dialog, 1..4 (0 none)
  short optCardResize = 1;          // 1 "Do not change sizes", 2 per window size, 3 largest possible
  // The page the dialog opens at: 0 Screen, 1 Color, 2 Cards, 3 CardBack,
  // 4 Dealing, 5 Animation, 6 Sound, 7 Music, 8 Speech, 9 Game, 10 Message,
  // 11 Player, 12 Opponent, 13 Rules, 14 Scoring, 15 Online, 16 QuickSet,
  // 17 Mouse, 19 Microphone (18 has no page).
  short PrefPanel = 0;
  short PrefPanelNode = 0;  // the page tree's node selected at the opening
  // The tree node of each page code, filled by the dialog's set-up (-1 none).
  std::array<short, 20> PrefPanelNodes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, -1, 18};
  bool ColorWarningShown = false;  // the colour-depth warning came at this opening
  bool ConfigActivated = false;    // the dialog's pages were prepared at this opening
};

extern ConfigState Config;
void ResetConfigState();

// The check-box value of a flag: 1 for true, 0 for false.
short OnOff(int value);
// Prepares the preferences dialog from the preferences before it is shown.
void SetConfigSelector();
