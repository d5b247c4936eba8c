#pragma once
// A PulseAudio sound server of the test's own: the speakers are a null sink
// whose monitor is recorded into a WAV file, and the microphone is the monitor
// of a second null sink that recordings are played into. The server runs on a
// socket in a temporary folder, so test programs running side by side each
// have their own; it works as root (as CI runs). The server must be started
// before the process first uses Qt Multimedia, which then connects to it.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

class SoundServer {
 public:
  SoundServer() = default;
  ~SoundServer();
  SoundServer(const SoundServer&) = delete;
  SoundServer& operator=(const SoundServer&) = delete;

  // Starts the server; false, with the reason in Why(), when PulseAudio is
  // not installed or does not start.
  bool Start();
  QString Why() const { return why_; }

  // Records what the speakers play, from now until StopRecording, into the
  // file as 22050 Hz mono 16-bit samples (the format of the game's sounds,
  // so that nothing is resampled).
  bool StartRecording(const QString& file);
  void StopRecording();

  // Plays a WAV file into the microphone and returns once it has been played.
  bool PlayIntoMicrophone(const QString& file);

  // The playback streams open on the server now (-1 when it cannot tell).
  int PlaybackStreams();

 private:
  QString Tool(const char* name);
  bool Run(const QString& program, const QStringList& args, int timeoutMs = 10000);
  QTemporaryDir dir_;
  QString why_;
  std::unique_ptr<QProcess> daemon_;
  std::unique_ptr<QProcess> recorder_;
};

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
// (none after: the recording ends with the words).
QString SpokenRecordingBy(const QString& text, const QString& folder, const QString& voice, int speed,
                          double silenceBefore, double silenceAfter);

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
