/*
 * Runs the forum tests against real child processes on loopback. ForumTest::SetUp points the
 * game's forum globals at the build's programs and the recording view; a test then starts an
 * FtpSite, whose ChildServer launches a Python script and reads the chosen port from its output.
 * The site passes that port on through an environment variable, which a child process gets when it
 * starts, so tests start the site before they open the link. TearDown undoes this in turn: link,
 * view, site, variable.
 */
#include "tests/online/forum_fixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "foundation/app/app_state.h"
#include "online/addresses.h"
#include "online/forum_link.h"
#include "online/online_state.h"
#include "platform/core/event_pump.h"

namespace {
constexpr const char* kPython = "/usr/bin/python3";
constexpr const char* kFtpConnectToVariable = "DURAVOZO_FORUM_FTP_CONNECT_TO";
}  // namespace

int FreePort() {
  QTcpServer probe;
  // Port 0 lets the system choose. The probe closes on return, so the caller can bind the port but
  // does not hold it reserved.
  if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
  return probe.serverPort();
}

// A port p whose p + 1 is free too, for a host and its guest's own end.
int FreePortPair() {
  for (int tries = 0; tries < 50; ++tries) {
    const int p = FreePort();
    // Keeps p + 1 a valid port: the highest p let through is 65533, whose neighbour is 65534.
    if (p <= 0 || p >= 65534) continue;
    QTcpServer next;
    // The neighbour is tried on every IPv4 interface, not just loopback, so a port taken on
    // another interface fails and a new p is drawn.
    if (next.listen(QHostAddress::AnyIPv4, static_cast<quint16>(p + 1))) return p;
  }
  return 0;
}

// The condition is tested before the first wait and once more at the end, so one that already
// holds returns at once and one that comes true in the last round still counts.
bool PumpUntil(const std::function<bool()>& condition, int limitMs) {
  QElapsedTimer clock;
  clock.start();
  // The test's own loop stands in for the program's main event loop: what
  // the game leaves for that loop (an ended session's put-back) runs here.
  while (!condition() && clock.elapsed() < limitMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    platform::YieldBriefly();
  }
  return condition();
}

bool ChildServer::Start(const QStringList& arguments, const QString& portPattern) {
  process_ = std::make_unique<QProcess>();
  process_->setProgram(kPython);
  // With -u Python does not buffer its output; otherwise the port line could sit in the child's
  // buffer until the wait ran out.
  process_->setArguments(QStringList{"-u"} + arguments);
  process_->setProcessChannelMode(QProcess::SeparateChannels);
  process_->start();
  if (!process_->waitForStarted(5000)) return false;
  const QRegularExpression re(portPattern);
  said_.clear();
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 10000) {
    // The wait is cut into slices of 200 ms so that a child that ended is noticed soon.
    process_->waitForReadyRead(200);
    said_ += process_->readAllStandardOutput();
    const auto match = re.match(QString::fromUtf8(said_));
    if (match.hasMatch()) {
      port_ = match.captured(1).toInt();
      return true;
    }
    // Looked at only after the output was read and matched, so a port printed just before the
    // child ended is still found.
    if (process_->state() == QProcess::NotRunning) break;
  }
  return false;
}

QByteArray ChildServer::Output() {
  if (process_) {
    process_->waitForReadyRead(0);
    said_ += process_->readAllStandardOutput();
  }
  return said_;
}

void ChildServer::Stop() {
  // Makes a second call harmless: the FtpSite destructor stops the server, and the ChildServer
  // destructor then calls this again.
  if (!process_) return;
  process_->closeWriteChannel();
  process_->kill();
  process_->waitForFinished(5000);
  // Only the process goes. The text read so far and the port stay until the next Start.
  process_.reset();
}

FtpSite::FtpSite(const QString& root, const QString& user, const QString& password)
    : root_(root), user_(user), password_(password) {
  QDir().mkpath(forum());
}

FtpSite::~FtpSite() {
  // The server must be gone before its folder is removed. The error code overload keeps a failed
  // removal from throwing out of the destructor.
  Stop();
  std::error_code ignored;
  std::filesystem::remove_all(root_.toStdString(), ignored);
}

