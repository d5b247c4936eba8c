#include "shell/preferences/option_rules.h"

#include <algorithm>
#include <initializer_list>

#include "foundation/app/errors.h"

namespace {

class Rules {
 public:
  Rules(OptionBoxes& boxes, int box) : b_(boxes), box_(box) {}

  // A rule runs when every rule runs or when its trigger is the box clicked.
  bool For(int trigger) const { return box_ == kAllRules || box_ == trigger; }
  bool For(std::initializer_list<int> triggers) const {
    return std::any_of(triggers.begin(), triggers.end(), [&](int t) { return For(t); });
  }
  bool Ticked(int box) const { return b_.ticked(box); }
  bool AnyTicked(std::initializer_list<int> boxes) const {
    return std::any_of(boxes.begin(), boxes.end(), [&](int box) { return Ticked(box); });
  }

  void Tick(int box) { b_[box] = 1; }
  void Clear(int box) { b_[box] = 0; }
  void Enable(int box) { b_.enabled[box] = true; }
  void Disable(int box) { b_.enabled[box] = false; }
  void ClearAndDisable(int box) {
    Clear(box);
    Disable(box);
  }
  // A box that means nothing while the condition holds is cleared and
  // disabled meanwhile, and enabled (its value kept) otherwise.
  void ClearedWhile(bool condition, int dependent) { condition ? ClearAndDisable(dependent) : Enable(dependent); }
  // The other members of an exclusive group are cleared when the trigger is ticked.
  template <size_t N>
  void KeepOnly(const std::array<OptionBox, N>& group, int trigger) {
    if (!For(trigger) || !Ticked(trigger)) return;
    for (int other : group)
      if (other != trigger) Clear(other);
  }

  OptionBoxes& b_;
  const int box_;
};

}  // namespace

