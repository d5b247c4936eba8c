// The main window's close: refusing it, turning it into sleeping, or ending
// the game in order. A close by another program arrives as a signal.

#include <sys/socket.h>
#include <unistd.h>

#include <QCloseEvent>
#include <QSocketNotifier>
#include <QSystemTrayIcon>
#include <cerrno>
#include <csignal>

#include "foundation/app/app_state.h"
#include "foundation/app/ending.h"
#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "foundation/app/message_box.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "foundation/settings/safe_mode.h"
#include "online/forum_client.h"
#include "online/online_state.h"
#include "platform/core/process_end.h"
#include "platform/desktop/picture_box.h"
#include "records/backups.h"
#include "records/player_files.h"
#include "records/records_state.h"
#include "records/saved_game.h"
#include "records/scoreboard.h"
#include "rules/engine/game_state.h"
#include "rules/engine/session.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/entry.h"
#include "shell/app/offline_game.h"
#include "shell/app/pointer_shapes.h"
#include "shell/app/sleep.h"
#include "shell/commands/diagnostic.h"
#include "shell/window/main_form.h"
#include "shell/window/menus.h"
#include "table/audio/audio_state.h"
#include "table/display/display_state.h"

namespace {

// The close goes on whatever fails in one of its steps: each step is tried
// on its own and a failing one is skipped.
template <class F>
void Step(F&& step) {
  try {
    step();
  } catch (...) {
  }
}

// AutoPlay and the Tutorial play on a copy of the table while the player's
// own game waits in the self-play copy. The close ends them without the
// usual saving, so the game set aside becomes the player's saved game first.
void KeepSetAsideGame() {
  if (!Options.AutoRestore || Online.OnlineGame || PlayerNameRefused()) return;
  const QString copy = GameBackupPath(3);
  if (!FileExists(copy)) return;
  SavePlayerFile(GameBackupPath(1), ReadWholeFile(copy, kBackupSizeLimit));
}

QString BackupFileOfPlayer() { return App.UserFilesFolder + "/" + Records.PlayerName.toLower() + ".cbk"; }

// The write end of the signal pipe; the handler writes the signal's number
// into it, and the window reads it as an ordinary event.
int gSignalPipe[2] = {-1, -1};

// However the end goes, a program asked to end is gone within this time of
// the signal.
constexpr unsigned kSignalledEndLimitSeconds = 8;

// The watchdog: the process goes when the time is up, whatever still runs.
void OnEndLimit(int) { ::_exit(1); }

void OnEndSignal(int signal) {
  const int saved = errno;
  // The time runs from the signal itself, not from when the window reads
  // it: a step that keeps the window from its events (a long read, a wait
  // that never comes back) cannot hold the end off.
  static volatile std::sig_atomic_t armed = 0;
  if (!armed) {
    armed = 1;
    ::alarm(kSignalledEndLimitSeconds);
  }
  const char code = static_cast<char>(signal);
  [[maybe_unused]] const auto written = ::write(gSignalPipe[1], &code, 1);
  errno = saved;
}

}  // namespace

