// Background music: one file at a time on the music device; when a track
// ends the player stops, plays it again, plays the next file of its folder
// or another one at random, as the player chose.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTimer>
#include <cmath>

#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "foundation/app/message_box.h"
#include "foundation/app/pointers.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/music_device.h"
#include "table/audio/audio_state.h"
#include "table/cards/flying_card.h"
#include "table/display/shell_view.h"

namespace {

// The timer is re-armed with the time left in the track, but never for
// longer than this.
constexpr int kLongestTick = 65000;
// While a card flies or is dragged the switch to the next track waits in steps of this.
constexpr int kFlightTick = 150;

QTimer& MusicTimer() {
  static QTimer* timer = [] {
    auto* t = new QTimer(QCoreApplication::instance());
    t->setInterval(1000);
    QObject::connect(t, &QTimer::timeout, [] { MusicTimer_Timer(); });
    return t;
  }();
  return *timer;
}

QString FirstFile(const QString& folder, const QString& pattern) {
  if (folder.isEmpty()) return {};
  const QStringList files = QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
  return files.isEmpty() ? QString() : QDir(folder).filePath(files.first());
}

platform::MusicDevice& Device() { return platform::CurrentMusicDevice(); }

// The player hears silence where he expects music: he is told once for each
// file that cannot be played. Going through the folder, the music goes on
// with the next track; otherwise the game goes on without music.
void TellMusicProblem(const QString& file, bool next) { TellMusicNotPlayed(file, Audio.MusicProblem, next); }

// Starts a file; a file that cannot be played is told of as the caller says.
bool PlayMusicFile(const QString& file, bool next) {
  Audio.MusicPausePos = -999;
  if (!Options.MusicEnabled) return false;
  SetMousePointer(kPointerWait);
  platform::MusicDevice& device = Device();
  device.Close();
  QString result = device.Open(file);
  if (result == platform::kMciSuccess) result = device.Play(0, device.Length());
  const bool played = result == platform::kMciSuccess;
  if (played) {
    Audio.CurrentMusicFile = file;
    // The device gives the length in milliseconds, the unit of the timer.
    Audio.MusicLength = device.Length();
    MusicTimer().setInterval(Audio.MusicLength > 0 ? std::min(Audio.MusicLength, kLongestTick) : 1000);
    MusicTimer().start();
    TheShellView().ShowMusicItems(true);
    Audio.MusicProblem.clear();
  } else {
    Audio.MusicProblem = result;
    TellMusicProblem(file, next);
  }
  SetMousePointer(kPointerNormal);
  return played;
}

}  // namespace

void TellMusicNotPlayed(const QString& file, const QString& why, bool next) {
  if (Audio.MusicTesting || Audio.MusicProblemsTold.contains(file)) return;
  Audio.MusicProblemsTold << file;
  ShowMessage("The music file \"" + QFileInfo(file).fileName() +
                  "\" cannot be played: " + platform::MusicReasonClause(why) + "." +
                  (next ? "\r\n\r\nThe music goes on with the next track." : "\r\n\r\nThe game goes on without music."),
              1, "OK", "", "", "", 1, "Background Music");
}

QStringList MusicFolderFiles(const QString& folder) {
  QStringList paths;
  if (folder.isEmpty()) return paths;
  const QDir dir(folder);
  for (const QString& name : dir.entryList({"*.mid", "*.mp3", "*.wma"}, QDir::Files, QDir::Name | QDir::IgnoreCase))
    paths << dir.filePath(name);
  return paths;
}

QString FindAMidi() {
  return Trap<QString>(Loc("Music:FindAMidi"), QString(), [] {
    QString found = FirstFile(TheShellView().GetWindowsDir(), "*.mid");
    if (found.isEmpty()) found = FirstFile(QStandardPaths::writableLocation(QStandardPaths::MusicLocation), "*.wma");
    return found;
  });
}

bool MusicIsPaused() { return Audio.MusicPausePos != -999; }

std::int32_t MusicPlayed() {
  return Trap<std::int32_t>(Loc("Music:MusicPlayed"), -1, [] { return Device().Position(); });
}

int MusicTimerInterval() { return MusicTimer().isActive() ? MusicTimer().interval() : 0; }

void StopMusicTimer() { MusicTimer().stop(); }

void StartMusic(const QString& file) {
  TrapVoid(Loc("Music:StartMusic", file), [&] {
    // The chosen music of a cycle or random play goes on with the folder's
    // other tracks when it cannot be played itself and nothing plays.
    const bool folderGoesOn = file == Options.Music && !Audio.MusicTesting && Options.MusicPlayMethod >= 2 &&
                              MusicFolderFiles(FilePath(file)).size() > 1;
    if (!PlayMusicFile(file, folderGoesOn) && folderGoesOn && Options.MusicEnabled &&
        Audio.CurrentMusicFile.isEmpty()) {
      Audio.MusicLastPick = file;
      SwitchMusic(Options.MusicPlayMethod);
    }
    Audio.MusicMuted = false;
    TheShellView().CheckMuteButtons();
  });
}

