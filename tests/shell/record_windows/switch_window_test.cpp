// The player window belongs to the player even while the computer plays his
// side: it shows the normal pointer, not the wait pointer of the play.

#include <QDialog>

#include "foundation/app/app_state.h"
#include "foundation/app/pointers.h"
#include "rules/scoring/scoring_state.h"
#include "shell/record_windows/record_windows.h"
#include "shell/record_windows/switch_form.h"
#include "tests/records/records_support.h"

namespace {

using SwitchWindow = RecordsTest;

}  // namespace

TEST_F(SwitchWindow, TheAutoPlayersSkillIsChosenWithTheNormalPointer) {
  App.ForcePointer = true;
  SetMousePointer(kPointerWait);
  Scoring.AutoPlayActive = true;
  int shown = -1;
  SetRecordWindowDriver([&](QDialog& window) {
    shown = App.CurrentPointerCode;
    window.reject();
  });
  ShowAutoPlayerSelector();
  SetRecordWindowDriver({});
  Scoring.AutoPlayActive = false;
  EXPECT_EQ(shown, kPointerNormal);
}
