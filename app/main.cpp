/*
 * Creates the QApplication before Main, which builds widgets, and enters the event loop only if
 * Main returns true.
 */
#include "app/entry.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("duravozo");
  QApplication::setOrganizationName("Larkmoor Games");
  QApplication::setQuitOnLastWindowClosed(true);
  if (!Main()) return 0;
  return QApplication::exec();
}
