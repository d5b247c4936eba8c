// Speech output: the one entry for remarks (SpeakOut), the three engines'
// speaking calls, their start steps inside the sound gate, the end notices
// that clear the speaking flags, and cutting speech short.

#include <QCoreApplication>
#include <QObject>
#include <QTimer>
#include <memory>

#include "app/app_state.h"
#include "app/errors.h"
#include "app/message_box.h"
#include "audio/audio_state.h"
#include "audio/engine_starts.h"
#include "audio/speech_voices.h"
#include "platform/tts_engines.h"
#include "scoring/commentary_track.h"
#include "scoring/scoring_state.h"
#include "settings/option_set.h"

namespace {

SpeechObserver& Observer() {
  static SpeechObserver observer;
  return observer;
}

bool QuietAutoPlay() { return Scoring.AutoPlayActive && Scoring.AutoPlayQuietly; }

bool IsVoice(int voice) { return voice == 0 || voice == 1; }

// A voice that cannot speak would leave the player's remarks unheard
// without a word: he is told once a run for each voice, after the gate has
// moved on, so that he can choose another.
bool VoiceFailed(int voice) {
  const QString name = SpeechCurrent().VoiceName[std::size_t(voice)];
  const QString key = QString::number(Options.SpeechEngine) + ":" + name;
  if (Audio.VoicesFailed.contains(key)) return false;
  Audio.VoicesFailed.append(key);
  const QString text = QString(
                           "The %1 voice \"%2\" cannot speak on this system.\r\n\r\n"
                           "Choose another voice on the Speech page of the preferences.")
                           .arg(voice == 0 ? "host" : "opponent", name);
  QTimer::singleShot(0, qApp, [text] { ShowMessage(text, 1, "OK", "", "", "", 1, "Speech"); });
  return false;
}

// The end notice of WinSpeech.
void VScroll1_Change() {
  TrapVoid(Loc("Duravozo:VScroll1_Change"), [] {
    Audio.WinSpeechSpeaking = false;
    // The engine's volume applies to its own speech only, so the system's
    // wave volume is never changed and never needs putting back.
    platform::winspeech::SetCBMsgParam({});
  });
}

// The DirectSS control's start and stop events keep the speaking flag.
void ConnectDirectSS() {
  static const bool connected = [] {
    platform::DirectSS& control = platform::DirectSS::Instance();
    QObject::connect(&control, &platform::DirectSS::AudioStart, [] { Audio.SAPI4Speaking = true; });
    QObject::connect(&control, &platform::DirectSS::AudioStop, [] { Audio.SAPI4Speaking = false; });
    return true;
  }();
  (void)connected;
}

}  // namespace

void SetSpeechObserver(SpeechObserver observer) { Observer() = std::move(observer); }

QString SpeechEscaped(const QString& text) {
  QString safe = text;
  // Control characters mean nothing to any engine.
  for (QChar& c : safe)
    if (c.category() == QChar::Other_Control) c = ' ';
  switch (Options.SpeechEngine) {
    case kEngineSapi5:
      return safe.toHtmlEscaped();
    case kEngineSapi4:
      // A backslash would open a tag of the control.
      return safe.replace('\\', ' ');
    default:
      return safe;
  }
}

void SpeakOut(int voice, const QString& text) {
  TrapVoid(Loc("Soundproc:SpeakOut", voice, text), [&] {
    if (!text.isEmpty() && !QuietAutoPlay() && Observer()) Observer()(voice, text);
    if (App.SleepStart || Audio.SpeechMuted || SoundIsOff() || !App.WaveDevicePresent || text.startsWith("<none>"))
      return;
    if (Options.SpeechModeType >= 1 && !QuietAutoPlay() && !text.isEmpty()) {
      if (Scoring.TutorialUnderbar > 0 && Scoring.TutorialMode) DescribeScenarioTrack(kTrackKeep);
      switch (Options.SpeechEngine) {
        case kEngineWinSpeech:
          WSSpeak(voice, text);
          break;
        case kEngineSapi4:
          MS4Speak(voice, text);
          break;
        case kEngineSapi5:
          MS5Speak(voice, text);
          break;
        default:
          break;
      }
    }
    App.MessageSpeakText.clear();
  });
}

void WSSpeak(int voice, const QString& text) {
  TrapVoid(Loc("Soundproc:WSSpeak", voice, text), [&] {
    if (!Audio.WinSpeechOpen) CheckWSEngineOpen();
    if (Audio.SpeechEngineAvailable[kEngineWinSpeech]) SoundPlay(kSoundWinSpeech, voice, text);
  });
}

