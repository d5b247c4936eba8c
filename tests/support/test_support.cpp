/*
 * Runs each test on global state put back to its start, with files in a temporary folder and
 * message boxes and windows answered by handlers instead of a user. GameTest::SetUp resets the
 * state and then installs folders and handlers; TearDown takes them out in turn, since the
 * handlers point into the test object. Beside the fixture stand helpers that lay cards, play the
 * far end of an online connection, count wake-ups and timer ticks, and make small or unreadable
 * file systems. Where a setting can only be chosen at program start, such as the desktop's scale
 * or size, the test under way is run again in a child process, marked by an environment variable
 * so that it starts no further one.
 */
#include "tests/support/test_support.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHostAddress>
#include <QProcess>
#include <QScreen>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <typeinfo>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/app/save_trouble.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/settings_state.h"
#include "online/chat.h"
#include "online/online_state.h"
#include "online/session_hooks.h"
#include "platform/core/event_pump.h"
#include "platform/core/process_end.h"
#include "platform/core/registry_store.h"
#include "platform/core/secrets.h"
#include "platform/desktop/picture_box.h"
#include "platform/desktop/system_box.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/commentary_track.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/emailer_form.h"
#include "shell/app/picture_files.h"
#include "shell/app/pointer_shapes.h"
#include "shell/app/sleep.h"
#include "shell/commands/about_box.h"
#include "shell/commands/commands_state.h"
#include "shell/commands/tips.h"
#include "shell/commands/toolbar.h"
#include "shell/preferences/config_form.h"
#include "shell/preferences/config_state.h"
#include "shell/record_windows/record_windows.h"
#include "shell/window/main_form.h"
#include "shell/window/online_window.h"
#include "shell/window/pointer_state.h"
#include "support/audio_fakes.h"
#include "table/audio/audio_state.h"
#include "table/cards/card_size.h"
#include "table/cards/card_strip.h"
#include "table/cards/cards_state.h"
#include "table/cards/flying_card.h"
#include "table/cards/super_slide.h"
#include "table/display/display_state.h"
#include "table/display/status_layout.h"
#include "table/display/status_pointer.h"
#include "table/display/table_layout.h"
#include "table/display/table_services.h"

QStringList RoundFlowCalls;

// SetUp and TearDown both call this, so a test starts clean and leaves nothing behind. The state
// is global: whatever a new module keeps between calls needs its reset added here, or it carries
// over from test to test.
void ResetAllState() {
  ResetAppState();
  ResetGameState();
  ResetAnimationState();
  ResetStatusPointerState();
  ResetSuperSlideState();
  ResetScoringState();
  // The notes the commentary has shown, as a fresh start finds them.
  Commentary() = CommentaryNotes{};
  ResetCommandsState();
  ResetTipsState();
  ResetDisplayState();
  ResetOnlineState();
  ClearChatHistory();
  ResetAudioState();
  ResetRecordsState();
  ResetSettingsState();
  ResetOptionSet();
  ResetCardSizeFlags();
  ResetCardsState();
  ResetConfigState();
  ResetPictureFileState();
  RoundFlowCalls.clear();
  SetOnlineSessionHooks(nullptr);
  ResetPointerInputState();
  platform::ForgetSecrets();
  ResetSaveTrouble();
}

