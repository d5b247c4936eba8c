#pragma once
// A PulseAudio sound server of the test's own. The speakers are a sound card
// of the test's: the server writes what they play into a pipe, which a thread
// of the test empties at the pace of the samples, as a card plays out its
// buffer, and notes when each sound is heard. What they are given is
// recorded into a WAV file from their monitor. The microphone is the monitor
// of a null sink that recordings are played into. The server runs on a
// socket in a temporary folder, so test programs running side by side each
// have their own; it works as root (as CI runs). The server must be started
// before the process first uses Qt Multimedia, which then connects to it.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The name of the thread that plays the speakers out: the test's, not the game's.
inline constexpr const char* kSpeakersThread = "test-speakers";

class SoundServer {
 public:
  SoundServer() = default;
  ~SoundServer();
  SoundServer(const SoundServer&) = delete;
  SoundServer& operator=(const SoundServer&) = delete;

  // Starts the server; false, with the reason in Why(), when PulseAudio is
  // not installed or does not start. This process's own connections go to
  // it unless `forThisProcess` is false: a server for a game run as a
  // process of its own, which is given Address().
  bool Start(bool forThisProcess = true);
  QString Why() const { return why_; }
  // What a client is given to reach the server (as PULSE_SERVER).
  QString Address() const;
  // Ends the server as a desktop's sound service ends: at once, as a crash
  // (SIGKILL), or in order (SIGTERM, as "pulseaudio -k" asks); true once it
  // has gone.
  bool End(bool inOrder);
  // Starts it again on the same address with the same speakers and
  // microphone, as the desktop starts its sound service again.
  bool StartAgain();
  // The names of the server's clients that a process connected.
  QStringList ClientsOf(qint64 pid);
  // Mutes the speakers, or lets them sound, as the desktop's sound settings do.
  bool MuteSpeakers(bool on);

  // Records what the speakers play, from now until StopRecording, into the
  // file as 22050 Hz mono 16-bit samples (the format of the game's sounds,
  // so that nothing is resampled).
  bool StartRecording(const QString& file);
  void StopRecording();

  // Plays a WAV file into the microphone and returns once it has been played.
  bool PlayIntoMicrophone(const QString& file);

  // The playback streams open on the server now (-1 when it cannot tell).
  int PlaybackStreams();
  // The recording streams open on the server now (-1 when it cannot tell).
  int RecordStreams();

  // The stretches in which the speakers were heard sounding (a sample not
  // silent, gaps shorter than 30 ms bridged), on the steady clock, oldest
  // first. The last one is still sounding when `open`.
  struct Heard {
    std::chrono::steady_clock::time_point begin, end;
  };
  std::vector<Heard> HeardStretches(bool* open = nullptr) const;

  // A microphone besides "microphone", listed after the inputs there are:
  // recordings played into name + "_in" are heard from the source `name`.
  bool AddMicrophone(const QString& name);
  // Takes the microphones added away again.
  void RemoveAddedMicrophones();
  // Makes the input the server's default, as the desktop's sound settings do.
  bool SetDefaultInput(const QString& name);
  // Starts playing a WAV file into a microphone and returns the player, which
  // has finished once the recording has been played.
  std::unique_ptr<QProcess> StartPlayingInto(const QString& microphone, const QString& file);
  // The inputs that this process records from, by name, as the server lists them.
  QStringList InputsRecordedByThisProcess();
  // Stops the server's process, or lets it go on: a stopped server (as a
  // hung one, or one held in a debugger) still takes connections on its
  // socket but answers nothing.
  bool Stop(bool stopped);

