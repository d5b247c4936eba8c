// Finding the speech engines at start-up, listing their voices, and opening
// and closing the WinSpeech library.

#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <numeric>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "platform/desktop/espeak_synth.h"
#include "platform/desktop/tts_engines.h"
#include "table/audio/audio_state.h"
#include "table/audio/speech_voices.h"

namespace {

// The voice lists hold at most this many voices.
constexpr int kMaxVoices = 100;

// The two SAPI 5 voices, owned here; each is null until MakeSapi5Voices has run.
std::array<std::unique_ptr<platform::SpVoice>, 2>& Voices() {
  static std::array<std::unique_ptr<platform::SpVoice>, 2> voices;
  return voices;
}

QString SpeechFile(const char* name) { return App.InstallFolder + "/Speech/" + name; }

// Both voices set the same flag, which SoundInProgress reads, so WaitForQuiet goes on once the end
// of the stream has been signalled.
void ConnectStreams(platform::SpVoice* voice) {
  QObject::connect(voice, &platform::SpVoice::StartStream, [] { Audio.SAPI5Speaking = true; });
  QObject::connect(voice, &platform::SpVoice::EndStream, [] { Audio.SAPI5Speaking = false; });
}

}  // namespace

// Null for any number but 0 and 1, and for a voice not made yet. The voice stays owned by the
// array, so the caller must not delete it.
platform::SpVoice* Sapi5Voice(int voice) { return voice == 0 || voice == 1 ? Voices()[voice].get() : nullptr; }

void MakeSapi5Voices() {
  for (auto& v : Voices()) {
    // A voice already made is kept, so a second check neither connects its signals twice nor
    // invalidates a pointer handed out before.
    if (v) continue;
    v = std::make_unique<platform::SpVoice>();
    ConnectStreams(v.get());
  }
}

// The order of the checks is the ranking, as each engine found replaces the one before: with
// WinSpeech and SAPI 4 present but not SAPI 5, the best is SAPI 4. Entry 0 tells whether there is
// any engine at all.
void CheckEngines() {
  TrapVoid(Loc("Soundproc:CheckEngines"), [] {
    Audio.BestSpeechEngine = kEngineNone;
    Audio.SpeechEngineAvailable[0] = false;
    Audio.SpeechEngineAvailable[kEngineWinSpeech] = CheckWSInstalled();
    if (Audio.SpeechEngineAvailable[kEngineWinSpeech]) Audio.BestSpeechEngine = kEngineWinSpeech;
    Audio.SpeechEngineAvailable[kEngineSapi4] = CheckMS4Installed();
    if (Audio.SpeechEngineAvailable[kEngineSapi4]) Audio.BestSpeechEngine = kEngineSapi4;
    Audio.SpeechEngineAvailable[kEngineSapi5] = CheckMS5Installed();
    if (Audio.SpeechEngineAvailable[kEngineSapi5]) Audio.BestSpeechEngine = kEngineSapi5;
    if (Audio.BestSpeechEngine > 0) Audio.SpeechEngineAvailable[0] = true;
  });
}

// Tests the library by really opening it, and leaves it open on success.
bool CheckWSInstalled() {
  bool installed = false;
  try {
    if (!App.WaveDevicePresent || !platform::EspeakInstalled()) return false;
    if (!QFileInfo(SpeechFile("general.wsd")).isFile() || !QFileInfo(SpeechFile("usenm11a.wsf")).isFile()) return false;
    CheckWSEngineOpen();
    // The open call returns nothing; its outcome is this flag, which is also set if the library
    // was open before.
    if (Audio.WinSpeechOpen) {
      installed = true;
      Audio.WinSpeechVolume = std::int16_t(platform::winspeech::GetVolume());
    }
  } catch (...) {
  }
  return installed;
}