void MS4Speak(int voice, const QString& text) {
  TrapVoid(Loc("Soundproc:MS4Speak", voice, text), [&] { SoundPlay(kSoundSapi4, voice, text); });
}

void MS5Speak(int voice, const QString& text) {
  TrapVoid(Loc("Soundproc:MS5Speak", voice, text), [&] { SoundPlay(kSoundSapi5, voice, text); });
}

bool StartWinSpeech(int voice, const QString& text) {
  if (!IsVoice(voice)) return false;
  const SpeechSettings s = SpeechCurrent();
  namespace ws = platform::winspeech;
  ws::SetPitch(s.Pitch[voice]);
  ws::SetTempo(s.Speed[voice]);
  ws::SetVolume(s.Vol[voice]);
  ws::SetCBMsgParam(VScroll1_Change);
  Audio.CurrentSoundKind = kSoundWinSpeech;
  Audio.WinSpeechSpeaking = true;
  if (ws::Speak(Audio.WinSpeechHandle, text) != 0) return VoiceFailed(voice);
  return true;
}

bool StartSapi4(int voice, const QString& text) {
  if (!IsVoice(voice)) return false;
  const SpeechSettings s = SpeechCurrent();
  const int number = s.VoiceNum[voice];
  // A voice that was never set says nothing; one that is no longer listed is said to fail.
  if (number < 0) return false;
  if (number > 100 || number >= int(Audio.MS4VoiceModes.size())) return VoiceFailed(voice);
  ConnectDirectSS();
  platform::DirectSS& control = platform::DirectSS::Instance();
  const int mode = Audio.MS4VoiceModes[number] + 1;
  if (control.CurrentMode() != mode) control.SetCurrentMode(mode);
  Audio.CurrentSoundKind = kSoundSapi4;
  Audio.SAPI4Speaking = true;
  if (!control.Speak(
          QString("\\vol=%1\\\\pit=%2\\\\spd=%3\\").arg(s.Vol[voice] * 10).arg(s.Pitch[voice]).arg(s.Speed[voice]) +
          text))
    return VoiceFailed(voice);
  return true;
}

bool StartSapi5(int voice, const QString& text) {
  if (!IsVoice(voice)) return false;
  platform::SpVoice* t = Sapi5Voice(voice);
  if (!t) return false;
  const SpeechSettings s = SpeechCurrent();
  const std::vector<platform::VoiceToken> tokens = platform::SpVoice::GetVoices();
  const int number = s.VoiceNum[voice];
  if (number < 0) return false;
  if (number >= int(tokens.size())) return VoiceFailed(voice);
  t->SetVoice(tokens[size_t(number)]);
  t->Rate = s.Speed[voice];
  t->Volume = s.Vol[voice];
  Audio.CurrentSoundKind = kSoundSapi5;
  Audio.SAPI5Speaking = true;
  // The pitch element is closed, so that the remark is well-formed markup.
  if (!t->Speak(
          QString("<pitch absmiddle=\"%1\">").arg(s.Pitch[voice]) + text + "</pitch>",
          platform::SpVoice::SVSFlagsAsync | platform::SpVoice::SVSFPurgeBeforeSpeak | platform::SpVoice::SVSFIsXML))
    return VoiceFailed(voice);
  return true;
}

void ShutSpeechUp() {
  TrapVoid(Loc("Soundproc:ShutSpeechUp"), [] {
    if (!Options.SpeechInterrupt) return;
    switch (Options.SpeechEngine) {
      case kEngineWinSpeech:
        Audio.WinSpeechSpeaking = false;
        platform::winspeech::Speak(Audio.WinSpeechHandle, "");
        break;
      case kEngineSapi4:
        Audio.SAPI4Speaking = false;
        platform::DirectSS::Instance().StopSpeaking();
        break;
      case kEngineSapi5:
        Audio.SAPI5Speaking = false;
        for (int v = 0; v < 2; ++v)
          if (platform::SpVoice* t = Sapi5Voice(v))
            t->Speak("", platform::SpVoice::SVSFlagsAsync | platform::SpVoice::SVSFPurgeBeforeSpeak |
                             platform::SpVoice::SVSFIsXML);
        break;
      default:
        break;
    }
  });
}

bool IsMS4Speaking() {
  try {
    return platform::DirectSS::Instance().Speaking();
  } catch (...) {
    return false;
  }
}
