#include "platform/desktop/tts_engines.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTimer>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/desktop/espeak_synth.h"
#include "platform/desktop/wave_out.h"

namespace platform {

namespace {

constexpr qint64 kLargestSpeechFile = 1024 * 1024;

// Reads "key=value" lines of a small text file; '#' starts a comment.
std::optional<QMap<QString, QString>> ReadPairs(const QString& path) {
  QFile file(path);
  if (file.size() > kLargestSpeechFile || !file.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
  QMap<QString, QString> pairs;
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    const qsizetype eq = line.indexOf('=');
    if (eq > 0) pairs.insert(line.left(eq).trimmed().toLower(), line.mid(eq + 1).trimmed());
  }
  return pairs;
}

// Renders the text and plays it. Started and ended are called as events of
// the UI thread; ended always follows, also when nothing could be played.
// Active is true from the start until the end. False when the voice could
// not render the text (a sound device that refuses it is no fault of the voice).
bool Utter(const QString& ssml, const EspeakRequest& request, const QString& label, bool* active, int* serial,
           std::function<void()> started, std::function<void()> ended) {
  const int mine = ++*serial;
  *active = true;
  auto finish = [active, serial, mine, ended] {
    if (*serial != mine) return;
    *active = false;
    if (ended) ended();
  };
  EspeakRequest r = request;
  r.Ssml = true;
  // A text of blanks (the start-up's warm-up) sounds as nothing: it does not
  // open the engine, which is opened by the first words spoken.
  static const QRegularExpression markup("<[^>]*>");
  const bool blank = QString(ssml).remove(markup).trimmed().isEmpty();
  const std::optional<WaveData> wave = blank ? std::optional<WaveData>(WaveData{}) : EspeakRender(ssml, r);
  const bool playing = wave && PlayWave(*wave, label, [finish] {
                         // The sink's notice may come inside its own call: hand it on as an event.
                         QTimer::singleShot(0, qApp, finish);
                       });
  if (started) QTimer::singleShot(0, qApp, started);
  if (!playing) QTimer::singleShot(0, qApp, finish);
  return wave.has_value();
}

// Stops what this engine is saying, and nothing that another sound plays.
void Silence(bool* active, int* serial) {
  if (!*active) return;
  ++*serial;
  *active = false;
  StopWave();
}

QString PlainSsml(const QString& text) { return "<speak>" + XmlEscaped(text) + "</speak>"; }

// ---- WinSpeech ----
struct WinSpeechState {
  QMap<QString, QString> dictionary;
  QString voice = "en-us+m3";
  bool open = false;
  int pitch = 128, tempo = 200, volume = 200;
  std::function<void()> notice;
  bool active = false;
  int serial = 0;
};
WinSpeechState& WS() {
  static WinSpeechState s;
  return s;
}

// The modes of the DirectSS control: name, engine, eSpeak voice, and the
// mode's pitch (Hz) and speed (words a minute) ranges.
struct DirectSSMode {
  const char* name;
  const char* engine;
  const char* voice;
  int pitchMin, pitch, pitchMax;
  int speedMin, speed, speedMax;
};
constexpr const char* kSynthesisEngine = "Microsoft Speech Synthesis Engine";
constexpr DirectSSMode kModes[] = {
    {"English Male 1", kSynthesisEngine, "en-us+m1", 50, 100, 250, 60, 150, 250},
    {"English Female 1", kSynthesisEngine, "en-us+f1", 80, 170, 300, 60, 150, 250},
    {"English Male 2", kSynthesisEngine, "en+m3", 50, 110, 250, 60, 160, 250},
    {"English Female 2", kSynthesisEngine, "en+f2", 80, 180, 300, 60, 150, 170},
    {"Whisper", "Whisper Synthesis Engine", "en+whisper", 50, 100, 250, 60, 150, 250},
};
constexpr int kModeCount = int(std::size(kModes));
constexpr int kDirectSSVolumeMax = 1000;

struct DirectSSPlay {
  bool active = false;
  int serial = 0;
};
DirectSSPlay& DSS() {
  static DirectSSPlay s;
  return s;
}

// Hertz of a DirectSS pitch to eSpeak's 0..100.
int EspeakPitchOfHz(int hz) { return std::clamp((hz - 50) * 100 / 250, 0, 100); }

}  // namespace

// ---------------- WinSpeech ----------------

namespace winspeech {

int LoadDictionary(const QString& path) {
  const auto pairs = ReadPairs(path);
  if (!pairs) return 2;
  WS().dictionary.clear();
  for (auto it = pairs->begin(); it != pairs->end(); ++it) WS().dictionary.insert(it.key(), it.value());
  return 0;
}

int OpenSpeech(int number, const QString& voicePath) {
  if (number != kOpenNumber) return -70000;
  const auto pairs = ReadPairs(voicePath);
  if (!pairs || !EspeakInstalled()) return 70000;
  WS().voice = pairs->value("voice", "en-us+m3");
  WS().open = true;
  return 1;
}

int GetVolume() { return 200; }
void SetPitch(int pitch) { WS().pitch = std::clamp(pitch, 0, 255); }
void SetTempo(int tempo) { WS().tempo = std::clamp(tempo, 0, 255); }
void SetVolume(int volume) { WS().volume = std::clamp(volume, 0, 255); }
void SetCBMsgParam(std::function<void()> notice) { WS().notice = std::move(notice); }

int Speak(int handle, const QString& text) {
  WinSpeechState& s = WS();
  if (text.isEmpty()) {
    Silence(&s.active, &s.serial);
    return 0;
  }
  if (!s.open || handle != 1) return -1;
  // Words of the dictionary are said as it spells them.
  QString said = text;
  for (auto it = s.dictionary.begin(); it != s.dictionary.end(); ++it)
    said.replace(QRegularExpression("\\b" + QRegularExpression::escape(it.key()) + "\\b",
                                    QRegularExpression::CaseInsensitiveOption),
                 it.value());
  EspeakRequest r;
  r.Voice = s.voice;
  r.Rate = 80 + s.tempo * 170 / 255;
  r.Pitch = s.pitch * 100 / 255;
  r.Volume = std::min(200, s.volume * 100 / GetVolume());
  const bool rendered = Utter(PlainSsml(said), r, "WinSpeech", &s.active, &s.serial, nullptr, [] {
    if (auto notice = WS().notice) notice();
  });
  return rendered ? 0 : -1;
}

void PurgeAll() {
  Silence(&WS().active, &WS().serial);
  WS().open = false;
}

}  // namespace winspeech

// ---------------- DirectSS ----------------

DirectSS& DirectSS::Instance() {
  static DirectSS control;
  return control;
}

int DirectSS::CountEngines() const { return EspeakInstalled() ? kModeCount : 0; }
QString DirectSS::ModeName(int mode) const {
  return mode >= 1 && mode <= kModeCount ? kModes[mode - 1].name : QString();
}
QString DirectSS::EngineName(int mode) const {
  return mode >= 1 && mode <= kModeCount ? kModes[mode - 1].engine : QString();
}
void DirectSS::SetCurrentMode(int mode) {
  if (mode >= 1 && mode <= kModeCount) mode_ = mode;
}
int DirectSS::Pitch() const { return kModes[mode_ - 1].pitch; }
int DirectSS::MaxPitch() const { return kModes[mode_ - 1].pitchMax; }
int DirectSS::MinPitch() const { return kModes[mode_ - 1].pitchMin; }
int DirectSS::Speed() const { return kModes[mode_ - 1].speed; }
int DirectSS::MaxSpeed() const { return kModes[mode_ - 1].speedMax; }
int DirectSS::MinSpeed() const { return kModes[mode_ - 1].speedMin; }
int DirectSS::Volume() const { return kDirectSSVolumeMax; }
int DirectSS::MaxVolume() const { return kDirectSSVolumeMax; }
int DirectSS::MinVolume() const { return 0; }

bool DirectSS::Speak(const QString& tagged) {
  int volume = kDirectSSVolumeMax, pitch = Pitch(), speed = Speed();
  const QString ssml = DirectSSToSsml(tagged, &volume, &pitch, &speed);
  EspeakRequest r;
  r.Voice = kModes[mode_ - 1].voice;
  r.Rate = speed;
  r.Pitch = EspeakPitchOfHz(pitch);
  r.Volume = std::clamp(volume * 100 / kDirectSSVolumeMax, 0, 200);
  speaking_ = true;
  const int mine = ++serial_;
  return Utter(
      ssml, r, "DirectSS", &DSS().active, &DSS().serial, [this] { emit AudioStart(0, 0); },
      [this, mine] {
        if (mine == serial_) speaking_ = false;
        emit AudioStop(0, 0);
      });
}

void DirectSS::StopSpeaking() {
  ++serial_;
  speaking_ = false;
  Silence(&DSS().active, &DSS().serial);
}

QString DirectSSToSsml(const QString& tagged, int* volume, int* pitch, int* speed) {
  QString out = "<speak>";
  bool emphasis = false;
  const QStringList parts = tagged.split('\\');
  // Parts alternate between text and tags: "a\tag\b" gives a, tag, b.
  for (int i = 0; i < parts.size(); ++i) {
    const QString& part = parts[i];
    if (i % 2 == 1 && i + 1 < parts.size()) {
      const QString tag = part.trimmed().toLower();
      bool ok = false;
      const int value = tag.section('=', 1).toInt(&ok);
      if (tag.startsWith("vol=") && ok) *volume = value;
      if (tag.startsWith("pit=") && ok) *pitch = value;
      if (tag.startsWith("spd=") && ok) *speed = value;
      if (tag == "emp") emphasis = true;
      continue;
    }
    QString text = part;
    if (emphasis) {
      // The tag stresses the word that follows it.
      static const QRegularExpression firstWord("^(\\s*)(\\S+)(.*)$", QRegularExpression::DotMatchesEverythingOption);
      const QRegularExpressionMatch m = firstWord.match(text);
      if (m.hasMatch()) {
        out += XmlEscaped(m.captured(1)) + "<emphasis>" + XmlEscaped(m.captured(2)) + "</emphasis>";
        text = m.captured(3);
        emphasis = false;
      }
    }
    out += XmlEscaped(text);
  }
  return out + "</speak>";
}

// ---------------- SpVoice ----------------

std::vector<VoiceToken> SpVoice::GetVoices() {
  // eSpeak selects a voice by its identifier ("gmw/en"); the language code
  // of a voice ("en-gb") does not always select it. Only voices that eSpeak
  // accepts are offered.
  std::vector<VoiceToken> tokens;
  for (const EspeakVoice& v : EspeakVoices("en")) {
    for (const auto& [gender, variant] : {std::pair{" Male", "m3"}, std::pair{" Female", "f3"}}) {
      if (EspeakVoiceUsable(v, variant)) tokens.push_back({v.Name + gender, v.Identifier + "+" + variant});
    }
    if (tokens.size() >= 40) break;
  }
  return tokens;
}

bool SpVoice::Speak(const QString& text, int flags) {
  if (flags & SVSFPurgeBeforeSpeak) Silence(&speaking_, &serial_);
  if (text.isEmpty()) return true;
  int pitch = -1;
  const QString ssml = (flags & SVSFIsXML) ? SapiXmlToSsml(text, &pitch) : PlainSsml(text);
  EspeakRequest r;
  r.Voice = voice_.Voice;
  r.Rate = int(std::lround(175.0 * std::pow(3.0, std::clamp(Rate, -10, 10) / 10.0)));
  r.Volume = std::clamp(Volume, 0, 100);
  if (pitch >= 0) r.Pitch = pitch;
  return Utter(
      ssml, r, "SpVoice " + voice_.Description, &speaking_, &serial_, [this] { emit StartStream(1, 0); },
      [this] { emit EndStream(1, 0); });
}

QString SapiXmlToSsml(const QString& xml, int* pitch) {
  QXmlStreamReader reader("<sapi>" + xml + "</sapi>");
  QString out = "<speak>";
  QStringList open;  // the SSML elements to close, innermost last
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement()) {
      const QString name = reader.name().toString().toLower();
      if (name == "pitch") {
        bool ok = false;
        const int middle = reader.attributes().value("absmiddle").toInt(&ok);
        if (ok && *pitch < 0) *pitch = std::clamp(50 + 4 * middle, 0, 100);
        open << "";
      } else if (name == "emph") {
        out += "<emphasis>";
        open << "</emphasis>";
      } else {
        open << "";
      }
    } else if (reader.isEndElement()) {
      if (!open.isEmpty()) out += open.takeLast();
    } else if (reader.isCharacters()) {
      out += XmlEscaped(reader.text().toString());
    }
  }
  if (reader.hasError()) {
    // Text that is not well-formed is said as its words, without the markup.
    *pitch = -1;
    QString plain = xml;
    plain.remove(QRegularExpression("<[^>]*>"));
    return PlainSsml(plain);
  }
  return out.remove(QRegularExpression("</?sapi>")) + "</speak>";
}

}  // namespace platform
