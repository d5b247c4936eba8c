// The foundation's waits, prompts, program control, error reporter and
// settings reach the game only through what is installed: with nothing
// installed they stay quiet (a headless program never blocks or draws), and
// with the game's implementations installed they behave as the game does.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include "foundation/app/app_state.h"
#include "foundation/app/ending.h"
#include "foundation/app/error_shell.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/app/pacer.h"
#include "foundation/app/pointers.h"
#include "foundation/app/program_control.h"
#include "foundation/app/programs.h"
#include "foundation/app/prompter.h"
#include "foundation/app/rule_prompts.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/settings_host.h"
#include "records/records_state.h"
#include "shell/app/layer_services.h"
#include "tests/support/test_support.h"

namespace {

class FoundationServices : public GameTest {
 protected:
  void TearDown() override {
    // The installed services are global, so the real ones go back in here; the next test would
    // otherwise run with nothing installed.
    InstallFoundationServices();
    GameTest::TearDown();
  }
  static void InstallNothing() {
    InstallPacer(nullptr);
    InstallPrompter(nullptr);
    InstallProgramControl(nullptr);
    InstallErrorShell(nullptr);
    InstallSettingsHost(nullptr);
  }
};

TEST_F(FoundationServices, WithNothingInstalledNothingIsShownWaitedForOrEnded) {
  InstallNothing();
  QElapsedTimer clock;
  clock.start();
  // Ten seconds are asked for in all. Staying under 2 shows that neither call waited, with room
  // for a slow machine.
  WaitAMoment(5000);
  ForceWait(5000);
  EXPECT_LT(clock.elapsed(), 2000);

  // Without a prompter the answer is the default button, 2, the last number before the title.
  EXPECT_EQ(ShowMessage("Are you there?", 2, "Yes", "No", "", "", 2, "Question"), 2);
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_FALSE(App.MessageBoxOpen);
  ErrorMessage(7);
  EXPECT_EQ(App.LastPromptCode, 0);

  // EndProgram leaves the flags of a real ending alone, so with nothing installed the program
  // simply goes on.
  EndProgram();
  EXPECT_FALSE(App.ShutdownComplete);
  EXPECT_FALSE(App.AccessClosed);
  EXPECT_EQ(LinkedProgActive(), nullptr);
  SetMousePointer(kPointerWait);
  EXPECT_EQ(App.CurrentPointerCode, 0);
}

TEST_F(FoundationServices, AReportWithoutTheGameGoesToTheDiagnosticFileAndReturns) {
  InstallNothing();
  App.ContinueMode = true;
  // Trap catches what the lambda throws, reports it under the given location and returns the
  // fallback, -3.
  const int result = Trap<int>(Loc("General:Sample"), -3, []() -> int { throw ProgramError(5, "Something broke"); });
  EXPECT_EQ(result, -3);
  EXPECT_TRUE(systemBoxes.isEmpty());
  QFile diagnostic(App.UserFilesFolder + "/lkrdiag.txt");
  ASSERT_TRUE(diagnostic.open(QIODevice::ReadOnly));
  EXPECT_TRUE(diagnostic.readAll().startsWith("Duravozo diagnostic file"));
}

TEST_F(FoundationServices, TheQuietSettingsHostKeepsItsOwnPlayer) {
  InstallNothing();
  Records.PlayerName = "Game";
  // The quiet host holds a name of its own, so Records stays as it was. Once the game's services
  // are installed, Host() reads and writes Records.PlayerName, and "Quiet" is not carried over.
  Host().SetPlayerName("Quiet");
  EXPECT_EQ(Host().PlayerName(), "Quiet");
  EXPECT_EQ(Records.PlayerName, "Game");
  InstallFoundationServices();
  EXPECT_EQ(Host().PlayerName(), "Game");
  Host().SetPlayerName("Bertha");
  EXPECT_EQ(Records.PlayerName, "Bertha");
}

TEST_F(FoundationServices, TheGamesImplementationsShowTheBoxAndThePrompt) {
  // The answer 1 differs from the default button 2, so the result can't be mistaken for the
  // default given without a prompter.
  messageAnswer = 1;
  EXPECT_EQ(ShowMessage("Are you there?", 2, "Yes", "No", "", "", 2, "Question"), 1);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], "Question|Are you there?");
  ErrorMessage(7);
  EXPECT_EQ(App.LastPromptCode, 7);
}

}  // namespace
