// The forum server: keeps the directory of waiting hosts on an FTP site for
// the game. The game starts it with "CB" and its loopback port as the one
// argument and a one-time token in the environment; it links back, carries
// out the game's commands and ends after "SHUT", when the link drops or when
// the FTP site fails. It shows nothing and writes no log.

#include <curl/curl.h>

#include <QCoreApplication>

#include "programs/moothall/forum_server.h"

namespace {
// Test set-ups send every FTP connection to a server on the loopback
// interface ("address:port") instead of the location's host on port 21.
constexpr const char* kFtpConnectToVariable = "DURAVOZO_FORUM_FTP_CONNECT_TO";
}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const auto commandLine = forum::ParseServerCommandLine(QCoreApplication::arguments().mid(1));
  if (!commandLine) return 2;
  const QByteArray token = qgetenv(forum::kTokenVariable);
  qunsetenv(forum::kTokenVariable);
  if (token.isEmpty()) return 2;
  if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return 3;

  forum::ForumServer server(*commandLine, token, qEnvironmentVariable(kFtpConnectToVariable));
  if (!server.ServConnectGame()) return 3;
  return app.exec();
}
