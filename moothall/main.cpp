// The forum server: keeps the directory of waiting hosts for the game. It is
// started by the game with "CB" and the loopback port.

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() < 3 || args[1].compare("CB", Qt::CaseInsensitive) != 0) return 2;
  bool ok = false;
  const int port = args[2].toInt(&ok);
  if (!ok || port <= 0 || port > 65535) return 2;
  return 0;
}
