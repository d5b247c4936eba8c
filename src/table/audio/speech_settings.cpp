// The speech settings record of the player: the settings in force, the work
// copy in which defaults are built, each engine's defaults and ranges, and
// the player's speech values in the registry.

#include <cmath>

#include "foundation/app/errors.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "foundation/settings/settings_state.h"
#include "platform/core/registry_store.h"
#include "platform/desktop/tts_engines.h"
#include "records/records_state.h"
#include "table/audio/audio_state.h"

namespace {

constexpr int kSkip = -9999;

// The ranges and defaults of one voice on one engine, into a record.
void FillRanges(SpeechSettings& s, int engine, int v) {
  // Slot v alone is written. An engine with no case here leaves the record as it was.
  switch (engine) {
    case kEngineWinSpeech:
      s.SpeedMin[v] = 0;
      s.SpeedMax[v] = 255;
      // SetWSDefNames gives both voices the same name and number, so speed and pitch tell them
      // apart: 255 and 55 for the host, 215 and 204 for the opponent.
      s.SpeedDefault[v] = v == 0 ? 255 : 215;
      s.PitchMin[v] = 0;
      s.PitchMax[v] = 255;
      s.PitchDefault[v] = v == 0 ? 55 : 204;
      s.VolMin[v] = 0;
      s.VolMax[v] = 255;
      s.VolDefault[v] = Audio.WinSpeechVolume;
      break;
    case kEngineSapi4: {
      // The control's own values for the voice's mode; the control keeps the mode.
      platform::DirectSS& control = platform::DirectSS::Instance();
      const int number = s.VoiceNum[v];
      // A number outside the list sets no mode, and the figures below then come from whatever mode
      // the control was left in.
      if (number >= 0 && number < int(Audio.MS4VoiceModes.size()))
        control.SetCurrentMode(Audio.MS4VoiceModes[size_t(number)] + 1);
      s.PitchMin[v] = control.MinPitch();
      s.PitchDefault[v] = control.Pitch();
      s.PitchMax[v] = control.MaxPitch();
      s.SpeedMin[v] = control.MinSpeed();
      // The control's speed is raised by a fifth and rounded to a whole number: 150 gives 180, and
      // 157 gives 188.4, stored as 188.
      s.SpeedDefault[v] = std::int32_t(std::nearbyint(control.Speed() * 1.2));
      s.SpeedMax[v] = control.MaxSpeed();
      s.VolMin[v] = control.MinVolume() / 10;
      s.VolDefault[v] = control.Volume() / 10;
      s.VolMax[v] = control.MaxVolume() / 10;
      break;
    }
    case kEngineSapi5:
      s.SpeedMin[v] = -10;
      s.SpeedDefault[v] = 2;
      s.SpeedMax[v] = 10;
      s.PitchMin[v] = -10;
      s.PitchDefault[v] = 0;
      s.PitchMax[v] = 10;
      s.VolMin[v] = 0;
      s.VolDefault[v] = 100;
      s.VolMax[v] = 100;
      break;
    default:
      break;
  }
}

// The player's name is the section, read afresh on each call, so the values are kept per player.
QString Section() { return Records.PlayerName; }

}  // namespace

// Builds a new record from Options and works out the ranges and defaults again, as
// SetSpeechCurrent stores none. The third slot has no counterpart in Options and gets zeros and an
// empty name.
SpeechSettings SpeechCurrent() {
  const OptionSet& o = Options;
  SpeechSettings s;
  s.SpeechEngine = o.SpeechEngine;
  s.SpeechModeType = o.SpeechModeType;
  s.VoiceNum = {o.SpeechHostNum, o.SpeechOppNum, 0};
  s.VoiceName = {o.SpeechHostName, o.SpeechOppName, QString()};
  s.Speed = {o.SpeechHostSpeed, o.SpeechOppSpeed, 0};
  s.Pitch = {o.SpeechHostPitch, o.SpeechOppPitch, 0};
  s.Vol = {o.SpeechHostVol, o.SpeechOppVol, 0};
  // This has to follow the voice numbers, which FillRanges reads for SAPI 4. There it also changes
  // the control's mode, with the opponent's voice coming last.
  for (int v = 0; v < 2; ++v) FillRanges(s, s.SpeechEngine, v);
  return s;
}

void SetSpeechCurrent(const SpeechSettings& s) {
  OptionSet& o = Options;
  o.SpeechEngine = s.SpeechEngine;
  o.SpeechModeType = s.SpeechModeType;
  o.SpeechHostNum = s.VoiceNum[0];
  o.SpeechOppNum = s.VoiceNum[1];
  o.SpeechHostName = s.VoiceName[0];
  o.SpeechOppName = s.VoiceName[1];
  // Speed and pitch are narrowed to 16 bits while volume is not, so these four values must lie
  // within -32768 to 32767.
  o.SpeechHostSpeed = std::int16_t(s.Speed[0]);
  o.SpeechOppSpeed = std::int16_t(s.Speed[1]);
  o.SpeechHostPitch = std::int16_t(s.Pitch[0]);
  o.SpeechOppPitch = std::int16_t(s.Pitch[1]);
  o.SpeechHostVol = s.Vol[0];
  o.SpeechOppVol = s.Vol[1];
}