void CheckEnabled(OptionBoxes& boxes, int box) {
  TrapVoid(Loc("Options:CheckEnabled", box), [&] {
    Rules r(boxes, box);

    if (r.For(kBoxNewGameDealCut))
      boxes.startFrameCaption =
          r.Ticked(kBoxNewGameDealCut) ? "Starter of Subsequent Rounds" : "Starter of Game or Round";

    if (r.For(kBoxShowOpponentFaceUp)) r.ClearedWhile(r.Ticked(kBoxShowOpponentFaceUp), kBoxQuickPeek);
    if (r.For(kBoxNoScoreBar)) r.ClearedWhile(r.Ticked(kBoxNoScoreBar), kBoxRightScoreBar);
    if (r.For(kBoxSkunks)) r.ClearedWhile(!r.Ticked(kBoxSkunks), kBoxSkunk4);
    if (r.For(kBoxPlay31)) r.ClearedWhile(r.Ticked(kBoxPlay31), kBoxHideDeadCards);
    if (r.For(kBoxEnableToolbar))
      for (int dependent : {kBoxFullToolbar, kBoxLeftToolbar}) r.ClearedWhile(!r.Ticked(kBoxEnableToolbar), dependent);
    // The confirmation after automatic pegging in the show means something
    // only while the show is pegged automatically and not every score is confirmed.
    if (r.For({kBoxAutoPegShow, kBoxScoreConfirmation}))
      r.ClearedWhile(!r.Ticked(kBoxAutoPegShow) || r.Ticked(kBoxScoreConfirmation), kBoxPlayerShowDetail);
    // The two pointer sets are opposite choices.
    if (r.For(kBoxStandardPointers)) {
      if (r.Ticked(kBoxStandardPointers)) {
        r.Clear(kBoxOwnPointers);
        r.ClearAndDisable(kBoxMonoMouse);
        r.ClearAndDisable(kBoxNoOnlineMouse);
      } else {
        r.Tick(kBoxOwnPointers);
        r.Enable(kBoxMonoMouse);
        r.Enable(kBoxNoOnlineMouse);
      }
    }
    if (r.For(kBoxOwnPointers)) {
      if (r.Ticked(kBoxOwnPointers)) {
        r.Clear(kBoxStandardPointers);
        r.Enable(kBoxMonoMouse);
        r.Enable(kBoxNoOnlineMouse);
      } else {
        r.Tick(kBoxStandardPointers);
        r.ClearAndDisable(kBoxMonoMouse);
        r.ClearAndDisable(kBoxNoOnlineMouse);
      }
    }
    // At most one place for the game scores.
    const std::array<OptionBox, 3> scorePlaces = {kBoxTitleBarScores, kBoxStatusScores, kBoxSheetScores};
    for (OptionBox place : scorePlaces) r.KeepOnly(scorePlaces, place);

    if (r.Ticked(kBoxStatusScores)) {
      r.Disable(kBoxNoStatus);
      boxes.statusNoteVisible = true;
    } else {
      r.Enable(kBoxNoStatus);
      boxes.statusNoteVisible = false;
    }

    const std::array<OptionBox, 2> sheetNames = {kBoxScoresheetYouMe, kBoxScoresheetNames};
    for (OptionBox names : sheetNames) r.KeepOnly(sheetNames, names);
    if (r.For({kBoxScoresheetYouMe, kBoxScoresheetNames}))
      r.ClearedWhile(!r.Ticked(kBoxScoresheetNames), kBoxShrinkScoresheetNames);

    const std::array<OptionBox, 2> quickerDeal = {kBoxQuickDeal, kBoxQuietDeal};
    for (OptionBox deal : quickerDeal) r.KeepOnly(quickerDeal, deal);

    // Without animation there is nothing to twist or interleave.
    if (r.For(kBoxNoAnimation)) {
      if (r.Ticked(kBoxNoAnimation)) {
        for (int forced : {kBoxNoFlip, kBoxNoSuperSlide}) {
          r.Tick(forced);
          r.Disable(forced);
        }
        r.ClearAndDisable(kBoxTrueSlide);
      } else {
        for (int freed : {kBoxNoFlip, kBoxNoSuperSlide, kBoxTrueSlide}) r.Enable(freed);
        if (box == kBoxNoAnimation) {
          r.Clear(kBoxNoSuperSlide);
          r.Clear(kBoxNoFlip);
        }
      }
    }
    if (r.For(kBoxNoSuperSlide)) {
      r.ClearedWhile(r.Ticked(kBoxNoSuperSlide), kBoxTrueSlide);
      if (box == kBoxNoSuperSlide) r.Clear(kBoxTrueSlide);
    }
    // Muggins in the show needs the opponent's scoring details shown.
    if (r.For(kBoxShowMuggins)) {
      if (r.Ticked(kBoxShowMuggins)) {
        r.Tick(kBoxOppShowDetail);
        r.Disable(kBoxOppShowDetail);
      } else {
        r.Enable(kBoxOppShowDetail);
      }
    }
    // Tournament dealing fixes the sequence of deals, so neither the cut nor
    // the starter can be chosen.
    if (r.For(kBoxTournament)) boxes.tournamentControlsEnabled = r.Ticked(kBoxTournament);
    if (r.For(kBoxTournament)) {
      if (r.Ticked(kBoxTournament)) {
        r.ClearAndDisable(kBoxNewGameDealCut);
        r.Disable(kBoxLoserStarts);
        r.Disable(kBoxAlternating);
      } else {
        for (int freed : {kBoxNewGameDealCut, kBoxLoserStarts, kBoxAlternating}) r.Enable(freed);
      }
    }
    // Loser of the previous game and alternating are opposite choices; when
    // every rule runs, the loser's box decides.
    if (r.For(kBoxLoserStarts)) {
      if (r.Ticked(kBoxLoserStarts))
        r.Clear(kBoxAlternating);
      else
        r.Tick(kBoxAlternating);
    }
    if (box == kBoxAlternating) {
      if (r.Ticked(kBoxAlternating))
        r.Clear(kBoxLoserStarts);
      else
        r.Tick(kBoxLoserStarts);
    }

    for (OptionBox length : kLengthBoxes) r.KeepOnly(kLengthBoxes, length);
    for (OptionBox deal : kDealBoxes) r.KeepOnly(kDealBoxes, deal);
    if (!r.AnyTicked({kBoxDeal5, kBoxDeal6, kBoxDeal7, kBoxDeal3})) r.Tick(kBoxDeal6);
    // A three-card deal has no card for the crib to spare.
    r.ClearedWhile(r.Ticked(kBoxDeal3), kBoxDealCrib);
    // The length that goes with the deal size when none is chosen.
    if (!r.AnyTicked({kBoxGame61, kBoxGame121, kBoxGame181, kBoxGame31})) {
      if (r.Ticked(kBoxDeal6))
        r.Tick(kBoxGame121);
      else if (r.Ticked(kBoxDeal7))
        r.Tick(kBoxGame181);
      else
        r.Tick(kBoxGame61);
    }
  });
}
