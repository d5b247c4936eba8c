// The one gate of every sound: effects and remarks wait for the sound before
// them, so that two never overlap; the silence probe that tells when an
// effect has played out; and the bell.

#include <QtEndian>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "platform/core/event_pump.h"
#include "platform/desktop/wave_out.h"
#include "rules/engine/busy_flags.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/scoring_state.h"
#include "table/audio/audio_state.h"
#include "table/audio/engine_starts.h"

namespace {

bool QuietAutoPlay() { return Scoring.AutoPlayActive && Scoring.AutoPlayQuietly; }

void PlayEffect(const QString& file) {
  TrapVoid(Loc("Soundproc:PlayEffect", file), [&] {
    if (!App.WaveDevicePresent) return;
    if (QuietAutoPlay()) return;
    const std::uint32_t flags =
        platform::SND_FILENAME | platform::SND_NODEFAULT | (Audio.EffectWait ? 0 : platform::SND_ASYNC);
    // A missing or unreadable file, or "[none]", plays nothing and no default sound.
    platform::PlaySound(file.toUtf8(), flags);
    GoDoEvents();
  });
}

// The beep (the bell's sound too) is a sound of the gate: it is heard whole,
// and the next sound waits until it has played.
void BeepAtTheGate() {
  Audio.CurrentSoundKind = kSoundEffect;
  Audio.SoundStarted = kBeepSound;
  platform::PlaySound(kBeepSound.toUtf8(), platform::SND_ALIAS | platform::SND_ASYNC);
}

void AppendLe(QByteArray& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.append(char((value >> (8 * i)) & 0xFF));
}

}  // namespace

void PlaySoundEffect(const QString& file, bool bell, bool wait) {
  TrapVoid(Loc("Soundproc:PlaySoundEffect", file, bell, wait), [&] {
    if (App.SleepStart || Audio.EffectsMuted || SoundIsOff() || !Options.SoundEnabled || !App.WaveDevicePresent ||
        QuietAutoPlay())
      return;
    Audio.EffectBell = bell;
    Audio.EffectWait = wait;
    SoundPlay(kSoundEffect, 0, file);
  });
}

void SoundPlay(int kind, int voice, const QString& text) {
  const bool heldMustWait = Game.MustWait;
  NoteStepUnderWay(true);
  bool started = true;
  try {
    WaitForQuiet();
    Audio.SoundStarted = text;
    switch (kind) {
      case kSoundEffect:
        Audio.CurrentSoundKind = kSoundEffect;
        PlayEffect(text);
        break;
      case kSoundWinSpeech:
        started = StartWinSpeech(voice, text);
        break;
      case kSoundSapi4:
        started = StartSapi4(voice, text);
        break;
      case kSoundSapi5:
        started = StartSapi5(voice, text);
        break;
      default:
        break;
    }
  } catch (...) {
    started = false;
  }
  if (!started) {
    // The remark is simply not heard.
    if (kind == kSoundWinSpeech) Audio.WinSpeechSpeaking = false;
    if (kind == kSoundSapi4) Audio.SAPI4Speaking = false;
    if (kind == kSoundSapi5) Audio.SAPI5Speaking = false;
    Audio.CurrentSoundKind = kSoundNone;
  }
  NoteStepUnderWay(heldMustWait);
}

void WaitForQuiet() {
  TrapVoid(Loc("Soundproc:WaitForQuiet"), [] {
    // An engine that never tells the end of its speech holds the game no
    // longer than the limit. The end of a sound comes as an event, so between
    // two looks the wait sleeps until one arrives; an engine whose end comes
    // without one is looked at again after a short while.
    // With nothing sounding there is nothing to wait for, and no event is
    // handled out of its turn.
    if (Audio.CurrentSoundKind == kSoundNone) return;
    constexpr int kLookAgainMs = 20;
    const std::uint32_t start = platform::TickCount();
    for (;;) {
      GoDoEvents();
      if (Audio.CurrentSoundKind == kSoundSapi4 && Audio.SAPI4Speaking && !IsMS4Speaking()) Audio.SAPI4Speaking = false;
      if (!SoundInProgress() || App.ShutdownComplete || platform::TickCount() - start >= std::uint32_t(kQuietLimitMs))
        break;
      platform::WaitForEventsOrTicks(kLookAgainMs);
    }
    Audio.CurrentSoundKind = kSoundNone;
  });
}

bool SoundInProgress() {
  switch (Audio.CurrentSoundKind) {
    case kSoundEffect:
      return !SilenceExists();
    case kSoundWinSpeech:
      return Audio.WinSpeechSpeaking;
    case kSoundSapi4:
      return Audio.SAPI4Speaking;
    case kSoundSapi5:
      return Audio.SAPI5Speaking;
    default:
      return false;
  }
}

bool SilenceExists() {
  if (Audio.ProbeState == 2 || !App.WaveDevicePresent) return true;
  try {
    if (Audio.ProbeState == 0) {
      Audio.ProbeImage = PrepareSilence();
      if (Audio.ProbeImage.size() != 60) throw std::runtime_error("no silence image");
      Audio.ProbeState = 1;
    }
    // Fails at once while another sound of the game plays; otherwise plays
    // four silent samples.
    return platform::PlaySound(Audio.ProbeImage, platform::SND_MEMORY | platform::SND_NODEFAULT | platform::SND_NOSTOP);
  } catch (...) {
    Audio.ProbeState = 2;
    return true;
  }
}

QByteArray PrepareSilence() {
  return Trap<QByteArray>(Loc("Soundproc:PrepareSilence"), QByteArray(), [] {
    QByteArray image;
    image.append("RIFF");
    AppendLe(image, 52, 4);
    image.append("WAVE");
    image.append("fmt ");
    AppendLe(image, 16, 4);
    AppendLe(image, 1, 2);
    AppendLe(image, 1, 2);
    AppendLe(image, 11025, 4);
    AppendLe(image, 11025, 4);
    AppendLe(image, 1, 2);
    AppendLe(image, 8, 2);
    image.append("fact");
    AppendLe(image, 4, 4);
    AppendLe(image, 4, 4);
    image.append("data");
    AppendLe(image, 4, 4);
    image.append("\x81\x80\x80\x81", 4);
    return image;
  });
}

void SoundBeep() {
  TrapVoid(Loc("Soundproc:SoundBeep"), [] {
    if (App.SleepStart || SoundIsOff() || !App.WaveDevicePresent || QuietAutoPlay()) return;
    const bool heldMustWait = Game.MustWait;
    NoteStepUnderWay(true);
    WaitForQuiet();
    BeepAtTheGate();
    NoteStepUnderWay(heldMustWait);
  });
}

void SoundBell() {
  TrapVoid(Loc("General:SoundBell"), [] {
    // With a speech engine the game says why instead of ringing.
    if (Options.SpeechModeType != 0 || Options.NoBell) return;
    WaitForSilence();
    ++Audio.BellsRung;
    if (!App.WaveDevicePresent) {
      platform::CurrentWaveSink().Beep();
      return;
    }
    BeepAtTheGate();
  });
}