void MainForm::Form_QueryUnload(bool& cancel, int mode) {
  const bool goOn = Trap<bool>(Loc("Duravozo:Form_QueryUnload", cancel, mode), false, [&] {
    // The end-of-game question holds off the player's own close; an end
    // asked for from outside goes on, answering the question unseen.
    if (App.ShuttingDown || (Game.PlayAnotherOpen && !App.EndSignalled)) {
      cancel = true;
      return false;
    }
    return true;
  });
  if (!goOn) return;

  App.MainUnloading = true;
  const bool userOrProgram = mode == kCloseByUser || mode == kCloseByProgram;
  bool opponentsTurnClose = false;
  if (Game.PlayStatus == kStatusOpponentActs) {
    // The computer's reply runs inside the player's move; closing under it
    // would pull the table away from it.
    if (userOrProgram && !Online.OnlineGame) {
      cancel = true;
      return;
    }
    opponentsTurnClose = true;
  }

  if (userOrProgram) {
    bool sleep = false;
    Step([&] { sleep = SleepExit(); });
    if (sleep) {
      cancel = true;
      Step(ExittoTaskbar);
      return;
    }
    if (Options.ExitMode != 0) {
      cancel = true;  // the player declined the sleep's confirmation
      return;
    }
  }

  Step(CloseAccess);
  Step(CloseMutex);
  Step([this] { picStatusBar->setEnabled(false); });
  if (Records.PlayerName == kFinishingName) return;  // the orderly end is under way elsewhere

  Step([] {
    if (Online.OnlineGame && Online.AwaitingReply) Online.AwaitingReply = false;
    FTPClose();
    GoDoEvents();
  });
  // The peer is told, and the offline game comes back to be saved below.
  Step(LeaveSessionForExit);

  if (Scoring.AutoPlayActive && (Scoring.AutoPlayMode || Scoring.TutorialMode)) {
    Step(KeepSetAsideGame);
    Step(EndProgram);
  }

  // Before start-up has read the player's files, the files on disk are the
  // only good copy: the end leaves them as they are.
  const bool playerFilesSettled = !App.PlayerFilesPending;
  // With AutoRestore the game and the scoreboard are saved without asking.
  const bool keepForNextSession =
      playerFilesSettled && !Online.OnlineGame && !Scoring.AutoPlayActive && Options.AutoRestore;
  Step([&] {
    if (keepForNextSession) SaveGameForNextSession();
  });
  Step(StopMusic);

  if (mode == kCloseByUser && !Online.OnlineGame) {
    int answer = 0;
    Step([&] {
      if (!ScoreSaveOutDated() || Scoring.AutoPlayActive || Options.AutoRestore || opponentsTurnClose) return;
      App.MessageSpeakVoice = 0;
      App.MessageSpeakText = "Save scoreboard?";
      const QString text = "Save updated scoreboard for " + Records.PlayerName + "?\r\n\r\n" +
                           "(If you respond \"No\", this session will be forgotten and\r\n" +
                           "your next session will start from where this one began.)";
      // "No" forgets the session: Escape keeps to the default and saves.
      App.MessageEscapeButton = 1;
      answer = ShowMessage(text, 2, "Yes", "No", "", "", 1, QString("Exit ") + kProgramName);
      if (answer == 1) SaveScoreboard(1);
    });
    // Without AutoRestore there is no game to resume at the next start.
    if (answer != 2 && playerFilesSettled && !keepForNextSession) Step([] { KillFile(BackupFileOfPlayer()); });
    Step([] { SpeakOut(1, GetRandomText(12)); });
  }

  Step([] {
    Layout.AwaitingStart = false;
    KillFile(App.AppDataFolder + "/Duravozo.tmp");
  });

  if (mode == kCloseByUser) {
    Step([] {
      WaitForSilence();
      SayGoodbye();
    });
  }
  Step([] {
    WaitForSilence();
    CheckWSEngineClosed();
  });

  Step([&] {
    App.DiagnosticFile = App.UserFilesFolder + "/lkrdump.txt";
    if (mode >= kCloseByTaskManager) {
      ClickmenuDiag(true);
      if (FileExists(App.DiagnosticFile)) IniWrite(kAppName, "LastExitOK", 1, 99);
    } else {
      KillFile(App.DiagnosticFile);
      NoteOrderlyEnd(mode == kCloseByUser);
    }
  });

  Step([] {
    AssignMousePointer(kWholeApplication, kStdDefault);
    GoDoEvents();
  });
  if (mode >= kCloseBySession) {
    Step([] {
      if (QSystemTrayIcon* tray = TrayIcon(); tray && tray->isVisible()) {
        tray->hide();
        GoDoEvents();
      }
    });
  }
  Step(EndProgram);
}

void MainForm::Form_Unload(bool& cancel) {
  TrapVoid(Loc("Duravozo:Form_Unload", cancel), [&] {
    if (Game.PlayAnotherOpen || App.ShuttingDown) {
      cancel = true;
      return;
    }
    App.MainUnloading = true;
    CloseAccess();
    CloseMutex();
  });
}

void MainForm::closeEvent(QCloseEvent* event) {
  // The orderly end unloads its windows after it has set ShuttingDown; the
  // process ends right after, so the window may go.
  if (App.ShuttingDown || App.ShutdownComplete) {
    event->accept();
    return;
  }
  bool cancel = false;
  Form_QueryUnload(cancel, event->spontaneous() ? kCloseByUser : kCloseByProgram);
  if (!cancel && !App.ShutdownComplete) Form_Unload(cancel);
  if (cancel)
    event->ignore();
  else
    event->accept();
}

void MainForm::CloseFromOutside(int mode) {
  if (App.ShutdownComplete) return;
  bool cancel = false;
  Form_QueryUnload(cancel, mode);
  if (cancel || App.ShutdownComplete) return;
  Form_Unload(cancel);
  if (!cancel) EndProgram();
}

void MainForm::EndOnSignal(int mode) {
  App.EndSignalled = true;
  // A box that is open now is answered with its default; so is every later one.
  Step(CloseMessageBox);
  if (App.ShuttingDown && !App.ShutdownComplete) {
    // An end is already under way below this handler: it goes on once the
    // open box has returned.
    return;
  }
  // The end of the desktop session is a normal end; anything else that asks
  // the program to go is counted as forced.
  if (!App.ShutdownComplete) CloseFromOutside(mode);
  // The close may have run inside a box or a wait of start-up: nothing
  // below this handler is to go on, so the process ends here.
  platform::EndProcessNow(0);
}

void MainForm::WatchEndSignals() {
  if (gSignalPipe[0] >= 0) return;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gSignalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, this);
  connect(notifier, &QSocketNotifier::activated, this, [this, notifier] {
    char code = 0;
    if (::read(gSignalPipe[0], &code, 1) != 1) return;
    // The close pumps events: a second signal meanwhile waits its turn.
    notifier->setEnabled(false);
    EndOnSignal(code == SIGHUP ? kCloseBySession : kCloseByTaskManager);
  });
  struct sigaction action = {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGHUP, &action, nullptr);
  struct sigaction limit = {};
  limit.sa_handler = OnEndLimit;
  sigemptyset(&limit.sa_mask);
  ::sigaction(SIGALRM, &limit, nullptr);
}
