#include "tests/desktop/desktop_session.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QVariant>

#include "foundation/settings/registry.h"
#include "platform/core/registry_store.h"
#include "tests/support/test_support.h"

namespace {

void End(std::unique_ptr<QProcess>& process) {
  if (!process || process->state() == QProcess::NotRunning) return;
  process->terminate();
  if (!process->waitForFinished(3000)) {
    process->kill();
    process->waitForFinished(3000);
  }
}

QString Missing(const QStringList& programs) {
  for (const QString& program : programs)
    if (QStandardPaths::findExecutable(program).isEmpty()) return program + " is not installed";
  return {};
}

}  // namespace

DesktopSession::DesktopSession(bool withTray, bool withOpenbox) {
  reason_ = Missing({"Xvfb", "openbox", "trayer", "xdotool", "xprop", "xwininfo"});
  missing_ = !reason_.isEmpty();
  if (missing_) return;
  // The server picks a free display and writes its number on its output.
  xserver_ = std::make_unique<QProcess>();
  xserver_->start("Xvfb", {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
  QString number;
  WaitFor(
      [&] {
        xserver_->waitForReadyRead(100);
        number += QString::fromLatin1(xserver_->readAllStandardOutput());
        return number.contains('\n') || xserver_->state() == QProcess::NotRunning;
      },
      kStartLimitMs);
  if (!number.contains('\n')) {
    reason_ = "the virtual X server did not start";
    return;
  }
  display_ = ":" + number.trimmed();
  if (!withOpenbox) return;

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display_);
  // Openbox tells why it ends on its standard output.
  const auto startWindowManager = [&] {
    windowManager_ = std::make_unique<QProcess>();
    windowManager_->setProcessEnvironment(env);
    windowManager_->setProcessChannelMode(QProcess::MergedChannels);
    windowManager_->start("openbox", {"--sm-disable"});
  };
  // A busy two-core machine may take a while to start the desktop's parts.
  // On a busy machine Openbox now and then fails to open the display of a
  // server that has just started ("Failed to open the display from the
  // DISPLAY environment variable."), though the server runs and takes other
  // clients: a window manager that ends before it claims the screen is
  // started again, a few times within the limit.
  QElapsedTimer claiming;
  claiming.start();
  bool claimed = false;
  for (int starts = 0; !claimed && starts < 3 && claiming.elapsed() < kStartLimitMs; ++starts) {
    startWindowManager();
    WaitFor(
        [&] {
          claimed = !Property("-root", "_NET_SUPPORTING_WM_CHECK").isEmpty();
          return claimed || windowManager_->state() == QProcess::NotRunning;
        },
        int(kStartLimitMs - claiming.elapsed()));
    // Still running and not claimed: the limit is over.
    if (windowManager_->state() != QProcess::NotRunning) break;
  }
  if (!claimed || windowManager_->state() == QProcess::NotRunning) {
    reason_ = "the window manager did not start (" + WindowManagerState() + "; the X server " +
              (xserver_->state() == QProcess::NotRunning
                   ? QString("ended: ") + QString::fromLocal8Bit(xserver_->readAllStandardError()).trimmed()
                   : QString("runs")) +
              ")";
    return;
  }
  // Openbox claims the screen before it has finished starting, and a window
  // mapped in between can have its request read during the start and then
  // left unanswered until the next message reaches the window manager. It is
  // only ready once it answers a request: a desktop switch it carries out
  // (each try is a new message, which also wakes it to what it left waiting).
  const auto desktopIs = [&](int number) {
    return Property("-root", "_NET_CURRENT_DESKTOP").trimmed().endsWith(QString("= %1").arg(number));
  };
  const bool answers = WaitFor(
      [&] {
        Run("xdotool", {"set_desktop", "1"});
        return WaitFor([&] { return desktopIs(1); }, 500);
      },
      kStartLimitMs);
  Run("xdotool", {"set_desktop", "0"});
  if (!answers || !WaitFor([&] { return desktopIs(0); }, kStartLimitMs)) {
    reason_ = "the window manager does not answer";
    return;
  }
  if (!withTray) return;
  // A tray of one row at the top right corner of the screen.
  tray_ = std::make_unique<QProcess>();
  tray_->setProcessEnvironment(env);
  tray_->start("trayer", {"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "100", "--height",
                          "24", "--SetDockType", "true"});
  if (!WaitFor(
          [&] {
            return Run("xwininfo", {"-root", "-tree"}).contains("\"panel\": (\"panel\" \"trayer\")");
          },
          kStartLimitMs))
    reason_ = "the notification area did not start";
}

DesktopSession::~DesktopSession() {
  End(tray_);
  End(windowManager_);
  End(xserver_);
}

QString DesktopSession::WindowManagerState() const {
  if (!windowManager_) return "no window manager started";
  if (windowManager_->state() != QProcess::NotRunning) return "the window manager runs";
  return QString(windowManager_->exitStatus() == QProcess::CrashExit ? "the window manager was ended by signal %1: %2"
                                                                      : "the window manager ended with %1: %2")
      .arg(windowManager_->exitCode())
      .arg(QString::fromLocal8Bit(windowManager_->readAllStandardOutput()).trimmed());
}

QString DesktopSession::Run(const QString& program, const QStringList& args) const {
  QProcess tool;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display_);
  tool.setProcessEnvironment(env);
  tool.start(program, args);
  // A busy machine takes seconds to start a tool and more to let it run
  // (a screenshot took up to twelve beside a build).
  if (!tool.waitForFinished(kStepLimitMs)) {
    tool.kill();
    tool.waitForFinished(1000);
    return {};
  }
  return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

QStringList DesktopSession::ShownWindows(const QString& title) const {
  return Run("xdotool", {"search", "--onlyvisible", "--name", QRegularExpression::escape(title)})
      .split('\n', Qt::SkipEmptyParts);
}

QRect DesktopSession::Inside(const QString& window) const {
  QRect inside;
  for (const QString& line : Run("xwininfo", {"-id", window}).split('\n')) {
    const QString l = line.trimmed();
    const int value = l.section(':', 1).trimmed().toInt();
    if (l.startsWith("Absolute upper-left X:")) inside.moveLeft(value);
    if (l.startsWith("Absolute upper-left Y:")) inside.moveTop(value);
    if (l.startsWith("Width:")) inside.setWidth(value);
    if (l.startsWith("Height:")) inside.setHeight(value);
  }
  return inside;
}

QString DesktopSession::Property(const QString& window, const QString& name) const {
  const QStringList target = window == "-root" ? QStringList{"-root"} : QStringList{"-id", window};
  const QString text = Run("xprop", target + QStringList{name});
  return text.contains("not found") || text.contains("no such atom") ? QString() : text;
}

QList<QRect> DesktopSession::TitleButtons(const QString& window, bool& titled) const {
  titled = false;
  static const QRegularExpression parentLine(R"(Parent window id: (0x[0-9a-f]+))");
  static const QRegularExpression topLine(R"(Absolute upper-left Y:\s+(-?\d+))");
  // `0x2005b4 (has no name): ()  12x12+252+3  +353+104`: size, place in the parent, place on the screen.
  static const QRegularExpression childLine(R"(^\s+(0x[0-9a-f]+) .*\s(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+(-?\d+)\+(-?\d+)$)",
                                            QRegularExpression::MultilineOption);
  const QString frame = parentLine.match(Run("xwininfo", {"-children", "-id", window})).captured(1);
  if (frame.isEmpty()) return {};
  const QString frameInfo = Run("xwininfo", {"-id", frame});
  const int frameTop = topLine.match(frameInfo).captured(1).toInt();
  const int clientTop = topLine.match(Run("xwininfo", {"-id", window})).captured(1).toInt();
  static const QRegularExpression leftLine(R"(Absolute upper-left X:\s+(-?\d+))"), widthLine(R"(Width:\s+(\d+))");
  const int middle = leftLine.match(frameInfo).captured(1).toInt() + widthLine.match(frameInfo).captured(1).toInt() / 2;
  if (clientTop <= frameTop) return {};
  titled = true;
  QMap<int, QRect> buttons;  // by their left edge: one button may be drawn in nested windows
  auto children = childLine.globalMatch(Run("xwininfo", {"-tree", "-id", frame}));
  while (children.hasNext()) {
    const QRegularExpressionMatch m = children.next();
    const int w = m.captured(2).toInt(), h = m.captured(3).toInt(), x = m.captured(4).toInt(), y = m.captured(5).toInt();
    if (w != h || w < 6 || w > 40 || x < middle || y < frameTop || y + h > clientTop) continue;
    if (Run("xwininfo", {"-id", m.captured(1)}).contains("Map State: IsViewable")) buttons.insert(x, QRect(x, y, w, h));
  }
  return buttons.values();
}

int DesktopSession::TitleButtonsOnTheRight(const QString& window) const {
  bool titled = false;
  const QList<QRect> buttons = TitleButtons(window, titled);
  return titled ? int(buttons.size()) : -1;
}

bool DesktopSession::PressCloseButton(const QString& window) const {
  // Openbox draws the close button last, at the title bar's right end.
  bool titled = false;
  const QList<QRect> buttons = TitleButtons(window, titled);
  if (buttons.isEmpty()) return false;
  const QPoint centre = buttons.last().center();
  ClickAt(centre.x(), centre.y());
  return true;
}

void DesktopSession::Shot(const QString& path) const { Run("import", {"-window", "root", path}); }

void DesktopSession::ClickAt(int x, int y) const {
  Run("xdotool", {"mousemove", QString::number(x), QString::number(y), "click", "1"});
}

bool DesktopSession::TrayIconCentre(int& x, int& y) const {
  // The icon is the game's own small window embedded in the tray's panel:
  // `0x... "duravozo": ("duravozo" "duravozo")  22x22+0+0  +1001+1`.
  static const QRegularExpression line(
      R"re(0x[0-9a-f]+ "[^"]*": \("duravozo" "[^"]*"\)\s+(\d+)x(\d+)[+-]\d+[+-]\d+\s+\+(-?\d+)\+(-?\d+))re",
      QRegularExpression::CaseInsensitiveOption);
  auto matches = line.globalMatch(Run("xwininfo", {"-root", "-tree"}));
  while (matches.hasNext()) {
    const QRegularExpressionMatch m = matches.next();
    const int w = m.captured(1).toInt(), h = m.captured(2).toInt();
    if (w > 48 || h > 48) continue;  // a window of the game, not the icon
    x = m.captured(3).toInt() + w / 2;
    y = m.captured(4).toInt() + h / 2;
    return true;
  }
  return false;
}

bool DesktopSession::WaitFor(const std::function<bool()>& condition, int limitMs) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < limitMs) {
    if (condition()) return true;
    QCoreApplication::processEvents();
    QThread::msleep(50);
  }
  return condition();
}

