// The diagnostic dump: its lines in order, the maker's settings, the game
// backup, the scoreboard and the turn files of the current round; the
// question from the menu, and the silent dumps that are always written.

#include "shell/commands/diagnostic.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/registry.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "shell/app/emailer_form.h"
#include "shell/commands/commands_state.h"
#include "table/audio/audio_state.h"
#include "table/display/display_state.h"
#include "tests/shell/commands/commands_support.h"

namespace {

class Diagnostic : public CommandsTest {
 protected:
  void SetUp() override {
    CommandsTest::SetUp();
    Records.PlayerName = "Ann";
    Game.GameNumber = 1;
    Game.RoundNumber = 1;
    Options.MasterFontName = "No Such Font Here";
    App.StartupComplete = true;
    App.DiagnosticFile = App.UserFilesFolder + "/cribdiag.txt";
    RegistryWrite("Duravozo", "LastPlayer", "Ann");
    touch(App.AppDataFolder + "/Turn Data/ann~g1r1t3.cbt", "3,\"this round\"\r\n");
    touch(App.AppDataFolder + "/Turn Data/ann~g1r2t3.cbt", "3,\"another round\"\r\n");
  }
  QStringList Lines() { return QString::fromUtf8(readAll(App.DiagnosticFile)).split("\r\n"); }
};

TEST_F(Diagnostic, TheMenusDumpHoldsItsSectionsInOrderAndOffersTheMail) {
  systemBoxAnswer = 0;  // Yes
  Choose("menudiag");
  const QStringList lines = Lines();
  ASSERT_GT(lines.size(), 12);
  const QStringList starts = {"System: " + QSysInfo::prettyProductName(),
                              "Resolution: ",
                              "Sound: ",
                              "MIDI: ",
                              "WinSpeech: ",
                              "MS TTS 4: ",
                              "MS TTS 5: ",
                              "Master FontName: No Such Font Here",
                              "Master FontSize: 8.25",
                              "Font Exists: No"};
  for (int k = 0; k < starts.size(); ++k) EXPECT_TRUE(lines[k].startsWith(starts[k])) << lines[k].toStdString();
  EXPECT_FALSE(lines.contains("Failed during startup"));
  const QString text = lines.join("\n");
  EXPECT_TRUE(text.contains("\"LastPlayer\"=\"Ann\"")) << "the maker's settings follow";
  const qsizetype backup = text.indexOf("\"========== ann.cbk ==========\"");
  const qsizetype scores = text.indexOf("\"========== ann.cbs ==========\"");
  const qsizetype turn = text.indexOf("\"========== ann~g1r1t3.cbt ==========\"");
  EXPECT_GT(backup, text.indexOf("LastPlayer"));
  EXPECT_GT(scores, backup);
  EXPECT_GT(turn, scores);
  EXPECT_TRUE(text.contains("3,\"this round\""));
  EXPECT_FALSE(text.contains("another round")) << "only the current round's turn files";
  EXPECT_FALSE(QFile::exists(App.UserFilesFolder + "/cribdiag.tmp"));
  EXPECT_EQ(App.EmailMode, 2);
  EXPECT_EQ(App.MailAttachment, App.DiagnosticFile);
  EXPECT_TRUE(systemBoxes.first().startsWith("Create Diagnostic File|Do you want to create a diagnostic file"));

  // A second dump replaces the first.
  Choose("menudiag");
  EXPECT_EQ(QString::fromUtf8(readAll(App.DiagnosticFile)).count("ann.cbk =========="), 1);
}

// Each speech engine's line tells what the start-up found for that engine.
TEST_F(Diagnostic, EachSpeechEngineIsReportedOnItsOwn) {
  Audio.SpeechEngineAvailable = {true, false, true, false};
  WriteDiagnosticDump();
  const QStringList lines = Lines();
  EXPECT_TRUE(lines.contains("WinSpeech: No"));
  EXPECT_TRUE(lines.contains("MS TTS 4: Yes"));
  EXPECT_TRUE(lines.contains("MS TTS 5: No"));
}

TEST_F(Diagnostic, ADumpLeavesThePlayersSavedGameAlone) {
  // Before the saved game is restored the round counts as not begun: the
  // dump must still leave that saved game where it is.
  const QString backup = App.UserFilesFolder + "/ann.cbk";
  touch(backup, "saved game\r\n");
  Game.NewGamePending = true;
  WriteDiagnosticDump();
  EXPECT_EQ(readAll(backup), QByteArray("saved game\r\n"));
}

TEST_F(Diagnostic, ADumpHoldsNoPlayersSecret) {
  RegistryWrite("Duravozo\\Bob", "PrivateServer", "ftp.example.org/forum:bob:Sekr1tWord");
  RegistryWrite("Duravozo\\Ann", "ForumPassword", "An0ther");
  WriteDiagnosticDump();
  const QString text = QString::fromUtf8(readAll(App.DiagnosticFile));
  EXPECT_TRUE(text.contains("\"PrivateServer\"=\"ftp.example.org/forum:bob:***\"")) << "the settings are there, masked";
  EXPECT_FALSE(text.contains("Sekr1tWord"));
  EXPECT_FALSE(text.contains("An0ther"));
}

TEST_F(Diagnostic, AnsweringNoWritesNothing) {
  systemBoxAnswer = 1;
  Choose("menudiag");
  EXPECT_FALSE(QFile::exists(App.DiagnosticFile));
}

TEST_F(Diagnostic, SilentDumpsAreWrittenEvenWhileBusyAndTellAFailedStart) {
  App.StartupComplete = false;
  Commands.MenuBusy = Game.MustWait = true;
  App.DiagnosticFile = App.UserFilesFolder + "/lkrdump.txt";
  ClickmenuDiag(true);
  EXPECT_EQ(Lines().value(10), "Failed during startup");
  EXPECT_TRUE(systemBoxes.isEmpty()) << "a silent dump asks nothing";
  EXPECT_EQ(App.EmailMode, 0);
  // From the menu a busy program only rings.
  App.DiagnosticFile = App.UserFilesFolder + "/cribdiag.txt";
  ClickmenuDiag(false);
  EXPECT_FALSE(QFile::exists(App.DiagnosticFile));
}

// A dump asked for by the player that cannot be written is reported as a program
// error (with its own mail of the report) and offers no mail of the dump.
TEST_F(Diagnostic, ADumpThatCannotBeWrittenOffersNoMailOfIt) {
  systemBoxAnswer = 0;  // Yes
  touch(root() + "/not-a-folder", "x");
  App.DiagnosticFile = root() + "/not-a-folder/cribdiag.txt";
  ClickmenuDiag(false);
  EXPECT_NE(App.EmailMode, 2) << "no mail offers the dump";
  EXPECT_NE(App.MailAttachment, root() + "/not-a-folder/cribdiag.txt");
  EXPECT_EQ(App.MailAttachment, App.UserFilesFolder + "/lkrdiag.txt") << "the error report's own mail";
  EXPECT_TRUE(App.MailReportText.contains("Menus:ClickmenuDiag (False)")) << App.MailReportText.toStdString();
}

// The mail window that follows the dump shows all of its texts: the file's
// whole name to attach, and the instructions above the buttons, in the
// desktop's font, however long the user's folders make the name.
TEST_F(Diagnostic, TheMailWindowShowsTheWholeNameOfTheFileToAttach) {
  App.UserFilesFolder = root() + "/home/someone/Documents/Larkmoor Games/Duravozo";
  QDir().mkpath(App.UserFilesFolder);
  systemBoxAnswer = 0;  // Yes
  QStringList cut;
  QString right;
  SetEmailerHandler([&](EmailerForm& form) {
    form.show();
    right = form.rightText()->text();
    for (QLabel* text : {form.leftText(), form.rightText()}) {
      if (text->heightForWidth(text->width()) > text->height()) cut << text->text().left(40);
      const QPushButton* button = text == form.leftText() ? form.createButton() : form.closeButton();
      if (text->geometry().bottom() >= button->y()) cut << "under its button: " + text->text().left(40);
      const QRect inWindow(text->mapTo(&form, QPoint(0, 0)), text->size());
      if (!form.rect().contains(inWindow)) cut << "outside the window: " + text->text().left(40);
    }
  });
  Choose("menudiag");
  SetEmailerHandler([](EmailerForm&) {});
  EXPECT_TRUE(right.endsWith("\"" + App.UserFilesFolder + "/cribdiag.txt\"")) << right.toStdString();
  EXPECT_TRUE(cut.isEmpty()) << cut.join("; ").toStdString();
}

}  // namespace
