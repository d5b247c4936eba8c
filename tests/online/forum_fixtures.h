#pragma once
// Real servers for the forum tests, each on 127.0.0.1 at a port the system
// chooses, started by the test and stopped when it ends: an FTP server
// (pyftpdlib, run with Debian's own Python) and an HTTP server for the
// public-address page. The forum server program is the real one of the build.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "online/forum_view.h"
#include "tests/support/test_support.h"

// Entries the tests put into forum folders: two waiting hosts and a reserved one.
inline const QString kAnne = "192d0d2d15c54001XAnne.cbh";
inline const QString kBob = "198d51d100d7c54001XBob Smith.cbh";
inline const QString kCy = "203d0d113d5c54001XCy.cbp";

// A free loopback port, and a port p whose p + 1 is free too (a host and its guest's own end); 0 when none.
int FreePort();
int FreePortPair();

// Processes events until the condition holds or the time has passed; returns the condition.
bool PumpUntil(const std::function<bool()>& condition, int limitMs);

// A Python server started with the script and arguments; it prints its port.
class ChildServer {
 public:
  ~ChildServer() { Stop(); }
  // Starts the server; false when it did not say its port within 10 s.
  bool Start(const QStringList& arguments, const QString& portPattern);
  void Stop();
  int port() const { return port_; }
  // Everything the server has printed so far.
  QByteArray Output();

 private:
  std::unique_ptr<QProcess> process_;
  QByteArray said_;
  int port_ = 0;
};

// The FTP site of the forum tests: one account whose login folder is
// root(), with the forum folder "forum" below it.
class FtpSite {
 public:
  FtpSite(const QString& root, const QString& user, const QString& password);
  // Stops the server and removes the site's files, whatever bytes name them.
  ~FtpSite();
  // Starts the server; a slow site greets each new connection only after the delay.
  bool Start(double greetingDelaySeconds = 0);
  void Stop() { server_.Stop(); }
  int port() const { return server_.port(); }
  QString root() const { return root_; }
  QString forum() const { return root_ + "/forum"; }
  // A location of an "ftp." host that the forum server is sent to this site for.
  QString Location(const QString& folder = "forum") const;
  QString Location(const QString& folder, const QString& user, const QString& password) const;
  // The names of the files in the forum folder, sorted.
  QStringList ForumFiles() const;
  void Put(const QString& name) const;
  // The same for a file name of any bytes, and the forum folder's names as
  // their bytes, sorted: names that are no UTF-8 kept as they are.
  void PutBytes(const QByteArray& name) const;
  QList<QByteArray> ForumFileBytes() const;
  // How many logins the server has let in so far.
  int Logins() { return int(server_.Output().count("LOGIN ")); }

 private:
  QString root_;
  QString user_;
  QString password_;
  ChildServer server_;
};

// Records what the forum client asks of the screen.
class RecordingForumView : public ForumView {
 public:
  bool LogOpen() override { return logOpen; }
  void ClearLog() override { log.clear(); }
  void WriteLog(const QString& line) override { log << line; }
  void ShowBox(const QString& text, const QString& title) override { boxes << title + "|" + text; }
  void SetPointer(ForumPointer pointer) override { pointers << pointer; }
  void ShowHostList() override { ++listsShown; }

  bool logOpen = true;
  QStringList log;
  QStringList boxes;
  QList<ForumPointer> pointers;
  int listsShown = 0;
};

// A game test with the forum wired for loopback: the real forum server of
// the build, any free loopback port, short waits and a recording view.
class ForumTest : public GameTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Starts the FTP site (account "player" / "s3cret-word") and sends the
  // forum server's FTP connections to it.
  void StartFtpSite(double greetingDelaySeconds = 0);
  // The same for a site that lets anyone in as "anonymous".
  void StartAnonymousFtpSite();
  // Opens the link to a newly started forum server; false when it did not link back.
  bool OpenLink();
  // Sends one message over the link and returns the reply, or "<none>"
  // when none came within the wait.
  QString Exchange(const QString& message, int waitMs = 10000);
  // Waits for the forum server this game started to end; the milliseconds it took, or -1.
  int WaitForServerEnd(int limitMs);

  RecordingForumView view;
  std::unique_ptr<FtpSite> site;
};
