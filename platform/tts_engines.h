#pragma once
// The three speech engines the game knows, each with the operations its
// callers use, all speaking through eSpeak NG into the wave output:
// - WinSpeech, a small library with a dictionary file and a voice file,
//   set up by pitch, tempo and volume numbers 0..255 and telling the end of
//   each utterance by a notice;
// - the DirectSS control, whose voice modes carry their own ranges and whose
//   text takes inline tags (\vol=..\ \pit=..\ \spd=..\ \emp\);
// - the SpVoice object, with voice tokens, a rate, a volume, XML text
//   (<pitch absmiddle=".."> and <emph>) and start and end events.
// Start and end always arrive on the UI thread as events, also for a text
// that could not be rendered, so that no wait hangs on them.

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

namespace platform {

namespace winspeech {
// The number the library expects from OpenSpeech.
inline constexpr int kOpenNumber = 0x5753;
// 0 when the dictionary file was read; anything else is a failure.
int LoadDictionary(const QString& path);
// A speech handle from -32768 to 32767, or a failure code outside that range.
int OpenSpeech(int number, const QString& voicePath);
// The library's own volume (0..255).
int GetVolume();
void SetPitch(int pitch);
void SetTempo(int tempo);
void SetVolume(int volume);
// The notice given once the speech handed over next has been spoken; an
// empty function cancels it.
void SetCBMsgParam(std::function<void()> notice);
// Speaks the text; an empty text cuts speech in progress short. 0 when the
// speech was started, -1 when the voice could not speak it.
int Speak(int handle, const QString& text);
// Drops speech in progress and closes the voice.
void PurgeAll();
}  // namespace winspeech

// The DirectSS control. Modes count from 1.
class DirectSS : public QObject {
  Q_OBJECT
 public:
  static DirectSS& Instance();
  int CountEngines() const;
  QString ModeName(int mode) const;
  QString EngineName(int mode) const;
  int CurrentMode() const { return mode_; }
  void SetCurrentMode(int mode);
  int Pitch() const;
  int MaxPitch() const;
  int MinPitch() const;
  int Speed() const;
  int MaxSpeed() const;
  int MinSpeed() const;
  int Volume() const;
  int MaxVolume() const;
  int MinVolume() const;
  // False when the mode's voice could not speak the text.
  bool Speak(const QString& tagged);
  void StopSpeaking();
  bool Speaking() const { return speaking_; }

 signals:
  void AudioStart(int high, int low);
  void AudioStop(int high, int low);

 private:
  int mode_ = 1;
  bool speaking_ = false;
  int serial_ = 0;
};

// A voice token of SpVoice.
struct VoiceToken {
  QString Description;
  QString Voice;  // the eSpeak voice and variant
};

class SpVoice : public QObject {
  Q_OBJECT
 public:
  static constexpr int SVSFlagsAsync = 1, SVSFPurgeBeforeSpeak = 2, SVSFIsXML = 8;
  explicit SpVoice(QObject* parent = nullptr) : QObject(parent) {}
  // Every installed voice, in the order of their numbers.
  static std::vector<VoiceToken> GetVoices();
  void SetVoice(const VoiceToken& token) { voice_ = token; }
  const VoiceToken& Voice() const { return voice_; }
  int Rate = 0;      // -10..10
  int Volume = 100;  // 0..100
  // False when the voice could not speak the text (an empty text, which
  // only purges, always succeeds).
  bool Speak(const QString& text, int flags);

 signals:
  void StartStream(int stream, int position);
  void EndStream(int stream, int position);

 private:
  VoiceToken voice_{"", "en-us"};
  bool speaking_ = false;
  int serial_ = 0;
};

// The SSML that eSpeak is given for a DirectSS tagged text and for an SpVoice
// XML text (pitch comes back separately, 0..100, or -1 when none was set).
// Text outside the markup is escaped; an XML text that does not parse is
// spoken as its plain words.
QString DirectSSToSsml(const QString& tagged, int* volume, int* pitch, int* speed);
QString SapiXmlToSsml(const QString& xml, int* pitch);

}  // namespace platform
