// The speech engine's files of "key=value" lines: the dictionary of words
// said as it spells them ("general.wsd") and the voice file naming the
// eSpeak voice ("usenm11a.wsf"), from one input cut at a "=====" line. Any
// files load or are refused, and the engine then says a line with them.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/fuzz_support.h"
#include "platform/tts_engines.h"
#include "platform/wave_out.h"

namespace {

int RunOne(const std::uint8_t* data, std::size_t size) {
  namespace ws = platform::winspeech;
  const QList<QByteArray> files = fuzz::Parts(fuzz::Bytes(data, size), 2);
  const QString dictionary = fuzz::WorkFolder() + "/general.wsd";
  const QString voice = fuzz::WorkFolder() + "/usenm11a.wsf";
  fuzz::WriteFile(dictionary, files[0]);
  fuzz::WriteFile(voice, files.value(1));
  platform::InstallWaveSink(std::make_unique<platform::RecordingWaveSink>(0.0));
  if (ws::LoadDictionary(dictionary) == 0 && ws::OpenSpeech(ws::kOpenNumber, voice) == 1) {
    ws::SetPitch(128);
    ws::Speak(1, "Go, Duravozo");
  }
  ws::PurgeAll();
  fuzz::Settle();
  return 0;
}

const fuzz::Target target("speech_files", RunOne);

}  // namespace