// Builds the settings in the scratch record and puts them in force together at the end. The steps
// depend on each other: the engine decides the voices, the voices decide the defaults, and the
// defaults stand in for stored values that are absent.
void ReadSpeechRegistry() {
  TrapVoid(Loc("Soundproc:ReadSpeechRegistry"), [] {
    SpeechSettings& s = Audio.SpeechScratch;
    const QString section = Section();
    s.SpeechEngine = IniReadInteger(section, "SpeechEngine", -1);
    s.SpeechModeType = IniReadInteger(section, "SpeechModeType", 2);
    const bool legacy = Settings.LegacySettings;
    if (!Audio.SpeechEngineAvailable[0]) {
      s.SpeechEngine = kEngineNone;
      s.SpeechModeType = 0;
    } else {
      // An engine that is not installed, or a code that names none, gives the best engine.
      const int code = s.SpeechEngine;
      // Code 0 needs no lookup, since entry 0 was found true above. The range tests come first so
      // that a stray code such as -5 is not used as an index.
      if (code < -1 || code > kEngineSapi5 || (code >= 1 && !Audio.SpeechEngineAvailable[size_t(code)]))
        s.SpeechEngine = -1;
      if (s.SpeechEngine == -1) {
        s.SpeechEngine = Audio.BestSpeechEngine;
        s.SpeechModeType = 2;
        // Marking the host as not set makes the code below give both voices their defaults. Names
        // and numbers stored for another engine are not read at all.
        s.VoiceNum[0] = kVoiceNotSet;
      } else {
        s.VoiceNum[0] = IniReadInteger(section, "SpeechHostNum", kVoiceNotSet);
        s.VoiceName[0] = IniReadString(section, "SpeechHostName", "");
        s.VoiceNum[1] = IniReadInteger(section, "SpeechOppNum", kVoiceNotSet);
        s.VoiceName[1] = IniReadString(section, "SpeechOppName", "");
        // The voice lists count from 1. A name with no match keeps its stored number, and if two
        // voices share a name the later one wins.
        if (s.SpeechEngine == kEngineSapi5) {
          // The numbers follow the names: the voices may be listed in another order now.
          for (int k = 1; k <= Audio.MS5VoiceCount(); ++k)
            for (int v = 0; v < 2; ++v)
              if (s.VoiceName[v] == Audio.MS5VoiceNames[size_t(k)]) s.VoiceNum[v] = Audio.MS5VoiceNumbers[size_t(k)];
        }
      }
      // A missing host voice resets both voices, even if the opponent's was stored.
      if (s.VoiceNum[0] == kVoiceNotSet) {
        SetSpchNameDefaults();
      } else if (s.VoiceNum[1] == kVoiceNotSet) {
        // An opponent without a voice would never be heard: it takes its default voice.
        const QString hostName = s.VoiceName[0];
        // SetSpchNameDefaults writes both voices, so the host's name and number are set aside and
        // put back after it.
        const std::int16_t hostNum = s.VoiceNum[0];
        SetSpchNameDefaults();
        s.VoiceName[0] = hostName;
        s.VoiceNum[0] = hostNum;
      }
      // This comes after the voices are settled, since the SAPI 4 ranges depend on the voice
      // number, and before the reads below, which fall back on these defaults.
      SetSpchPSVDefaults();
      s.Speed[0] = IniReadInteger(section, "SpeechHostSpeed", s.SpeedDefault[0]);
      s.Pitch[0] = IniReadInteger(section, "SpeechHostPitch", s.PitchDefault[0]);
      s.Vol[0] = IniReadLong(section, "SpeechHostVol", s.VolDefault[0]);
      s.Speed[1] = IniReadInteger(section, "SpeechOppSpeed", s.SpeedDefault[1]);
      s.Pitch[1] = IniReadInteger(section, "SpeechOppPitch", s.PitchDefault[1]);
      s.Vol[1] = IniReadLong(section, "SpeechOppVol", s.VolDefault[1]);
      Audio.DefaultSpeechSpeed = s.SpeedDefault[0];
      Audio.DefaultSpeechPitch = s.PitchDefault[0];
      Audio.DefaultSpeechVolume = s.VolDefault[0];
    }
    SetSpeechCurrent(s);
    // This must follow SetSpeechCurrent, because WriteSpeechRegistry takes its values from Options
    // and not from the scratch record.
    if (legacy) WriteSpeechRegistry();
  });
}