bool FtpSite::Start(double greetingDelaySeconds) {
  const QString script = QString(DURAVOZO_SOURCE_DIR) + "/tests/online/ftp_server.py";
  QStringList arguments = {script, "--root", root_, "--user", user_, "--password", password_};
  arguments << "--greeting-delay" << QString::number(greetingDelaySeconds);
  if (!server_.Start(arguments, "PORT (\\d+)")) return false;
  qputenv(kFtpConnectToVariable, QString("127.0.0.1:%1").arg(port()).toUtf8());
  return true;
}

QString FtpSite::Location(const QString& folder) const { return Location(folder, user_, password_); }

QString FtpSite::Location(const QString& folder, const QString& user, const QString& password) const {
  // Folder "forum" and user "player" give "ftp.forum.test/forum:player:" and then the password. An
  // empty folder leaves out the slash as well.
  return "ftp.forum.test" + (folder.isEmpty() ? QString() : "/" + folder) + ":" + user + ":" + password;
}

QStringList FtpSite::ForumFiles() const { return QDir(forum()).entryList(QDir::Files, QDir::Name); }

void FtpSite::Put(const QString& name) const {
  QFile f(forum() + "/" + name);
  if (f.open(QIODevice::WriteOnly)) f.write("\"FN=" + name.toUtf8() + "\"\n");
}

void FtpSite::PutBytes(const QByteArray& name) const {
  // The name goes from bytes to a native path without passing through QString, which could not
  // hold bytes that are no UTF-8.
  std::ofstream(std::filesystem::path(forum().toStdString()) / name.toStdString())
      << "\"FN=" << name.toStdString() << "\"\n";
}

QList<QByteArray> FtpSite::ForumFileBytes() const {
  QList<QByteArray> names;
  for (const auto& file : std::filesystem::directory_iterator(forum().toStdString()))
    names << QByteArray::fromStdString(file.path().filename().native());
  std::sort(names.begin(), names.end());
  return names;
}

void ForumTest::SetUp() {
  GameTest::SetUp();
  App.ProgramFolder = DURAVOZO_BIN_DIR;
  ForumLink.LocalIPPort = 0;
  ForumLink.ReplyLimitMs = 10000;
  // Tests reach nothing beyond this machine: no public-address page unless a test serves one.
  SetLanProbe([] { return false; });
  SetForumView(&view);
}

void ForumTest::TearDown() {
  ResetForumLinkState();
  SetForumView(nullptr);
  site.reset();
  qunsetenv(kFtpConnectToVariable);
  GameTest::TearDown();
}

void ForumTest::StartFtpSite(double greetingDelaySeconds) {
  site = std::make_unique<FtpSite>(root() + "/ftp", "player", "s3cret-word");
  ASSERT_TRUE(site->Start(greetingDelaySeconds)) << "the FTP server (python3-pyftpdlib) did not start";
}

void ForumTest::StartAnonymousFtpSite() {
  site = std::make_unique<FtpSite>(root() + "/ftp", "anonymous", "");
  ASSERT_TRUE(site->Start()) << "the FTP server (python3-pyftpdlib) did not start";
}

bool ForumTest::OpenLink() { return LocalIPOpen() && Online.MoothallRunning && LocalIPConnected(); }

QString ForumTest::Exchange(const QString& message, int waitMs) {
  // Cleared first, so that the reply to an earlier message is not taken for this one's.
  ForumLink.ForumReply.clear();
  return ForumExchange(message, waitMs) ? ForumLink.ForumReply : QString("<none>");
}

int ForumTest::WaitForServerEnd(int limitMs) {
  QProcess* server = ForumLink.MoothallTask;
  if (!server) return -1;
  QElapsedTimer clock;
  clock.start();
  while (server->state() != QProcess::NotRunning && clock.elapsed() < limitMs) {
    platform::ProcessPendingEvents();
    server->waitForFinished(10);
  }
  return server->state() == QProcess::NotRunning ? int(clock.elapsed()) : -1;
}
