// The game as it starts, greyed out a second after start-up as while a
// linked program starts, for the documentation's picture (docs/greyed-window.png).
// Run it through tools/make_grey_shot.sh, with a throw-away HOME.
#include <QApplication>
#include <QTimer>

#include "shell/app/entry.h"
#include "shell/app/grey_out.h"
#include "shell/window/main_form.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("duravozo");
  QApplication::setOrganizationName("Larkmoor Games");
  if (!Main()) return 1;
  QTimer::singleShot(1000, [] { GoGray(true); });
  const int code = QApplication::exec();
  delete TheMainForm();
  return code;
}