// The folders under App are set after ResetAllState, which resets App as well. The handlers come
// last and stay until TearDown.
void GameTest::SetUp() {
  dir_ = std::make_unique<QTemporaryDir>();
  ASSERT_TRUE(dir_->isValid());
  ResetAllState();
  platform::RegistryStore::instance().setFile(root() + "/config/registry.txt");
  App.InstallFolder = root() + "/install";
  // Unlike the other three, this folder is only named, not made; touch() makes it when a test puts
  // a file there.
  App.ProgramFolder = root() + "/bin";
  App.AppDataFolder = root() + "/appdata";
  App.UserFilesFolder = root() + "/userfiles";
  QDir().mkpath(App.InstallFolder);
  QDir().mkpath(App.AppDataFolder);
  QDir().mkpath(App.UserFilesFolder);
  // Code that ends the process unwinds to the test as a ProcessEnded holding the exit code,
  // instead of taking the whole test program down.
  platform::SetProcessEnder([](int code) { throw ProcessEnded{code}; });
  // Each box is noted as "title|text". The answer is read when the box comes up, so a test can
  // change systemBoxAnswer between two boxes.
  platform::SetSystemBoxResponder([this](const QString& text, const QString& title) {
    systemBoxes << title + "|" + text;
    return systemBoxAnswer;
  });
  SetMessageResponder([this](const QString& text, const QString& title) {
    messages << title + "|" + text;
    return messageAnswer;
  });
  SetEmailerHandler([](EmailerForm&) {});
  // The tip of the day, the About box and the tool bar's customise dialog close at once.
  SetTipDialogRunner([](QDialog&) {});
  SetAboutBoxRunner([](QWidget&) {});
  SetCustomizeDialogRunner([](QDialog&) {});
  // The preferences window notes the page it opened at and closes as by its close box.
  SetConfigDriver([this](ConfigForm& form) { preferencePages << form.ShownPage(); });
  SetRecordWindowDriver([this](QDialog& window) { recordWindows << window.windowTitle(); });
  // The online window closes at once as by its close box.
  SetCommFormRunner([](CommForm& form) { form.close(); });
  platform::SetTickSource({});
  InstallQuietAudio();
}

// The handlers that captured this test object are cleared before it is destroyed. The folder goes
// last, because until ResetAllState has run the state still names paths inside it.
void GameTest::TearDown() {
  StopMusic();
  EndWakeWatch();  // a wake's late checks would tick in the next test
  CloseMuteCheck();
  platform::SetProcessEnder({});
  platform::SetSystemBoxResponder({});
  SetMessageResponder({});
  SetEmailerHandler({});
  SetTipDialogRunner(nullptr);
  SetAboutBoxRunner(nullptr);
  // SetUp installs no such writer; this clears one that a test may have set itself.
  SetDiagnosticDumpWriter({});
  SetCustomizeDialogRunner({});
  SetConfigDriver({});
  SetRecordWindowDriver({});
  SetCommFormRunner({});
  CloseCommForm();
  platform::SetTickSource({});
  // The application's pointer is Qt's, not part of the state reset below:
  // a game pointer left set would meet the next test.
  AssignMousePointer(kWholeApplication, kStdDefault);
  ResetAllState();
  dir_.reset();
}

// Card sizes, loaded cards and window size are all in place before AdjustTableLayout runs. A
// failed LoadCards ends only this function, not the calling test, and leaves the resizing and the
// layout undone. App.InstallFolder no longer points into the test's temporary folder afterwards,
// so files should not be written there.
void LayStandardTable(MainForm& form, int w, int h) {
  App.InstallFolder = DURAVOZO_DATA_DIR;
  Layout.CounterCount = 4;
  LoadButtons();
  SetMasterFont();
  Layout.CardPitch = 72;
  Layout.CardWidth = 71;
  Layout.CardHeight = 96;
  Cards.StartupCardCheck = true;
  short pitch = 72;
  ASSERT_TRUE(LoadCards(pitch));
  form.resize(w, h);
  form.Client->resize(w, h);
  AdjustTableLayout();
}

// Every reading of the tick source moves it on by 1000, so waits that poll it end after a few
// readings without real time passing: a wait of 2500 begun at 1000 reads 2000, 3000 and then 4000,
// where it is over.
void GameTest::QuickPlay() {
  platform::SetTickSource([this] { return tick_ += 1000; });
  Options.NoAnimation = -1;
  Options.QuickDeal = -1;
  Options.QuietDeal = -1;
  Options.QuickDisplayNow = -1;
}

// Missing parent folders are made and an existing file is overwritten. The path is returned so
// that the call can stand where a path is wanted.
QString GameTest::touch(const QString& path, const QByteArray& data) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(data);
  return path;
}

