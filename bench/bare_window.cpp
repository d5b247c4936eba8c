// The yardstick of the start-up benchmark: a bare Qt main window with a menu
// bar and a status bar, the size of the game's window, and nothing else.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("Bare Qt main window");
  window.menuBar()->addMenu("&Game");
  window.statusBar()->showMessage("Ready");
  window.resize(1024, 768);
  window.show();
  return app.exec();
}
