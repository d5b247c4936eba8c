// The update manager: started by the game with its code "cb".

#include <QApplication>
#include <QStringList>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() < 2) return 2;
  return 0;
}