// A missing file and an empty one both give an empty array; a test that must tell them apart has
// to check for the file itself.
QByteArray GameTest::readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The part of each path after `from` is appended to `to`: from "/a/Cards" to "/b/Cards",
// "/a/Cards/x/1.bmp" loses its first 8 characters and becomes "/b/Cards/x/1.bmp". `from` must
// therefore have no slash at its end. Empty folders are not copied, and a file already at the
// target is kept, as QFile::copy does not overwrite.
void CopyTree(const QString& from, const QString& to) {
  QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString f = it.next();
    const QString target = to + f.mid(from.size());
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile::copy(f, target);
  }
}

// Copies to wherever App.InstallFolder points at that moment, so it belongs before
// LayStandardTable, which points it elsewhere.
void InstallStandardCards() { CopyTree(QString(DURAVOZO_SOURCE_DIR) + "/assets/Cards", App.InstallFolder + "/Cards"); }

// Has the game listen on a free port of this machine and connects to it as the other player. Both
// ends live in one thread, so the connection only comes about while events are pumped.
LoopbackPeer::LoopbackPeer() {
  int port = 0;
  {
    // Port 0 lets the system choose a free port. The probe's scope must end before IPListen, or
    // the port would still be taken.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    port = probe.serverPort();
  }
  port_ = port;
  IPListen(port);
  socket_ = std::make_unique<QTcpSocket>();
  // A chunk is whatever TCP delivered at once, which may be part of a message or several. It is
  // added to received_ before onData runs, so the handler finds it there already.
  QObject::connect(socket_.get(), &QTcpSocket::readyRead, [this] {
    const QByteArray chunk = socket_->readAll();
    received_ += chunk;
    arrivalTicks << platform::TickCount();
    if (onData) onData(chunk);
  });
  socket_->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
  // Both ends are checked, because the connecting socket can report a connection before the
  // listening side has accepted it.
  PumpUntil(
      [&] { return socket_->state() == QAbstractSocket::ConnectedState && PeerSocketStateNow() == kSocketConnected; });
}

// This is QObject::disconnect, not the closing of the connection: it unhooks the readyRead
// handler, which uses this object's members, before abort() drops the connection.
LoopbackPeer::~LoopbackPeer() {
  socket_->disconnect();
  socket_->abort();
}

// Measures real time, not the game's ticks. The condition is tested before the limit, so it counts
// even if it came true late, and the short sleep keeps the loop from taking a whole core.
bool LoopbackPeer::PumpFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::usleep(200);
  }
  return true;
}

// Takes in what has already arrived but does not wait for bytes under way; for those, use PumpFor
// first.
QByteArray LoopbackPeer::Received() {
  QCoreApplication::processEvents();
  return received_;
}

// Handles no events first, so bytes still waiting in the socket count as received after the
// clearing. arrivalTicks is kept.
void LoopbackPeer::ClearReceived() { received_.clear(); }

// Any state but connected counts, so this is already true while the connection is closing.
bool LoopbackPeer::Closed() {
  QCoreApplication::processEvents();
  return socket_->state() != QAbstractSocket::ConnectedState;
}

// An orderly close: Qt sends bytes still waiting to be written first, unlike the abort() in the
// destructor.
void LoopbackPeer::Close() { socket_->disconnectFromHost(); }

// The flush hands the bytes to the system now, rather than when events are next handled.
void LoopbackPeer::Send(const QByteArray& bytes) {
  socket_->write(bytes);
  socket_->flush();
}

// Slots count from 1: the count is raised before it is used as the index, so three cards fill
// slots 1 to 3 and slot 0 stays untouched. Slots past the new count keep their old contents. The
// lists must fit the hand arrays, as nothing checks their length.
void LayHands(std::initializer_list<CardCode> player, std::initializer_list<CardCode> opponent) {
  Game.PlayerHandCount = Game.OpponentHandCount = 0;
  for (CardCode c : player) Game.PlayerHand[++Game.PlayerHandCount] = c;
  for (CardCode c : opponent) Game.OpponentHand[++Game.OpponentHandCount] = c;
  Game.PlayerLiveCards = Game.PlayerHandCount;
  Game.OpponentLiveCards = Game.OpponentHandCount;
  Game.PlayerCardsUsed = Game.OpponentCardsUsed = 0;
}

