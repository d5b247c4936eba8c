#pragma once
// The rules that tie the preferences dialog's option boxes together: boxes of
// which exactly one or at most one may be ticked, boxes that mean something
// only while another is ticked, boxes that force others, and the frame
// caption, note and tournament controls that follow a box. They work on the
// boxes' values and enabled states only and draw nothing.

#include <QString>
#include <array>

#include "shell/preferences/option_boxes.h"

// The option boxes' values (0 clear, 1 ticked, 2 grey) and enabled states,
// with the three other controls the rules change.
struct OptionBoxes {
  std::array<short, kBoxCount> value{};
  std::array<bool, kBoxCount> enabled;
  // The caption of the frame round "Loser of previous " and "Alternating".
  QString startFrameCaption = "Starter of Game or Round";
  // The note under "Suppress status messages" while the scores show in the status bar.
  bool statusNoteVisible = false;
  // The five tournament sequence controls (label, number, scroll bar, scale).
  bool tournamentControlsEnabled = true;

  OptionBoxes() { enabled.fill(true); }
  short& operator[](int box) { return value.at(box); }
  short operator[](int box) const { return value.at(box); }
  bool ticked(int box) const { return value.at(box) == 1; }
};

inline constexpr int kAllRules = -1;

// The game lengths and deal sizes in the order in which their rules run.
inline constexpr std::array<OptionBox, 4> kLengthBoxes = {kBoxGame61, kBoxGame121, kBoxGame181, kBoxGame31};
inline constexpr std::array<OptionBox, 4> kDealBoxes = {kBoxDeal5, kBoxDeal6, kBoxDeal7, kBoxDeal3};

// Applies the rules that the box triggers (kAllRules: every rule, as when the
// dialog is filled), in their fixed order, each testing the values as the
// earlier rules left them. It changes values directly: no change it makes
// sets off further rules. After every run exactly one game length and one
// deal size are ticked; after a click the box clicked wins.
void CheckEnabled(OptionBoxes& boxes, int box);
