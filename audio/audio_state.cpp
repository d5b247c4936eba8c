#include "audio/audio_state.h"

#include "app/errors.h"
#include "app/helpers.h"
#include "app/startup.h"
#include "app/waits.h"
#include "platform/event_pump.h"
#include "scoring/scoring_state.h"
#include "settings/option_set.h"
#include "settings/preferences_io.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

AudioState Audio;
void ResetAudioState() { Audio = AudioState{}; }

namespace {
SpeechObserver& Observer() {
  static SpeechObserver observer;
  return observer;
}

QString FirstFile(const QString& folder, const QString& pattern) {
  if (folder.isEmpty()) return {};
  const QStringList files = QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
  return files.isEmpty() ? QString() : QDir(folder).filePath(files.first());
}
}  // namespace

void WaitForQuiet() {
  const std::uint32_t start = platform::TickCount();
  while ((Audio.SoundPlaying || Audio.Speaking) &&
         static_cast<std::int32_t>(platform::TickCount() - start) < kQuietLimitMs) {
    GoDoEvents();
    platform::YieldBriefly();
  }
}

void SoundBell() {
  if (Options.SpeechModeType > 0 || Options.NoBell) return;
  WaitForQuiet();
  ++Audio.BellsRung;
  QApplication::beep();
}

void SaveOrigVolume() {}

void CloseMuteCheck() {}

int WaveOutputDevices() { return 0; }
int MidiOutputDevices() { return 0; }

void SetSpeechObserver(SpeechObserver observer) { Observer() = std::move(observer); }

void SpeakOut(int voice, const QString& text) {
  if (text.isEmpty()) return;
  // "Quietly" self-play says nothing.
  if (Scoring.AutoPlayActive && Scoring.AutoPlayQuietly) return;
  if (Observer()) Observer()(voice, text);
}

QString GetRandomText(int phrase) {
  switch (phrase) {
    case 1:
      return "Welcome to Duravozo.";
    case 2:
      return "Hello.";
    case 11:
      return "Are you sure?";
    case 18:
      return "I go first.";
    case 19:
      return "You go first.";
    case 111:
      return "Do you really want to leave?";
    default:
      return {};
  }
}

void ShutSpeechUp() {}

void ResetSpeechActions() {}

QString FindAMidi() {
  QString found = FirstFile(GetWindowsDir(), "*.mid");
  if (found.isEmpty()) found = FirstFile(QStandardPaths::writableLocation(QStandardPaths::MusicLocation), "*.wma");
  return found;
}

bool MusicIsPaused() { return Audio.MusicPaused; }
void PauseMusic() { Audio.MusicPaused = true; }
void ResumeMusic() { Audio.MusicPaused = false; }
void SwitchMusic(int) { Audio.MusicPaused = false; }
std::int32_t MusicPlayed() { return Audio.MusicPosition; }

// The music player and the speech engines are not built yet: the music that
// would play is only noted, and the speech values are read and written as
// the preference record keeps them.
void StartMusic(const QString& file) {
  if (!Options.MusicEnabled || !FileExists(file)) return;
  Audio.CurrentMusicFile = file;
  Audio.MusicPosition = 0;
  Audio.MusicPaused = false;
}

void StopMusic() {
  Audio.MusicPaused = false;
  Audio.CurrentMusicFile.clear();
}

void CheckWSEngineClosed() {}

void ReadSpeechRegistry() {
  TrapVoid(Loc("Soundproc:ReadSpeechRegistry"), [] {
    for (const OptionEntry& e : OptionTable())
      if (e.owner == OptionOwner::Speech) ReadOption(e);
  });
}

void WriteSpeechRegistry() {
  TrapVoid(Loc("Soundproc:WriteSpeechRegistry"), [] {
    for (const OptionEntry& e : OptionTable())
      if (e.owner == OptionOwner::Speech) WriteOption(e);
  });
}

void InitListen(int) {}