// Fills from slot 1 as LayHands does. Only the pile and its count change; anything else that
// depends on the cards played is left to the test.
void LayPile(std::initializer_list<CardCode> cards) {
  Game.PlayedCount = 0;
  for (CardCode c : cards) Game.PlayedPile[++Game.PlayedCount] = c;
}

// Dividing a code by 10 drops its last digit and leaves the card's number, so 520 to 529 all give
// 52. The sorted result can be compared with WholePack(): a lost card leaves a gap and a doubled
// one appears twice. The counts are capped at the array sizes, so a wrong count cannot read past
// the end.
std::vector<int> PackInPlay() {
  std::vector<int> ids;
  auto add = [&](const CardCode* places, int first, int last) {
    for (int k = std::max(first, 1); k <= last; ++k)
      if (places[k] != kEmptySlot) ids.push_back(places[k] / 10);
  };
  add(Game.PlayerHand, 1, std::min<int>(Game.PlayerHandCount, kHandSlots));
  add(Game.OpponentHand, 1, std::min<int>(Game.OpponentHandCount, kHandSlots));
  add(Game.PlayerCribCards, 1, std::min<int>(Game.PlayerCribCount, kCribSlots));
  add(Game.OpponentCribCards, 1, std::min<int>(Game.OpponentCribCount, kCribSlots));
  add(Game.PlayedPile, 1, std::min<int>(Game.PlayedCount, kPileSlots));
  // Stock places before StockIndex are left out; cards dealt from there would otherwise be counted
  // again in the hands.
  add(Game.Stock, Game.StockIndex, std::min<int>(Game.StockSize, kStockSlots));
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::vector<int> WholePack() {
  std::vector<int> ids(52);
  for (int k = 0; k < 52; ++k) ids[k] = k + 1;
  return ids;
}

// Starts from this process's environment and replaces only what ties a program to its home and
// display. The runtime folder is made here with access for its owner alone, as the XDG rules
// require.
QProcessEnvironment GameHomeEnvironment(const QString& home, const QString& platform) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", home);
  env.insert("XDG_CONFIG_HOME", home + "/.config");
  env.insert("XDG_DATA_HOME", home + "/.local/share");
  env.insert("XDG_RUNTIME_DIR", home + "/run");
  env.insert("QT_QPA_PLATFORM", platform);
  QDir().mkpath(home + "/run");
  QFile::setPermissions(home + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return env;
}

// The kernel counts a voluntary switch each time the thread gives up the processor to wait, so the
// difference between two readings tells how often it went to sleep in between. The label is 24
// characters long, and the "nonvoluntary" line does not match because it starts differently. -1
// means that the count could not be read.
long ThreadWakeUps() {
  QFile status("/proc/thread-self/status");
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("voluntary_ctxt_switches:")) return line.mid(24).trimmed().toLong();
  return -1;
}

// Keyed by thread id, so that two readings can be matched thread by thread.
std::map<int, ThreadWakes> ProcessWakeUps() {
  std::map<int, ThreadWakes> threads;
  for (const QString& task : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile status("/proc/self/task/" + task + "/status");
    // A thread may end between the listing and this open; it is then left out.
    if (!status.open(QIODevice::ReadOnly)) continue;
    ThreadWakes wakes;
    for (const QByteArray& line : status.readAll().split('\n')) {
      if (line.startsWith("Name:")) wakes.Name = QString::fromUtf8(line.mid(5).trimmed());
      if (line.startsWith("voluntary_ctxt_switches:")) wakes.WakeUps = line.mid(24).trimmed().toLong();
    }
    threads[task.toInt()] = wakes;
  }
  return threads;
}