 private:
  QString Tool(const char* name);
  // Starts the daemon and waits until it answers with its defaults set.
  bool Launch();
  // The lines of the server's short list of `what` (-1 when it cannot tell).
  int Listed(const char* what);
  bool Run(const QString& program, const QStringList& args, int timeoutMs = 10000);
  // Empties the speakers' pipe at the pace of the samples, noting what is heard.
  void PlayOut(int fd);
  QTemporaryDir dir_;
  QString why_;
  std::unique_ptr<QProcess> daemon_;
  std::unique_ptr<QProcess> recorder_;
  std::thread speakers_;
  std::atomic<bool> quit_{false};
  mutable std::mutex heardLock_;
  std::vector<Heard> heard_;
  bool sounding_ = false;
  QStringList addedModules_;  // the modules of the microphones added, latest first
};

// The server's notices of what comes and goes on it ("new" and "remove" of a
// "sink-input", a stream played into the speakers), as the server sends
// them, from the moment it is made: what the game opened and closed is
// read afterwards, however late the test looks.
class ServerNotices {
 public:
  explicit ServerNotices(SoundServer& server);
  ~ServerNotices();
  ServerNotices(const ServerNotices&) = delete;
  ServerNotices& operator=(const ServerNotices&) = delete;
  // The server sends its notices (false when it could not be asked to).
  bool Listening() const { return listening_; }
  // Waits until every notice the server has sent so far has been read: a
  // change made now is told after them.
  bool AllRead();
  // The indexes that the notices so far of that kind about that facility name, in order.
  QList<int> Indexes(const QString& kind, const QString& facility);

 private:
  int Count(const QString& kind, const QString& facility) { return int(Indexes(kind, facility).size()); }
  SoundServer& server_;
  QProcess process_;
  QByteArray pending_;
  QStringList lines_;
  bool listening_ = false;
};

// Above this share of one core over a stretch the game is not idle: an idle
// game takes next to nothing (well under a hundredth), one that spins on a
// dead descriptor a whole core, and on a busy two-core machine still a third.
inline constexpr double kNotIdle = 0.1;
// The processor time a process has taken, its own and the system's, in
// seconds; the test's speakers (in this process) are not counted.
double ProcessorSeconds(qint64 pid);
// The share of one core that a process takes over a few seconds of the real
// clock, this process handling its events meanwhile.
double ShareOfACore(qint64 pid);

// Waits, handling events, until done() holds or the limit has passed on
// the real clock (not the game's, which a test may run ahead); returns done().
bool WaitUntil(const std::function<bool()>& done, int limitMs);

// The server a test program shares: started once, on first use, and gone
// with the program. Null, with the reason, when none can be started.
SoundServer* SharedSoundServer(QString* why);

// A recording of the words spoken by eSpeak NG, as a microphone would give
// them: 16 kHz mono with some silence around and the faint noise floor of a
// real microphone (sox's repeatable noise; perfectly silent digital padding
// throws the recognizer's noise tracking off, which no microphone does).
// The WAV file is made in the folder; "" when espeak-ng or sox fails.
QString SpokenRecording(const QString& text, const QString& folder, double silenceSeconds = 0.3);
// The same said by another eSpeak NG voice (a variant such as "en+Storm")
// at a speed in words a minute, with the given silence before and after
// (none after: the recording ends with the words). Without the floor, the
// silence is digital, as a headset's noise gate gives it between words.
QString SpokenRecordingBy(const QString& text, const QString& folder, const QString& voice, int speed,
                          double silenceBefore, double silenceAfter, bool floor = true);

// The length of a WAV file in seconds, as sox measures it (-1 when it cannot).
double SoxSeconds(const QString& file);

// The samples of a 16-bit mono WAV file (empty when it is no such file).
std::vector<qint16> WaveSamples(const QString& file);

// The stretches of a recording that sound: each start and end, in samples,
// where a window of 5 ms rises above the level (a fraction of full scale);
// gaps shorter than joinMs are bridged.
struct Stretch {
  int begin = 0;
  int end = 0;
};
std::vector<Stretch> SoundingStretches(const std::vector<qint16>& samples, int rate, double level, int joinMs);

// The energy of samples (the sum of their squares, scaled to full scale).
double Energy(const std::vector<qint16>& samples, int from = 0, int to = -1);
