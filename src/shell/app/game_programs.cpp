// The linked programs' windows as the game finds them, and the online
// state a program's end changes.

#include "shell/app/foundation_shell.h"

#include "foundation/app/errors.h"
#include "foundation/app/programs.h"
#include "foundation/app/waits.h"
#include "online/online_state.h"
#include "platform/core/event_pump.h"
#include "platform/desktop/launcher.h"
#include "shell/commands/commands_state.h"

#include <QApplication>
#include <QPointer>
#include <QUrl>
#include <QWidget>

namespace {

// The title word of each program of the suite by SwitchGame; only this game
// belongs to this system.
QString TitleWord(int switchGame) { return switchGame == 8 ? QString("Duravozo") : QString(); }

QString gSoughtTitle;
QPointer<QWidget> gFoundWindow;

}  // namespace

bool game_shell::OpenDocument(const QUrl& url) { return platform::OpenDocument(url); }

void game_shell::ShelledProcessEnded() {
  Online.ForumOpen = false;
  Online.MoothallRunning = false;
}

QWidget* game_shell::LinkedProgActive() {
  return Trap<QWidget*>(Loc("Monochrome:LinkedProgActive"), nullptr, [] {
    gFoundWindow = nullptr;
    const QString word = TitleWord(Commands.SwitchGame);
    if (!word.isEmpty()) gSoughtTitle = word;
    // Only this program's own windows can be seen from here.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (gSoughtTitle.isEmpty()) break;
      const QString title = w->windowTitle();
      if (!title.isEmpty() && title.contains(gSoughtTitle) && title.contains("Larkmoor")) {
        gSoughtTitle.clear();
        gFoundWindow = w;
      }
    }
    return gFoundWindow.data();
  });
}

void game_shell::WaitforLinkedProgram() {
  TrapVoid(Loc("General:WaitforLinkedProgram"), [] {
    GoDoEvents();
    ElapsedTime(1);
    bool seen = false;
    for (;;) {
      platform::ProcessPendingEvents();
      GoDoEvents();
      const std::int32_t elapsed = ElapsedTime(2);
      if (!seen && LinkedProgActive()) seen = true;
      if (seen) {
        if (!LinkedProgActive()) return;
        if (gFoundWindow && gFoundWindow->isVisible()) return;
      }
      if (elapsed > 15000) return;
      platform::YieldBriefly();
    }
  });
}