// A filter on the application sees the events of objects in the main thread, so timers of other
// threads are not counted. It returns false throughout, so every event still reaches its receiver.
// Names are added to `who` without clearing it.
int TimerTicksWhileWaiting(int ms, QStringList& who) {
  struct TimerCount : QObject {
    int ticks = 0;
    QStringList* who = nullptr;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() != QEvent::Timer) return false;
      const std::string type = typeid(*watched).name();
      // Qt's font and pixmap caches run timers of their own, which say nothing about the game.
      if (type.find("QFontCache") != std::string::npos || type.find("QPMCache") != std::string::npos) return false;
      ++ticks;
      *who << QString::fromLatin1(watched->metaObject()->className()) + " " + watched->objectName();
      return false;
    }
  } count;
  count.who = &who;
  QCoreApplication::instance()->installEventFilter(&count);
  QElapsedTimer waiting;
  waiting.start();
  while (waiting.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
  QCoreApplication::instance()->removeEventFilter(&count);
  return count.ticks;
}

namespace {

// Once per program: its own mount namespace, with mounts that stay in it.
bool OwnMountNamespace(QString* why) {
  // -1 means not tried yet, 0 success, and anything else the errno of the first attempt, which
  // later calls report again without retrying.
  static int error = -1;
  if (error < 0) {
    error = 0;
    // Making the mounts private keeps them from spreading back to the system, where "/" is often
    // shared. Only the calling thread moves into the new namespace: threads and processes it
    // starts later see its mounts, threads already running do not. Without the needed privilege
    // the call fails, and the error is kept.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) error = errno;
  }
  if (error != 0 && why)
    *why = "no mount namespace of its own for this test: " + QString::fromLocal8Bit(std::strerror(error));
  return error == 0;
}

QString FillerPath(const QString& folder) { return folder + "/filler.bin"; }

}  // namespace

// The namespace comes first, so that the rest of the system never sees the mount. The new file
// system starts empty and hides whatever the folder held until Unmount.
bool SmallDisk::Mount(const QString& folder, int kilobytes, QString* why) {
  if (!OwnMountNamespace(why)) return false;
  QDir().mkpath(folder);
  const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0755";
  if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) != 0) {
    if (why) *why = "cannot mount a small file system: " + QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  return true;
}

// Writes until the system refuses more, so the folder must be one that Mount has limited.
// Appending lets a later call take up space that has become free since.
void SmallDisk::Fill(const QString& folder) {
  const int fd = ::open(QFile::encodeName(FillerPath(folder)).constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0) return;
  const QByteArray block(4096, 'x');
  while (::write(fd, block.constData(), block.size()) > 0) {
  }
  // Whatever is left below a block.
  while (::write(fd, "x", 1) > 0) {
  }
  ::close(fd);
}

void SmallDisk::Free(const QString& folder) { QFile::remove(FillerPath(folder)); }

// Only a folder given to Mount can be remounted. Turning it read-only fails, giving false, while a
// file on it is open for writing.
bool SmallDisk::ReadOnly(const QString& folder, bool readOnly) {
  return ::mount(nullptr, QFile::encodeName(folder).constData(), nullptr, MS_REMOUNT | (readOnly ? MS_RDONLY : 0),
                 nullptr) == 0;
}

// Detaching works even while files are open there; the contents go once the last of them is
// closed.
void SmallDisk::Unmount(const QString& folder) { ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH); }

namespace {

// A program started to run one test again, in another setting, runs only it.
constexpr const char* kScaledRun = "DURAVOZO_TEST_SCALED_RUN";

// Runs the test under way again in a program of its own, its environment
// changed by what env holds, and judges how it ended.
void RunThisTestAgain(const QProcessEnvironment& changes) {
  // Null outside a running test, so this may only be called from within one.
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const QString name = QString::fromUtf8(test->test_suite_name()) + "." + QString::fromUtf8(test->name());
  QProcess again;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const QString& key : changes.keys()) env.insert(key, changes.value(key));
  // The marker keeps the child from starting children of its own when it reaches the same call.
  env.insert(kScaledRun, "1");
  again.setProcessEnvironment(env);
  again.setProcessChannelMode(QProcess::MergedChannels);
  again.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + name});
  EXPECT_TRUE(again.waitForFinished(500000)) << "the run ended";
  const QString out = QString::fromLocal8Bit(again.readAll());
  EXPECT_EQ(again.exitCode(), 0) << out.toStdString();
  // An exit code of 0 is not enough: a filter that matches no test, or a test that is skipped,
  // also ends with 0.
  EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}

}  // namespace