// Saves what is in force. Changes still in the scratch record are not written until
// SetSpeechCurrent has taken them over.
void WriteSpeechRegistry() {
  TrapVoid(Loc("Soundproc:WriteSpeechRegistry"), [] {
    const SpeechSettings s = SpeechCurrent();
    const QString section = Section();
    // The speech values go to the settings file together.
    platform::RegistryStore::Batch together;
    IniWrite(section, "SpeechEngine", s.SpeechEngine, kSkip);
    IniWrite(section, "SpeechModeType", s.SpeechModeType, kSkip);
    IniWrite(section, "SpeechHostSpeed", s.Speed[0], kSkip);
    IniWrite(section, "SpeechHostPitch", s.Pitch[0], kSkip);
    IniWrite(section, "SpeechHostVol", s.Vol[0], kSkip);
    IniWrite(section, "SpeechOppSpeed", s.Speed[1], kSkip);
    IniWrite(section, "SpeechOppPitch", s.Pitch[1], kSkip);
    IniWrite(section, "SpeechOppVol", s.Vol[1], kSkip);
    IniWriteString(section, "SpeechHostName", s.VoiceName[0], "");
    IniWriteString(section, "SpeechOppName", s.VoiceName[1], "");
    IniWrite(section, "SpeechHostNum", s.VoiceNum[0], kSkip);
    IniWrite(section, "SpeechOppNum", s.VoiceNum[1], kSkip);
  });
}

// Replaces the names and numbers of both voices by the engine set in the scratch record, so the
// engine has to be chosen first.
void SetSpchNameDefaults() {
  TrapVoid(Loc("Soundproc:SetSpchNameDefaults"), [] {
    switch (Audio.SpeechScratch.SpeechEngine) {
      case kEngineWinSpeech:
        SetWSDefNames();
        break;
      case kEngineSapi4:
        SetMS4DefNames();
        break;
      case kEngineSapi5:
        SetMS5DefNames();
        break;
      default:
        break;
    }
  });
}

// Fills ranges and defaults for both voices. The speed, pitch and volume themselves stay as they
// are until ResetPSV or ReadSpeechRegistry sets them.
void SetSpchPSVDefaults() {
  TrapVoid(Loc("Soundproc:SetSpchPSVDefaults"), [] {
    for (int v = 0; v < 2; ++v) {
      switch (Audio.SpeechScratch.SpeechEngine) {
        case kEngineWinSpeech:
          CheckWSEngineOpen();
          SetWSDefPSV(v);
          break;
        case kEngineSapi4:
          SetMS4DefPSV(v);
          break;
        case kEngineSapi5:
          SetMS5DefPSV(v);
          break;
        default:
          break;
      }
    }
  });
}

void SetWSDefNames() {
  TrapVoid(Loc("Soundproc:SetWSDefNames"), [] {
    for (int v = 0; v < 2; ++v) {
      Audio.SpeechScratch.VoiceName[v] = "Standard Voice";
      Audio.SpeechScratch.VoiceNum[v] = 0;
    }
  });
}

void SetMS4DefNames() {
  TrapVoid(Loc("Soundproc:SetMS4DefNames"), [] {
    SpeechSettings& s = Audio.SpeechScratch;
    // The lists count from 1. With one voice the host and the opponent share it; with five the
    // host has 2 and the opponent 1.
    const int count = Audio.MS4VoiceCount();
    // The opponent takes the first voice and the host the second.
    const int host = count >= 2 ? 2 : 1;
    s.VoiceName[1] = Audio.MS4VoiceNames.at(1);
    s.VoiceNum[1] = 1;
    s.VoiceName[0] = Audio.MS4VoiceNames.at(size_t(host));
    s.VoiceNum[0] = std::int16_t(host);
  });
}

void SetMS5DefNames() {
  TrapVoid(Loc("Soundproc:SetMS5DefNames"), [] {
    SpeechSettings& s = Audio.SpeechScratch;
    // Here the host has the first voice, the other way round from SAPI 4. With a single voice both
    // use entry 1.
    const int opponent = Audio.MS5VoiceCount() >= 2 ? 2 : 1;
    s.VoiceName[0] = Audio.MS5VoiceNames.at(1);
    s.VoiceNum[0] = Audio.MS5VoiceNumbers.at(1);
    s.VoiceName[1] = Audio.MS5VoiceNames.at(size_t(opponent));
    s.VoiceNum[1] = Audio.MS5VoiceNumbers.at(size_t(opponent));
  });
}

void SetWSDefPSV(int voice) {
  TrapVoid(Loc("Soundproc:SetWSDefPSV", voice), [&] { FillRanges(Audio.SpeechScratch, kEngineWinSpeech, voice); });
}

void SetMS4DefPSV(int voice) {
  TrapVoid(Loc("Soundproc:SetMS4DefPSV", voice), [&] { FillRanges(Audio.SpeechScratch, kEngineSapi4, voice); });
}

void SetMS5DefPSV(int voice) {
  TrapVoid(Loc("Soundproc:SetMS5DefPSV", voice), [&] { FillRanges(Audio.SpeechScratch, kEngineSapi5, voice); });
}

// Copies one voice's defaults over its values in the scratch record. The defaults must have been
// filled before, and nothing changes in Options until SetSpeechCurrent is called.
void ResetPSV(int voice) {
  TrapVoid(Loc("Soundproc:ResetPSV", voice), [&] {
    SpeechSettings& s = Audio.SpeechScratch;
    s.Speed.at(size_t(voice)) = s.SpeedDefault.at(size_t(voice));
    s.Pitch.at(size_t(voice)) = s.PitchDefault.at(size_t(voice));
    s.Vol.at(size_t(voice)) = s.VolDefault.at(size_t(voice));
  });
}
