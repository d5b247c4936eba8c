#pragma once
// Shared ground for the tests: a fresh program state over a throw-away folder.

#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

#include "rules/engine/game_types.h"

// Thrown in place of ending the process, so that a test can watch for it.
struct ProcessEnded {
  int code;
};

// Every test of the game's code starts from this: all program-wide state back
// to its start, the settings store in a file of its own, the data folders in
// a temporary folder, and boxes answered instead of shown.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  QString root() const { return dir_->path(); }
  // Writes a file (creating its folder) and returns its path.
  QString touch(const QString& path, const QByteArray& data = {});
  static QByteArray readAll(const QString& path);
  // Plays without animation, pauses or deal effects: each read of the wait
  // clock moves it on a second, so every timed wait ends at its first look.
  void QuickPlay();

  // What the boxes were asked to show, in order ("title|text").
  QStringList systemBoxes;
  QStringList messages;
  int messageAnswer = 0;  // 0: the default button
  // The page in front each time the preferences window opened (it then closes as by its close box).
  QList<int> preferencePages;
  // The record windows (player selector, Return To Turn, scoreboard, league
  // table) shown, by caption; each closes at once as by its Cancel.
  QStringList recordWindows;
  int systemBoxAnswer = 0;

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::uint32_t tick_ = 0;
};

// Copies every file below one folder into another, keeping the layout.
void CopyTree(const QString& from, const QString& to);
// Puts the game's own card designs into the test's install folder.
void InstallStandardCards();
// The cards of the deal by identity, sorted: both hands, the crib shares, the
// pile and the stock from the starter on. While the pack is whole that is
// WholePack(), 1 to 52 once each.
std::vector<int> PackInPlay();
std::vector<int> WholePack();

class MainForm;
// Lays a table of w × h on the window with the game's own cards at the
// regular size (pitch 72) and the status bar's buttons.
void LayStandardTable(MainForm& form, int w, int h);

// Gives each side the cards as its whole hand, none of them used yet.
void LayHands(std::initializer_list<CardCode> player, std::initializer_list<CardCode> opponent);
// Lays the cards on the pile, oldest first.
void LayPile(std::initializer_list<CardCode> cards);

// Resets every subsystem's program-wide state.
void ResetAllState();

// How often the calling thread has gone to sleep and been woken since it
// started (-1 where the system does not tell).
long ThreadWakeUps();
// The same for each thread of the process, by thread id, with the thread's name.
struct ThreadWakes {
  QString Name;
  long WakeUps = 0;
};
std::map<int, ThreadWakes> ProcessWakeUps();

// Lets the event loop wait for ms milliseconds and counts the timer events
// that arrive meanwhile, naming their objects in `who`. Qt's own font and
// pixmap caches tidy themselves every few seconds in any Qt program while
// they hold something; those are not counted.
int TimerTicksWhileWaiting(int ms, QStringList& who);

// For a test that judges pictures by their pixels on desktops scaled by 1,
// 1.5 and 2, called as its first step. In a program at the desktop's own
// scale it runs the same test again in a program of its own at each other
// scale (the platform taking it from QT_SCALE_FACTOR) and judges how each
// ended; the test then goes on at the scale of the program it runs in,
// which it is given.
double AlsoAtDesktopScales(std::initializer_list<double> scales = {1.5, 2});

// For a test that needs a desktop of a given size in points, called as its
// first step: true in a program whose desktop has that size; otherwise it
// runs the same test again in a program of its own on an offscreen desktop
// of that size, judges how it ended and gives false (the test has done).
bool OnADesktopOf(const QSize& size);

// The round steps that tests watching the round flow (SetRoundStepWatcher) note.
extern QStringList RoundFlowCalls;

class QTcpSocket;
class QTcpServer;
// The other end of a real loopback connection to the peer link: the link
// listens as a host and this peer connects to it. Everything the link sends
// is gathered; the peer can write to the link as the other game would.
class LoopbackPeer {
 public:
  LoopbackPeer();
  ~LoopbackPeer();
  // Pumps events for up to ms (real time) or until done() holds; returns done().
  bool PumpUntil(const std::function<bool()>& done, int ms = 5000) { return PumpFor(done, ms); }
  static bool PumpFor(const std::function<bool()>& done, int ms = 5000);
  // The port the link listened on for this peer.
  int Port() const { return port_; }
  // The link has closed this peer's connection.
  bool Closed();
  // Every byte the link has sent so far.
  QByteArray Received();
  void ClearReceived();
  void Send(const QByteArray& bytes);
  // Closes this peer's end, as a peer that leaves.
  void Close();
  // Called with each chunk as it arrives (may write answers).
  std::function<void(const QByteArray&)> onData;
  // The tick count (of the replaced clock) at each arrival.
  QList<std::uint32_t> arrivalTicks;

 private:
  std::unique_ptr<QTcpSocket> socket_;
  QByteArray received_;
  int port_ = 0;
};

// The environment of a game program run on a HOME of its own: its settings,
// data and runtime folders below that HOME, on the given Qt platform
// ("offscreen", or "xcb" on a virtual X server). Makes the runtime folder.
QProcessEnvironment GameHomeEnvironment(const QString& home, const QString& platform);

// A small file system of its own (tmpfs) mounted over a folder, in a mount
// namespace of this test program's own, so that it can be filled for real.
// Mount() fails with the reason where this machine does not allow it (not
// root, no mount namespaces); the test then skips with that reason.
class SmallDisk {
 public:
  // Mounts a file system of the given size over the folder (made when
  // missing); false with why when it cannot.
  static bool Mount(const QString& folder, int kilobytes, QString* why);
  // Writes a filler file in the folder until the disk takes no more byte.
  static void Fill(const QString& folder);
  // Removes the filler: the disk takes files again.
  static void Free(const QString& folder);
  // Makes the file system read-only, or writable again.
  static bool ReadOnly(const QString& folder, bool readOnly);
  static void Unmount(const QString& folder);
};

// Puts at path a file that this process may not read: opening it for reading
// fails with "Permission denied". Made so even for root, for whom no file
// mode forbids a read: there it is a link to an attribute of the kernel's
// that nobody may read (write-only). False, with why, when neither can be made.
bool MakeUnreadableFile(const QString& path, QString* why);
