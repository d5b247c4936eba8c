#include <QApplication>

#include "shell/app/entry.h"
#include "shell/window/main_form.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("duravozo");
  QApplication::setOrganizationName("Larkmoor Games");
  QApplication::setQuitOnLastWindowClosed(true);
  const bool running = Main();
  const int code = running ? QApplication::exec() : 0;
  // The window is not deleted on its close: a handler that pumped events
  // while the close ran may still be using it as the loop winds down.
  delete TheMainForm();
  return code;
}