// Qt reads the scale factor when the application starts, so each scale needs its own process. With
// {1.5, 2}, the first program runs two children, one after the other, and then goes on with the
// test at its own scale; a child skips the loop and goes straight on.
double AlsoAtDesktopScales(std::initializer_list<double> scales) {
  // A program started for one scale runs its test at that scale alone.
  if (!qEnvironmentVariableIsSet(kScaledRun)) {
    for (const double scale : scales) {
      SCOPED_TRACE(testing::Message() << "on a desktop scaled by " << scale);
      QProcessEnvironment env;
      env.insert("QT_SCALE_FACTOR", QString::number(scale));
      RunThisTestAgain(env);
    }
  }
  return qGuiApp->devicePixelRatio();
}

// True means that the test may go on here. False means that it should return: either a child has
// already run it on a desktop of that size, or a failure has been recorded. A marked child whose
// screen is still wrong fails instead of starting another.
bool OnADesktopOf(const QSize& size) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen && screen->geometry().size() == size) return true;
  if (qEnvironmentVariableIsSet(kScaledRun)) {
    ADD_FAILURE() << "the desktop was not made " << size.width() << " x " << size.height();
    return false;
  }
  // The offscreen platform takes its screens from a file of settings.
  QTemporaryDir folder;
  QFile settings(folder.filePath("screens.json"));
  if (!folder.isValid() || !settings.open(QIODevice::WriteOnly)) {
    ADD_FAILURE() << "no file for the desktop's settings";
    return false;
  }
  settings.write(QString(R"({"screens":[{"name":"small","x":0,"y":0,"width":%1,"height":%2,)"
                         R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})")
                     .arg(size.width())
                     .arg(size.height())
                     .toUtf8());
  // Closing writes out the buffered text before the child reads it. The temporary folder lasts
  // until this function returns, which is after the child has been waited for.
  settings.close();
  SCOPED_TRACE(testing::Message() << "on a desktop of " << size.width() << " x " << size.height());
  QProcessEnvironment env;
  env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + settings.fileName());
  RunThisTestAgain(env);
  return false;
}

// True once `path` is a regular file whose opening was really refused. Anything already at the
// path is replaced. `why` must not be null, as it is written without a check.
bool MakeUnreadableFile(const QString& path, QString* why) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile::remove(path);
  // Tries the open instead of relying on the permissions, and checks the error text so that only a
  // refusal for lack of permission counts.
  const auto refused = [&] {
    QFile file(path);
    return QFileInfo(path).isFile() && !file.open(QIODevice::ReadOnly) &&
           file.errorString().contains("Permission denied");
  };
  // Permission bits stop an ordinary user but not root, so root takes the other way below.
  if (::geteuid() != 0) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write("5\r\n");
    file.close();
    QFile::setPermissions(path, QFileDevice::Permissions());
    if (refused()) return true;
    *why = "a file without read permission can still be read here";
    return false;
  }
  // The kernel refuses a read of a write-only attribute to root as well.
  for (const char* attribute : {"/sys/bus/cpu/uevent", "/sys/bus/platform/uevent", "/sys/bus/pci/rescan"}) {
    if (!QFileInfo(attribute).isFile()) continue;
    // Clears a link left by the attribute tried before, since QFile::link does not replace an
    // existing file. Removing a link leaves its target alone.
    QFile::remove(path);
    if (QFile::link(attribute, path) && refused()) return true;
  }
  QFile::remove(path);
  *why = "no file that root may not read was found (no write-only attribute under /sys)";
  return false;
}