void StopMusic() {
  TrapVoid(Loc("Music:StopMusic"), [] {
    Audio.MusicPausePos = -999;
    if (!Audio.CurrentMusicFile.isEmpty()) {
      Device().Stop();
      MusicTimer().stop();
      Audio.CurrentMusicFile.clear();
      TheShellView().ShowMusicItems(false);
      GoDoEvents();
    }
    TheShellView().CheckMuteButtons();
  });
}

void PauseMusic() {
  TrapVoid(Loc("Music:PauseMusic"), [] {
    Audio.MusicPausePos = std::int32_t(std::lround(double(MusicPlayed())));
    Device().Pause();
    Audio.MusicMuted = true;
    TheShellView().CheckMuteButtons();
  });
}

void ResumeMusic() {
  TrapVoid(Loc("Music:ResumeMusic"), [] {
    Device().Play(Audio.MusicPausePos, Audio.MusicLength);
    Audio.MusicPausePos = -999;
    Audio.MusicMuted = false;
    TheShellView().CheckMuteButtons();
  });
}

void MusicTimer_Timer() {
  TrapVoid(Loc("Duravozo:MusicTimer_Timer"), [] {
    if (Audio.CurrentMusicFile.isEmpty()) {
      MusicTimer().stop();
      return;
    }
    // A track may end a little short of the length it reported: the
    // player's word that it ended counts, not the clock.
    const std::int32_t remaining = Device().Ended() ? 0 : Audio.MusicLength - MusicPlayed();
    if (remaining > 1) {
      if (remaining < kLongestTick) MusicTimer().setInterval(remaining);
      return;
    }
    // While a card flies, or the player holds a mouse button down (a click on
    // its way), the switch and any box about the track wait a moment.
    if (FloatCardVisible() || QGuiApplication::mouseButtons() != Qt::NoButton) {
      MusicTimer().setInterval(kFlightTick);
      return;
    }
    // A file that opened but broke off while it played (a damaged one) is
    // told of as one that does not open; the music goes on as ever, and the
    // next track plays while the box waits for the player.
    const QString brokenOff = Device().BrokenOff();
    if (!brokenOff.isEmpty()) {
      const QString file = Audio.CurrentMusicFile;
      const bool folderGoesOn = Options.MusicPlayMethod >= 2 && MusicFolderFiles(FilePath(Options.Music)).size() > 1;
      Audio.MusicProblem = brokenOff;
      MusicTimer().stop();
      // Played again it would only break off again.
      if (folderGoesOn)
        SwitchMusic(Options.MusicPlayMethod);
      else
        StopMusic();
      TellMusicNotPlayed(file, brokenOff, folderGoesOn);
      return;
    }
    SwitchMusic(Options.MusicPlayMethod);
  });
}

void SwitchMusic(int mode) {
  TrapVoid(Loc("Music:SwitchMusic", mode), [&] {
    const QStringList files = MusicFolderFiles(FilePath(Options.Music));
    if (mode == 0) {
      StopMusic();
      MusicTimer().stop();
      return;
    }
    if (files.size() <= 1 || mode == 1) {
      StopMusic();
      StartMusic(Options.Music);
      return;
    }
    if (Audio.MusicLastPick.isEmpty()) Audio.MusicLastPick = Options.Music;
    int p = int(files.indexOf(Audio.MusicLastPick)) + 1;  // 0 when not in the list
    const int count = int(files.size());
    const int played = p;
    StopMusic();
    // A file that cannot be played is passed over (and told of once): the
    // music goes on with the next pick, each file tried once at most.
    QList<int> tried;
    for (int attempt = 0; attempt < count; ++attempt) {
      if (count == 2 || mode == 2) {
        p = p + 1 > count ? 1 : p + 1;
      } else if (tried.isEmpty()) {
        // Another file than the one just played, drawn from the generator of
        // phrases and music, never the deal's.
        int next = p;
        while (next == p) next = AudioDraw(count) + 1;
        p = next;
      } else {
        // After a file that failed: another one not yet tried, the one
        // just played last of all.
        QList<int> left;
        for (int k = 1; k <= count; ++k)
          if (k != played && !tried.contains(k)) left << k;
        if (left.isEmpty() && played > 0 && !tried.contains(played)) left << played;
        if (left.isEmpty()) break;
        p = left.at(AudioDraw(int(left.size())));
      }
      tried << p;
      Audio.MusicLastPick = files.at(p - 1);
      if (PlayMusicFile(Audio.MusicLastPick, true)) break;
    }
    Audio.MusicMuted = false;
    TheShellView().CheckMuteButtons();
  });
}
