// STAND-IN: see selector_standins.h.
#include "records/selector_standins.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QVBoxLayout>

#include "app/app_state.h"
#include "app/errors.h"
#include "app/helpers.h"
#include "engine/game_state.h"
#include "engine/gamectrl.h"
#include "records/backups.h"
#include "records/player_files.h"
#include "records/records_state.h"
#include "records/scoreboard.h"
#include "scoring/scoring_state.h"
#include "window/main_form.h"

namespace {

// Built on first use, so a chooser can be installed at any time, even before this file's other
// statics would be ready.
AutoPlayerChooser& Chooser() {
  static AutoPlayerChooser chooser;
  return chooser;
}

AutoPlayerChoice AskWithDialog() {
  QDialog box;
  box.setWindowTitle("Duravozo AutoPlayer");
  auto* layout = new QVBoxLayout(&box);
  auto* skills = new QComboBox(&box);
  for (const char* name : SkillNames) skills->addItem(name);
  // The list index itself is used as the skill, so the order of SkillNames matters; 5 preselects
  // the last of the six.
  skills->setCurrentIndex(5);
  auto* quickly = new QCheckBox("Quickly", &box);
  auto* quietly = new QCheckBox("Quietly", &box);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
  layout->addWidget(skills);
  layout->addWidget(quickly);
  layout->addWidget(quietly);
  layout->addWidget(buttons);
  // Starts with skill -1, which is what a cancelled dialog returns.
  AutoPlayerChoice choice;
  if (box.exec() == QDialog::Accepted) {
    choice.skill = skills->currentIndex();
    choice.quickly = quickly->isChecked();
    choice.quietly = quietly->isChecked();
  }
  return choice;
}

}  // namespace

void SetAutoPlayerChooser(AutoPlayerChooser chooser) { Chooser() = std::move(chooser); }

void ShowAutoPlayerSelector() {
  TrapVoid(Loc("Selector:ShowAutoPlayerSelector"), [] {
    const AutoPlayerChoice choice = Chooser() ? Chooser()() : AskWithDialog();
    // A cancelled or out-of-range answer leaves Scoring untouched. The caller must therefore set
    // AutoPlayerSkill to -1 beforehand, or an earlier run's skill would look like a new choice.
    if (choice.skill < 0 || choice.skill > 5) return;
    Scoring.AutoPlayerSkill = static_cast<std::int16_t>(choice.skill);
    Scoring.AutoPlayQuickly = choice.quickly;
    Scoring.AutoPlayQuietly = choice.quietly;
  });
}

void HandOverToAutoPlayer(int mode) {
  TrapVoid(Loc("Selector:ChangePlayers", mode), [&] {
    // Only clears the table; the player's scoreboard and saved game must have been written before
    // this call.
    if (mode == 2) {
      ClearInGameVariables();
      ResetRoundScores();
      Game.NewGamePending = true;
      return;
    }
    if (mode != 3) return;
    // Loads for whoever Records.PlayerName names, so the player's own name must be back in place
    // by now.
    LoadPlayerScoreboard();
    // The game set aside at the start of AutoPlay comes back from its backup.
    if (FileExists(GameBackupPath(1)) && ReadBackup(1) == kBackupRestored) {
      Game.NewGamePending = false;
      return;
    }
    ClearInGameVariables();
    Game.NewGamePending = true;
  });
}
