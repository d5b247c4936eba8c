#include "support/sound_server.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/desktop/wave_out.h"

namespace {

constexpr int kSpeakerRate = 22050;
constexpr int kMicrophoneRate = 16000;
// The speakers' buffer, as a sound card's: about 370 ms of their samples.
constexpr int kSpeakerBufferBytes = 16384;
// Quieter gaps than this inside a sound do not end what is heard of it.
constexpr auto kHeardJoin = std::chrono::milliseconds(30);

}  // namespace

SoundServer::~SoundServer() {
  StopRecording();
  quit_ = true;
  if (speakers_.joinable()) speakers_.join();
  if (daemon_) {
    daemon_->terminate();
    if (!daemon_->waitForFinished(5000)) daemon_->kill();
    daemon_->waitForFinished(2000);
  }
}

QString SoundServer::Tool(const char* name) { return QStandardPaths::findExecutable(name); }

bool SoundServer::Stop(bool stopped) {
  return daemon_ && daemon_->state() == QProcess::Running &&
         ::kill(static_cast<pid_t>(daemon_->processId()), stopped ? SIGSTOP : SIGCONT) == 0;
}

bool SoundServer::Run(const QString& program, const QStringList& args, int timeoutMs) {
  QProcess p;
  p.setProcessEnvironment(daemon_ ? daemon_->processEnvironment() : QProcessEnvironment::systemEnvironment());
  p.setProcessChannelMode(QProcess::ForwardedChannels);
  p.start(program, args);
  return p.waitForFinished(timeoutMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool SoundServer::Start(bool forThisProcess) {
  const QString pulseaudio = Tool("pulseaudio"), pactl = Tool("pactl");
  if (pulseaudio.isEmpty() || pactl.isEmpty() || Tool("parec").isEmpty() || Tool("paplay").isEmpty()) {
    why_ = "PulseAudio (pulseaudio, pulseaudio-utils) is not installed";
    return false;
  }
  if (!dir_.isValid()) {
    why_ = "no temporary folder for the sound server";
    return false;
  }
  if (!Launch()) return false;
  // The card plays from now on; the server waits for it once its pipe is full.
  // A server started again writes into the same pipe.
  const int fd = ::open(QFile::encodeName(dir_.filePath("speakers")).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why_ = "the speakers' pipe cannot be opened";
    return false;
  }
  ::fcntl(fd, F_SETPIPE_SZ, kSpeakerBufferBytes);
  speakers_ = std::thread([this, fd] { PlayOut(fd); });
  if (forThisProcess) qputenv("PULSE_SERVER", Address().toUtf8());
  return true;
}

QString SoundServer::Address() const { return "unix:" + dir_.filePath("native"); }

bool SoundServer::Launch() {
  const QString socket = dir_.filePath("native");
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", dir_.path());
  env.insert("XDG_RUNTIME_DIR", dir_.path());
  env.insert("XDG_CONFIG_HOME", dir_.filePath("config"));
  env.insert("PULSE_SERVER", Address());
  env.remove("DBUS_SESSION_BUS_ADDRESS");
  daemon_ = std::make_unique<QProcess>();
  daemon_->setProcessEnvironment(env);
  // Its log goes to a file: a pipe that nobody reads would fill and stall the server.
  daemon_->setStandardOutputFile(dir_.filePath("pulseaudio.log"), QIODevice::Append);
  daemon_->setStandardErrorFile(dir_.filePath("pulseaudio.log"), QIODevice::Append);
  // No configuration files, no D-Bus, never exits while idle; the modules
  // it needs are named here. The speakers take the game's sample format.
  daemon_->start(
      Tool("pulseaudio"),
      {"-n", "--daemonize=no", "--exit-idle-time=-1", "--system=false", "--use-pid-file=no", "--log-target=stderr",
       "--log-level=warning", "-L", "module-native-protocol-unix auth-anonymous=1 socket=" + socket, "-L",
       // The pipe's sink never rewinds what it wrote: a sink that rewinds
       // to mix a new sound in sooner has already handed the overwritten
       // part to its monitor, so the recording would lose the start of
       // each sound.
       QString("module-pipe-sink sink_name=speakers file=%1 format=s16le channels=1 rate=%2")
           .arg(dir_.filePath("speakers"))
           .arg(kSpeakerRate),
       "-L", QString("module-null-sink sink_name=microphone_in format=s16le channels=1 rate=%1").arg(kMicrophoneRate),
       "-L", "module-remap-source source_name=microphone master=microphone_in.monitor"});
  if (!daemon_->waitForStarted(5000)) {
    why_ = "pulseaudio could not be started";
    daemon_.reset();
    return false;
  }
  // Until it answers, within a bound that a busy two-core machine keeps.
  const QString pactl = Tool("pactl");
  bool up = false;
  QElapsedTimer waited;
  waited.start();
  while (!up && daemon_->state() == QProcess::Running && waited.elapsed() < 60000) {
    QThread::msleep(50);
    up = QFileInfo::exists(socket) && Run(pactl, {"info"}, 10000);
  }
  if (!up || !Run(pactl, {"set-default-sink", "speakers"}) || !Run(pactl, {"set-default-source", "microphone"})) {
    QFile log(dir_.filePath("pulseaudio.log"));
    why_ = "pulseaudio did not come up: " +
           (log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()).right(400) : QString());
    daemon_->kill();
    daemon_->waitForFinished(2000);
    daemon_.reset();
    return false;
  }
  return true;
}

bool SoundServer::End(bool inOrder) {
  if (!daemon_) return false;
  StopRecording();
  addedModules_.clear();
  if (inOrder)
    daemon_->terminate();
  else
    daemon_->kill();
  const bool gone = daemon_->waitForFinished(30000);
  daemon_.reset();
  return gone;
}

bool SoundServer::StartAgain() { return !daemon_ && Launch(); }

bool SoundServer::MuteSpeakers(bool on) { return Run(Tool("pactl"), {"set-sink-mute", "speakers", on ? "1" : "0"}); }

QStringList SoundServer::ClientsOf(qint64 pid) {
  if (!daemon_) return {};
  QProcess p;
  p.setProcessEnvironment(daemon_->processEnvironment());
  p.start(Tool("pactl"), {"--format=json", "list", "clients"});
  if (!p.waitForFinished(10000)) return {};
  QStringList names;
  for (const QJsonValue& client : QJsonDocument::fromJson(p.readAllStandardOutput()).array())
    if (client["properties"]["application.process.id"].toString() == QString::number(pid))
      names << client["properties"]["application.name"].toString();
  return names;
}

void SoundServer::PlayOut(int fd) {
  // Named, so that a test of the game's own threads can tell it apart.
  pthread_setname_np(pthread_self(), kSpeakersThread);
  // A card plays on however busy the machine is: where the system allows
  // it, this thread is scheduled before the others, as a sound server's own
  // thread is. (Without it, a busy machine may keep the thread from the pipe
  // for long enough that the server stops giving the speakers samples.)
  const sched_param priority{.sched_priority = 10};
  pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority);
  using Clock = std::chrono::steady_clock;
  constexpr double kBytesPerSecond = kSpeakerRate * 2.0;
  const auto at = [&](Clock::time_point start, qint64 bytes) {
    return start + std::chrono::microseconds(qint64(bytes * 1e6 / kBytesPerSecond));
  };
  // Where the card's clock stands: each byte is heard at its place in the
  // run of samples from the start, whenever this thread gets to read it; a
  // pipe found short is an underrun, whose silence moves the run on.
  Clock::time_point start = Clock::now();
  qint64 played = 0;
  std::vector<char> chunk(65536);
  while (!quit_) {
    const qint64 due =
        qint64(std::chrono::duration<double>(Clock::now() - start).count() * kBytesPerSecond) & ~qint64(1);
    qint64 got = 0;
    while (due - played - got > 0) {
      const ssize_t n =
          ::read(fd, chunk.data(), std::size_t(std::min<qint64>(due - played - got, qint64(chunk.size()))));
      if (n <= 0) break;
      std::lock_guard<std::mutex> guard(heardLock_);
      for (ssize_t i = 0; i + 1 < n; i += 2) {
        qint16 sample = 0;
        std::memcpy(&sample, chunk.data() + i, 2);
        const Clock::time_point when = at(start, played + got + i);
        if (sample != 0) {
          if (sounding_ && when - heard_.back().end <= kHeardJoin)
            heard_.back().end = when;
          else
            heard_.push_back({when, when});
          sounding_ = true;
        } else if (sounding_ && when - heard_.back().end > kHeardJoin) {
          sounding_ = false;
        }
      }
      got += n;
    }
    if (played + got < due) start = at(start, due - played - got);
    played += got;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ::close(fd);
}

std::vector<SoundServer::Heard> SoundServer::HeardStretches(bool* open) const {
  std::lock_guard<std::mutex> guard(heardLock_);
  // A card that ran dry has fallen silent as well.
  if (open) *open = sounding_ && std::chrono::steady_clock::now() - heard_.back().end <= 2 * kHeardJoin;
  return heard_;
}

bool SoundServer::StartRecording(const QString& file) {
  if (!daemon_) return false;
  StopRecording();
  // The game may be listening to the microphone on a stream of its own.
  const int before = RecordStreams();
  recorder_ = std::make_unique<QProcess>();
  recorder_->setProcessEnvironment(daemon_->processEnvironment());
  recorder_->setStandardOutputFile(QProcess::nullDevice());
  recorder_->setStandardErrorFile(QProcess::nullDevice());
  recorder_->start(Tool("parec"), {"--device=speakers.monitor", "--rate=" + QString::number(kSpeakerRate),
                                   "--channels=1", "--format=s16le", "--latency-msec=20", "--file-format=wav", file});
  if (!recorder_->waitForStarted(5000)) return false;
  // The recording has begun once the server lists its stream: on a busy
  // machine the recorder may take a good while to connect.
  return WaitUntil([&] { return recorder_->state() != QProcess::Running || RecordStreams() > before; }, 30000) &&
         recorder_->state() == QProcess::Running;
}

void SoundServer::StopRecording() {
  if (!recorder_) return;
  // The last sound reaches the recording a little after it was played.
  QThread::msleep(300);
  recorder_->terminate();
  if (!recorder_->waitForFinished(5000)) recorder_->kill();
  recorder_->waitForFinished(2000);
  recorder_.reset();
}

bool SoundServer::PlayIntoMicrophone(const QString& file) {
  const std::unique_ptr<QProcess> player = StartPlayingInto("microphone", file);
  return player && player->waitForFinished(int(SoxSeconds(file) * 1000) + 61000) &&
         player->exitStatus() == QProcess::NormalExit && player->exitCode() == 0;
}

std::unique_ptr<QProcess> SoundServer::StartPlayingInto(const QString& microphone, const QString& file) {
  if (!daemon_) return nullptr;
  // The whole recording goes to the server at once, its buffer as long as
  // the recording: a player held up on a busy machine would otherwise let
  // the stream run dry, and the microphone would hear a pause in the words.
  const double seconds = SoxSeconds(file);
  if (seconds <= 0) return nullptr;
  auto player = std::make_unique<QProcess>();
  player->setProcessEnvironment(daemon_->processEnvironment());
  player->setProcessChannelMode(QProcess::ForwardedChannels);
  player->start(Tool("paplay"), {"--device=" + microphone + "_in",
                                 "--latency-msec=" + QString::number(int(seconds * 1000) + 1000), file});
  return player;
}

bool SoundServer::AddMicrophone(const QString& name) {
  if (!daemon_) return false;
  const QStringList modules[] = {{"module-null-sink", "sink_name=" + name + "_in", "format=s16le", "channels=1",
                                  QString("rate=%1").arg(kMicrophoneRate)},
                                 {"module-remap-source", "source_name=" + name, "master=" + name + "_in.monitor"}};
  for (const QStringList& module : modules) {
    QProcess p;
    p.setProcessEnvironment(daemon_->processEnvironment());
    p.start(Tool("pactl"), QStringList{"load-module"} + module);
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return false;
    addedModules_.prepend(QString::fromUtf8(p.readAllStandardOutput()).trimmed());
  }
  return true;
}

void SoundServer::RemoveAddedMicrophones() {
  for (const QString& module : std::exchange(addedModules_, {})) Run(Tool("pactl"), {"unload-module", module});
}

bool SoundServer::SetDefaultInput(const QString& name) { return Run(Tool("pactl"), {"set-default-source", name}); }

QStringList SoundServer::InputsRecordedByThisProcess() {
  if (!daemon_) return {};
  const auto listed = [this](const QStringList& what) {
    QProcess p;
    p.setProcessEnvironment(daemon_->processEnvironment());
    p.start(Tool("pactl"), QStringList{"--format=json", "list"} + what);
    p.waitForFinished(10000);
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
  };
  QMap<int, QString> names;
  for (const QJsonValue& source : listed({"short", "sources"}))
    names.insert(source["index"].toInt(), source["name"].toString());
  QStringList inputs;
  const QString self = QString::number(QCoreApplication::applicationPid());
  for (const QJsonValue& stream : listed({"source-outputs"}))
    if (stream["properties"]["application.process.id"].toString() == self)
      inputs << names.value(stream["source"].toInt());
  return inputs;
}

int SoundServer::PlaybackStreams() { return Listed("sink-inputs"); }

int SoundServer::RecordStreams() { return Listed("source-outputs"); }

int SoundServer::Listed(const char* what) {
  if (!daemon_) return -1;
  QProcess p;
  p.setProcessEnvironment(daemon_->processEnvironment());
  p.start(Tool("pactl"), {"list", "short", what});
  if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return -1;
  int lines = 0;
  for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
    if (!line.trimmed().isEmpty()) ++lines;
  return lines;
}

namespace {

// The processor time in a /proc stat file, user and system, in clock ticks;
// the thread's or process's name in name.
qint64 StatTicks(const QString& file, QByteArray* name = nullptr) {
  QFile stat(file);
  if (!stat.open(QIODevice::ReadOnly)) return 0;
  const QByteArray line = stat.readAll();
  // The fields after the name, which stands in parentheses and may hold
  // blanks: user and system time are the 12th and 13th of them.
  const qsizetype nameFrom = line.indexOf('('), nameTo = line.lastIndexOf(')');
  if (name) *name = line.mid(nameFrom + 1, nameTo - nameFrom - 1);
  const QList<QByteArray> fields = line.mid(nameTo + 2).split(' ');
  return fields.value(11).toLongLong() + fields.value(12).toLongLong();
}

}  // namespace

double ProcessorSeconds(qint64 pid) {
  const QString proc = QString("/proc/%1").arg(pid);
  if (!QFileInfo::exists(proc + "/stat")) return -1;
  qint64 ticks = StatTicks(proc + "/stat");
  for (const QString& task : QDir(proc + "/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QByteArray name;
    const qint64 taken = StatTicks(proc + "/task/" + task + "/stat", &name);
    if (name == kSpeakersThread) ticks -= taken;
  }
  return double(ticks) / double(::sysconf(_SC_CLK_TCK));
}

double ShareOfACore(qint64 pid) {
  constexpr int kStretchMs = 4000;
  const double before = ProcessorSeconds(pid);
  QElapsedTimer wall;
  wall.start();
  QTest::qWait(kStretchMs);
  return (ProcessorSeconds(pid) - before) / (double(wall.elapsed()) / 1000.0);
}

bool WaitUntil(const std::function<bool()>& done, int limitMs) {
  // The real clock: a test that plays quickly runs the game's clock ahead.
  QElapsedTimer waited;
  waited.start();
  while (!done() && waited.elapsed() < limitMs) QTest::qWait(5);
  return done();
}

ServerNotices::ServerNotices(SoundServer& server) : server_(server) {
  const QString pactl = QStandardPaths::findExecutable("pactl");
  if (pactl.isEmpty()) return;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("PULSE_SERVER", server.Address());
  process_.setProcessEnvironment(env);
  process_.start(pactl, {"subscribe"});
  listening_ = process_.waitForStarted(10000) && AllRead();
}

ServerNotices::~ServerNotices() {
  process_.kill();
  process_.waitForFinished(5000);
}

bool ServerNotices::AllRead() {
  // A change of the speakers, made until it is told: muting them and
  // letting them sound again (setting what is already so is no change).
  const int before = Count("change", "sink");
  return WaitUntil(
      [&] {
        if (Count("change", "sink") > before) return true;
        server_.MuteSpeakers(true);
        server_.MuteSpeakers(false);
        return false;
      },
      60000);
}

QList<int> ServerNotices::Indexes(const QString& kind, const QString& facility) {
  process_.waitForReadyRead(0);
  pending_ += process_.readAllStandardOutput();
  // A line not yet ended waits for the rest of it.
  QList<QByteArray> lines = pending_.split('\n');
  pending_ = lines.takeLast();
  for (const QByteArray& line : lines)
    if (!line.trimmed().isEmpty()) lines_ << QString::fromUtf8(line.trimmed());
  // As pactl prints them: Event 'new' on sink-input #3
  const QString notice = "Event '" + kind + "' on " + facility + " #";
  QList<int> indexes;
  for (const QString& line : lines_)
    if (line.startsWith(notice)) indexes << line.mid(notice.size()).toInt();
  return indexes;
}

SoundServer* SharedSoundServer(QString* why) {
  static QString reason;
  static std::unique_ptr<SoundServer> server = [] {
    auto s = std::make_unique<SoundServer>();
    if (!s->Start()) {
      reason = s->Why();
      s.reset();
    }
    return s;
  }();
  if (why) *why = reason;
  return server.get();
}

namespace {

// A bound that a busy two-core machine keeps: the tools take a second or two.
bool RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace

double SoxSeconds(const QString& file) {
  QProcess soxi;
  soxi.start("soxi", {"-D", file});
  if (!soxi.waitForFinished(60000) || soxi.exitCode() != 0) return -1;
  return soxi.readAllStandardOutput().trimmed().toDouble();
}

QString SpokenRecording(const QString& text, const QString& folder, double silenceSeconds) {
  return SpokenRecordingBy(text, folder, "en-us", 140, silenceSeconds, silenceSeconds);
}

QString SpokenRecordingBy(const QString& text, const QString& folder, const QString& voice, int speed,
                          double silenceBefore, double silenceAfter, bool floor) {
  const QDir dir(folder);
  const QString raw = dir.filePath("raw.wav"), noise = dir.filePath("noise.wav");
  const QString out =
      dir.filePath(QString("%1-%2-%3").arg(voice).arg(speed).arg(QString(text).remove(',').replace(' ', '_')) + ".wav");
  const QString clean = floor ? dir.filePath("clean.wav") : out;
  if (!RunTool("espeak-ng", {"-v", voice, "-s", QString::number(speed), "-w", raw, text})) return {};
  QStringList shape{raw, "-t", "wavpcm", "-r", "16000", "-c", "1", "-b", "16", clean};
  // Without silence after it the words end the recording: eSpeak NG's own
  // pause at the end is cut off, so that the utterance is still open once
  // the recording has been played.
  if (silenceAfter <= 0) shape += QStringList{"reverse", "silence", "1", "0.005", "0.5%", "reverse"};
  shape << "pad" << QString::number(silenceBefore) << QString::number(silenceAfter);
  if (!RunTool("sox", shape)) return {};
  const double seconds = SoxSeconds(clean);
  if (seconds <= 0) return {};
  if (!floor) return out;
  if (!RunTool("sox", {"-R", "-n", "-r", "16000", "-c", "1", "-b", "16", noise, "synth", QString::number(seconds),
                       "pinknoise", "vol", "0.015"}))
    return {};
  if (!RunTool("sox", {"-R", "-m", clean, noise, "-t", "wavpcm", "-b", "16", out})) return {};
  return out;
}

std::vector<qint16> WaveSamples(const QString& file) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) return {};
  const std::optional<platform::WaveData> wave = platform::ParseWave(in.readAll());
  if (!wave || wave->Channels != 1 || wave->BitsPerSample != 16) return {};
  std::vector<qint16> samples(std::size_t(wave->Samples.size() / 2));
  std::memcpy(samples.data(), wave->Samples.constData(), samples.size() * 2);
  return samples;
}

std::vector<Stretch> SoundingStretches(const std::vector<qint16>& samples, int rate, double level, int joinMs) {
  const int window = std::max(1, rate / 200);
  const int join = rate * joinMs / 1000;
  std::vector<Stretch> out;
  for (int at = 0; at + window <= int(samples.size()); at += window) {
    int peak = 0;
    for (int i = at; i < at + window; ++i) peak = std::max(peak, std::abs(int(samples[std::size_t(i)])));
    if (peak < level * 32767) continue;
    if (!out.empty() && at - out.back().end <= join)
      out.back().end = at + window;
    else
      out.push_back({at, at + window});
  }
  return out;
}

double Energy(const std::vector<qint16>& samples, int from, int to) {
  if (to < 0 || to > int(samples.size())) to = int(samples.size());
  double sum = 0;
  for (int i = std::max(0, from); i < to; ++i) {
    const double x = samples[std::size_t(i)] / 32768.0;
    sum += x * x;
  }
  return sum;
}
