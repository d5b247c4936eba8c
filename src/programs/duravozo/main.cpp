#include <QApplication>
#include <QThreadPool>

#include "platform/desktop/keyboard_use.h"
#include "shell/app/entry.h"
#include "shell/window/main_form.h"

namespace {
constexpr int kPooledThreadIdleMs = 500;
}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("duravozo");
  QApplication::setOrganizationName("Larkmoor Games");
  QApplication::setQuitOnLastWindowClosed(true);
  platform::UseKeyboardLook(app);
  // Qt spreads the drawing of a large picture over its pool of threads; they
  // end a moment after the picture is drawn instead of idling half a minute.
  QThreadPool::globalInstance()->setExpiryTimeout(kPooledThreadIdleMs);
  const bool running = Main();
  const int code = running ? QApplication::exec() : 0;
  // The window is not deleted on its close: a handler that pumped events
  // while the close ran may still be using it as the loop winds down.
  delete TheMainForm();
  return code;
}