DesktopGame::DesktopGame(const DesktopSession& desktop) {
  env_ = GameHomeEnvironment(home_.path(), "xcb");
  env_.insert("DISPLAY", desktop.Display());
  // A bare window manager: no desktop that lists windows in a taskbar.
  env_.remove("XDG_CURRENT_DESKTOP");
  platform::RegistryStore::instance().setFile(home_.path() + "/.config/Larkmoor Games/registry.txt");
  // The game has run here before: no first-run welcome and no tip of the day wait for an answer.
  Store("Duravozo", "FirstRun", 0);
  Store("Duravozo\\Player", "ShowTipOfTheDay", 0);
}

DesktopGame::~DesktopGame() {
  if (first_.state() == QProcess::NotRunning) return;
  first_.kill();
  first_.waitForFinished(3000);
}

void DesktopGame::Store(const QString& subkey, const QString& name, const QVariant& value) const {
  RegistryWrite(subkey, name, value);
}

QString DesktopGame::Stored(const QString& subkey, const QString& name) const {
  return RegistryRead(subkey, name, "(none)").toString();
}

bool DesktopGame::Start(QProcess& process, const QStringList& args, const QString& program) const {
  process.setProcessEnvironment(env_);
  process.start(QString(DURAVOZO_BIN_DIR) + "/" + program, args);
  return process.waitForStarted(5000);
}

bool DesktopGame::Running() {
  return DesktopSession::WaitFor(
             [this] { return Stored("", "RunState") == "2" || first_.state() == QProcess::NotRunning; },
             DesktopSession::kStartLimitMs) &&
         first_.state() == QProcess::Running;
}