// The dictionary must load before the voice is opened. If either step fails, everything loaded is
// purged, so a later call starts afresh.
void CheckWSEngineOpen() {
  namespace ws = platform::winspeech;
  if (Audio.WinSpeechOpen) return;
  try {
    if (ws::LoadDictionary(SpeechFile("general.wsd")) == 0) {
      const int result = ws::OpenSpeech(ws::kOpenNumber, SpeechFile("usenm11a.wsf"));
      // Only a result that fits a signed 16-bit number is a handle: 32767 opens, 32768 does not.
      if (result >= -32768 && result <= 32767) {
        Audio.WinSpeechHandle = result;
        Audio.WinSpeechOpen = true;
      } else {
        // A result such as 40000 leaves the old handle standing, so WinSpeechOpen, not the handle,
        // tells whether the library is usable.
        if (result >= 65536 || result <= -65536) Audio.WinSpeechHandle = -1;
        Audio.WinSpeechOpen = false;
      }
    } else {
      Audio.WinSpeechOpen = false;
    }
    if (!Audio.WinSpeechOpen) ws::PurgeAll();
  } catch (...) {
    Audio.WinSpeechOpen = false;
    // The purge can throw as well, and nothing may leave this function.
    try {
      ws::PurgeAll();
    } catch (...) {
    }
  }
}

void CheckWSEngineClosed() {
  try {
    if (!Audio.WinSpeechOpen) return;
    // Speech in progress is heard to its end.
    WaitForQuiet();
    // Cleared first, so the library counts as closed even if the purge throws.
    Audio.WinSpeechOpen = false;
    platform::winspeech::PurgeAll();
  } catch (...) {
  }
}

// Entry 0 of both lists is a placeholder, so voices are numbered from 1. Resetting the lists first
// keeps a repeated check from adding the voices twice.
bool CheckMS4Installed() {
  Audio.MS4VoiceNames.assign(1, QString());
  Audio.MS4VoiceModes.assign(1, 0);
  try {
    if (!App.WaveDevicePresent || !platform::EspeakInstalled()) return false;
    const platform::DirectSS& control = platform::DirectSS::Instance();
    const int modes = control.CountEngines();
    for (int a = 1; a <= modes; ++a) {
      if (control.EngineName(a) != "Microsoft Speech Synthesis Engine") continue;
      // A voice beyond the hundredth fails the whole check instead of cutting the list short.
      if (Audio.MS4VoiceCount() >= kMaxVoices) throw std::runtime_error("too many voices");
      // Engines are counted from 1 but modes are stored from 0: engine 3 is kept as 2.
      Audio.MS4VoiceModes.push_back(std::int16_t(a - 1));
      Audio.MS4VoiceNames.push_back(control.ModeName(a));
    }
    return Audio.MS4VoiceCount() >= 1;
  } catch (...) {
    return false;
  }
}

bool CheckMS5Installed() {
  Audio.MS5VoiceNames.assign(1, QString());
  Audio.MS5VoiceNumbers.assign(1, 0);
  try {
    if (!platform::EspeakInstalled()) return false;
    if (App.WaveDevicePresent) {
      MakeSapi5Voices();
      int index = 0;
      for (const platform::VoiceToken& token : platform::SpVoice::GetVoices()) {
        if (token.Description != "Sample TTS Voice") {
          if (Audio.MS5VoiceCount() >= kMaxVoices) throw std::runtime_error("too many voices");
          Audio.MS5VoiceNumbers.push_back(std::int16_t(index));
          Audio.MS5VoiceNames.push_back(token.Description);
        }
        // Counts skipped voices too, because the stored number is the position in the full list
        // from GetVoices.
        ++index;
      }
    }
    // Also the way out without a wave device, when no voice was looked for.
    if (Audio.MS5VoiceCount() == 0) return false;
    // Sorted by the character codes of the names; voices of the same name
    // keep their order.
    std::vector<int> order(size_t(Audio.MS5VoiceCount()));
    // Positions are sorted instead of names, so that each name keeps its number; starting at 1
    // leaves the placeholder out. Names B, A with numbers 0, 1 give the order 2, 1 and end as A, B
    // with 1, 0.
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(),
                     [](int a, int b) { return Audio.MS5VoiceNames[size_t(a)] < Audio.MS5VoiceNames[size_t(b)]; });
    std::vector<QString> names{QString()};
    std::vector<std::int16_t> numbers{0};
    for (int k : order) {
      names.push_back(Audio.MS5VoiceNames[size_t(k)]);
      numbers.push_back(Audio.MS5VoiceNumbers[size_t(k)]);
    }
    Audio.MS5VoiceNames = std::move(names);
    Audio.MS5VoiceNumbers = std::move(numbers);
    return true;
  } catch (...) {
    // Drops whatever was gathered before the failure, so no partial list remains.
    Audio.MS5VoiceNames.assign(1, QString());
    Audio.MS5VoiceNumbers.assign(1, 0);
    return false;
  }
}
