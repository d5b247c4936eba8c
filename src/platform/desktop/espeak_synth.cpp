#include "platform/desktop/espeak_synth.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <cstring>

namespace platform {

namespace {

int& SampleRate() {
  static int rate = 0;
  return rate;
}

// The samples of the text being rendered; the library calls back while
// espeak_Synth runs, on this thread.
QByteArray* gRendering = nullptr;

int Collect(short* samples, int count, espeak_EVENT*) {
  if (gRendering && samples && count > 0)
    gRendering->append(reinterpret_cast<const char*>(samples), qsizetype(count) * qsizetype(sizeof(short)));
  return 0;
}

// The library's data folder, set up without reading its tables; "" when
// the data is not installed.
const QString& DataFolder() {
  static const QString folder = [] {
    espeak_ng_InitializePath(nullptr);
    const char* path = nullptr;
    espeak_Info(&path);
    const QString data = path ? QString::fromLocal8Bit(path) : QString();
    return !data.isEmpty() && QFile::exists(data + "/phontab") && QFile::exists(data + "/phondata") ? data : QString();
  }();
  return folder;
}

bool gOpened = false;

}  // namespace

bool EspeakInstalled() { return !DataFolder().isEmpty(); }

bool EspeakReady() {
  static const bool ready = [] {
    if (!EspeakInstalled()) return false;
    gOpened = true;
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
    if (rate <= 0) return false;
    SampleRate() = rate;
    espeak_SetSynthCallback(Collect);
    return true;
  }();
  return ready;
}

bool EspeakOpened() { return gOpened; }

std::vector<EspeakVoice> EspeakVoices(const QString& languagePrefix) {
  // The library reads its whole voice folder at each listing: it is listed
  // once a run, and the voices installed do not change meanwhile.
  static const std::vector<EspeakVoice> all = [] {
    std::vector<EspeakVoice> listed;
    if (!EspeakInstalled()) return listed;
    const espeak_VOICE** list = espeak_ListVoices(nullptr);
    for (int i = 0; list && list[i]; ++i) {
      const espeak_VOICE* v = list[i];
      // The languages field is a list of (priority byte, name, NUL), ended by a NUL.
      const QString language = v->languages ? QString::fromUtf8(v->languages + 1) : QString();
      listed.push_back(
          {QString::fromUtf8(v->name), QString::fromUtf8(v->identifier ? v->identifier : v->name), language});
    }
    std::sort(listed.begin(), listed.end(), [](const EspeakVoice& a, const EspeakVoice& b) { return a.Name < b.Name; });
    return listed;
  }();
  std::vector<EspeakVoice> voices;
  for (const EspeakVoice& v : all)
    if (v.Language.startsWith(languagePrefix)) voices.push_back(v);
  return voices;
}

bool EspeakVoiceUsable(const EspeakVoice& listed, const QString& variant) {
  if (!EspeakInstalled()) return false;
  if (!variant.isEmpty() && !QFile::exists(DataFolder() + "/voices/!v/" + variant)) return false;
  // A language is spoken with the dictionary of its first part ("en" of "en-gb").
  return QFile::exists(DataFolder() + "/" + listed.Language.section('-', 0, 0) + "_dict");
}

std::optional<WaveData> EspeakRender(const QString& text, const EspeakRequest& request) {
  if (!EspeakReady() || gRendering) return std::nullopt;
  if (espeak_SetVoiceByName(request.Voice.toUtf8().constData()) != EE_OK) return std::nullopt;
  espeak_SetParameter(espeakRATE, std::clamp(request.Rate, 80, 450), 0);
  espeak_SetParameter(espeakPITCH, std::clamp(request.Pitch, 0, 100), 0);
  espeak_SetParameter(espeakRANGE, std::clamp(request.Range, 0, 100), 0);
  espeak_SetParameter(espeakVOLUME, std::clamp(request.Volume, 0, 200), 0);
  QByteArray samples;
  gRendering = &samples;
  const QByteArray utf8 = text.toUtf8();
  const unsigned flags = espeakCHARS_UTF8 | (request.Ssml ? espeakSSML : 0);
  const espeak_ERROR result =
      espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0, flags, nullptr, nullptr);
  espeak_Synchronize();
  gRendering = nullptr;
  if (result != EE_OK) return std::nullopt;
  WaveData wave;
  wave.SampleRate = SampleRate();
  wave.Channels = 1;
  wave.BitsPerSample = 16;
  wave.Samples = std::move(samples);
  return wave;
}

QString XmlEscaped(const QString& text) { return text.toHtmlEscaped(); }

}  // namespace platform
