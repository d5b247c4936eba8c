/*
 * Holds the fixed plan of which option boxes stand in which frame, and builds the nested Qt
 * layouts those frames go into. A page passes through MakePageColumns, then gets its frames
 * through PageFrameColumn or PageTop, then is closed by FinishPageColumns. No pointers are kept
 * between these calls: the areas are found again by the object names set when the page was made,
 * so both sides must spell the names alike.
 */
#include "shell/preferences/config_pages.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

#include "shell/preferences/option_boxes.h"

namespace {

// Ends a frame's box list. The rest of a short list is filled with zeros, which are not end marks,
// so each list needs its own E. The first frame has nine boxes and E, which fills the ten places
// of PageFrame::boxes; another box there needs a larger array.
constexpr short E = -1;

// clang-format off
constexpr PageFrame kFrames[] = {
    {kPageScreen, 0, "Appearance", {kBoxEnableToolbar, kBoxFullToolbar, kBoxLeftToolbar, kBoxNoRulesPanel,
                                    kBoxTableEffect, kBoxMatEffect, kBoxPegBoardEffect, kBoxNo3D, kBoxRoundPegs, E}},
    {kPageScreen, 1, "Scoresheet", {kBoxScoresheetNames, kBoxShrinkScoresheetNames, kBoxScoresheetYouMe,
                                    kBoxHandwriteScores, E}},
    // Its longest caption leaves no room for a frame beside it.
    {kPageScreen, kAcrossFoot, "Alternative Game Scores Display Location", {kBoxSheetScores, kBoxTitleBarScores,
                                                                            kBoxStatusScores, E}},
    {kPageScreen, 1, "Main Window", {kBoxHoldWindowPos, E}},
    {kPageCards, 0, "Card Display", {kBoxTrueCorners, kBoxDoubleSpread, E}},
    {kPageCards, 0, "Conceal Dead Cards", {kBoxHideDeadCards, E}},
    {kPageCards, 1, "Card && Font Size", {kBoxDialogResize, E}},
    {kPageCards, 1, "When Resizing Main Window", {E}},
    {kPageCardBacks, 0, "Selection", {kBoxAutoCardBack, kBoxCardFrame, E}},
    {kPageAnimation, 0, "Animation Control", {kBoxNoAnimation, kBoxNoFlip, kBoxNoPegAnimation, E}},
    {kPageAnimation, 0, "Card Interleaving", {kBoxNoSuperSlide, kBoxTrueSlide, E}},
    {kPageAnimation, 1, "Drag and Drop", {kBoxNoCardDrag, E}},
    {kPageAnimation, 1, "Card && Peg Board Animation Speed", {kBoxConstantSpeed, E}},
    {kPageSound, 0, "", {kBoxSoundEnabled, E}},
    {kPageMusic, 0, "", {kBoxMusicEnabled, E}},
    {kPageSpeech, 0, "", {kBoxSpeechEnabled, kBoxSpeechInterrupt, E}},
    {kPageGame, 0, "AutoDeal", {kBoxAutoStart, E}},
    {kPageGame, 0, "AutoResume", {kBoxAutoResume, E}},
    {kPageGame, 0, "AutoRestore", {kBoxAutoRestore, E}},
    {kPageGame, 0, "AutoStep", {kBoxDoubleAutoStep, E}},
    {kPageMessages, 0, "Suppress Messages", {kBoxNoStatus, kBoxNoTips, kBoxNoRUSure, kBoxNoGoes, E}},
    {kPageMessages, 0, "Suppress Dialog Boxes", {kBoxNoErrorDialogs, E}},
    {kPageMessages, 0, "Status Bar Score Indicators", {kBoxNoScoreDetail, E}},
    {kPageMessages, 0, "No Start Reminders", {kBoxNoStartReminder, E}},
    {kPageMessages, 0, "No Bell", {kBoxNoBell, E}},
    {kPagePlayer, 0, "Discarding && Playing Cards", {kBoxConfirmPlay, kBoxNoAutoCard, kBoxOpportunityTrap, E}},
    {kPagePlayer, 0, "AutoPeg (Claim Automatically)", {kBoxAutoPegPlay, kBoxAutoPegShow, kBoxPlayerShowDetail, E}},
    {kPagePlayer, 0, "Score Confirmation", {kBoxScoreConfirmation, E}},
    {kPagePlayer, 1, "Undo Turn", {kBoxNoTurnSave, E}},
    {kPagePlayer, 1, "Sorting", {kBoxSortHighLow, E}},
    {kPageOpponent, 0, "Display Cards In Hand", {kBoxShowOpponentFaceUp, kBoxQuickPeek, E}},
    {kPageOpponent, 0, "Display", {kBoxQuickDisplay, E}},
    {kPageOpponent, 0, "Display Scoring Details", {kBoxOppPlayDetail, kBoxOppShowDetail, E}},
    {kPageRules, 0, "Cutthroat Duravozo", {kBoxShowMuggins, kBoxPlayMuggins, E}},
    {kPageRules, 0, "When Playing", {kBoxPlay31, E}},
    {kPageRules, 0, "Noddy Rules", {kBoxShowFirst, kBoxPlayFlush, E}},
    {kPageScoring, kAcrossTop, "Restricted Scoring", {kBoxRestrictLast, kBoxRestrictHeels, E}},
    {kPageScoring, 0, "Game Length", {kBoxGame31, kBoxGame61, kBoxGame121, kBoxGame181, E}},
    {kPageScoring, 0, "Deal Points", {kBoxElderPegs, E}},
    {kPageScoring, 0, "Skunking", {kBoxSkunks, kBoxSkunk4, E}},
    {kPageScoring, 1, "Scoring Method", {kBoxNoPegboard, kBoxNoScoreBar, kBoxRightScoreBar, E}},
    {kPageScoring, 1, "Noddy Scoring", {kBoxTwoForSeq, kBoxTwentyFive, E}},
    {kPageMouse, 0, "MousePointers", {kBoxOwnPointers, kBoxStandardPointers, kBoxMonoMouse, kBoxNoOnlineMouse, E}},
    {kPageMouse, 0, "AutoMouse", {kBoxAutoMouse, kBoxAutoDialog, E}},
    {kPageMouse, 0, "Drag And Drop", {kBoxNoDragDrop, E}},
    {kPageMicrophone, 0, "", {kBoxSpeechRecBeta, E}},
    {kPageMicrophone, 0, "Confirmation", {kBoxSRConfAct, kBoxSRConfGame, kBoxSRConfDialog, E}},
    {kPageMicrophone, 0, "Invalid Word Audio Notification", {kBoxSRSayAgain, kBoxSRBeep, E}},
    {kPageMicrophone, 0, "Advanced Options", {kBoxSRCustGram, kBoxSRCustTrain, E}},
};
// clang-format on

}  // namespace

