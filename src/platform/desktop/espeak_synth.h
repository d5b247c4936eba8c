#pragma once
// eSpeak NG, the synthesiser behind all three speech engines: it renders a
// text into samples in memory (never to a sound card), which the engine
// layers then play through the wave output.

#include <QString>
#include <optional>
#include <vector>

#include "platform/desktop/wave_out.h"

namespace platform {

struct EspeakVoice {
  QString Name;        // as eSpeak lists it, e.g. "English (America)"
  QString Identifier;  // the name to select it by, e.g. "gmw/en-US"
  QString Language;    // e.g. "en-us"
};

// How a text is spoken. Rate in words a minute (80..450), pitch and range
// 0..100, volume 0..200 (100 normal). A variant ("m3", "f2") may follow the
// voice after a "+".
struct EspeakRequest {
  QString Voice = "en-us";
  int Rate = 175;
  int Pitch = 50;
  int Range = 50;
  int Volume = 100;
  bool Ssml = false;  // the text is SSML markup
};

// True when the library's data is installed; found without opening the
// engine (its phoneme tables are read only when it first speaks).
bool EspeakInstalled();
// Opens the engine, once: true once the library and its data have been set
// up; false when they are missing. Rendering opens it when it is needed.
bool EspeakReady();
// True once the engine has been opened in this process.
bool EspeakOpened();
// The voices of the languages given (their language code begins with one of
// them), read from the installed voice files.
std::vector<EspeakVoice> EspeakVoices(const QString& languagePrefix);
// True when eSpeak would accept a listed voice with the variant ("m3"): the
// variant and the voice's language dictionary are installed. Found from the
// data files, without opening the engine.
bool EspeakVoiceUsable(const EspeakVoice& listed, const QString& variant);
// The samples of the spoken text; nothing when the library or the voice fails.
std::optional<WaveData> EspeakRender(const QString& text, const EspeakRequest& request);

// Escapes text for SSML or XML markup (&, <, >, quotes).
QString XmlEscaped(const QString& text);

}  // namespace platform