// The span points at constant data with static lifetime, so a caller may keep it.
std::span<const PageFrame> PageFrames() { return kFrames; }

// Call this once for a page that has no layout yet, since a widget holds a single top-level
// layout. The areas are added from top to bottom: top, columns, foot. They end up as descendants
// of the page, which is why findChild can reach them later and why Qt deletes them with the page.
void MakePageColumns(QWidget* page) {
  auto* outer = new QVBoxLayout(page);
  outer->setContentsMargins(4, 4, 4, 4);
  auto* top = new QVBoxLayout;
  top->setObjectName("pageTop");
  outer->addLayout(top);
  auto* columns = new QHBoxLayout;
  columns->setObjectName("pageColumns");
  for (int c = 0; c < 2; ++c) {
    auto* column = new QVBoxLayout;
    column->setObjectName(QString("column%1").arg(c));
    // Equal stretch of 1 shares the width evenly between the two columns until FinishPageColumns
    // changes it.
    columns->addLayout(column, 1);
  }
  outer->addLayout(columns);
  auto* foot = new QVBoxLayout;
  foot->setObjectName("pageFoot");
  outer->addLayout(foot);
}

QVBoxLayout* PageTop(QWidget* page) { return page->findChild<QVBoxLayout*>("pageTop"); }

// The two special codes, 2 and 3, are tested first because the remaining numbers are turned into a
// name: 1 becomes "column1". A number without such a layout, or a page that MakePageColumns has
// not prepared, gives a null pointer.
QVBoxLayout* PageFrameColumn(QWidget* page, int column) {
  if (column == kAcrossTop) return PageTop(page);
  if (column == kAcrossFoot) return page->findChild<QVBoxLayout*>("pageFoot");
  return page->findChild<QVBoxLayout*>(QString("column%1").arg(column));
}

// Call this after the last frame has been added. The test for an empty right column must come
// before the stretches below, because a stretch is itself a layout item and would make the count
// 1.
void FinishPageColumns(QWidget* page) {
  // A page with one column of frames gives it the whole width.
  if (PageFrameColumn(page, 1)->count() == 0) {
    auto* columns = page->findChild<QHBoxLayout*>("pageColumns");
    // With stretch 0 against 1 for the left column, the empty right column takes no share of the
    // width.
    columns->setStretch(1, 0);
  }
  // The spare height goes below the last frame, so the shorter column keeps its frames at the top
  // beside a taller one.
  for (int c = 0; c < 2; ++c) PageFrameColumn(page, c)->addStretch(1);
  // This stretch comes after the foot area and takes the page's spare height, so the foot stays
  // right below the columns. The cast relies on the vertical layout MakePageColumns installed.
  qobject_cast<QVBoxLayout*>(page->layout())->addStretch(1);
}
