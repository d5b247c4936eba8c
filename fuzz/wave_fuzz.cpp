// WAV files: the sounds the player chooses for the game's events, played
// through the wave output, and recordings the recognizer decodes. Any file
// is a sound or refused; a sound read is written and read back the same.

#include <QFile>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/fuzz_support.h"
#include "platform/speech_recognizer.h"
#include "platform/wave_out.h"

namespace {

int RunOne(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes = fuzz::Bytes(data, size);
  const QString path = fuzz::WorkFolder() + "/sound.wav";
  fuzz::WriteFile(path, bytes);
  // A fresh sink each time: it keeps a log of everything it was given.
  platform::InstallWaveSink(std::make_unique<platform::RecordingWaveSink>(0.0));
  platform::PlaySound(QFile::encodeName(path), platform::SND_FILENAME | platform::SND_ASYNC | platform::SND_NODEFAULT);
  platform::StopWave();
  platform::PlaySound(bytes, platform::SND_MEMORY | platform::SND_ASYNC | platform::SND_NOSTOP);
  platform::StopWave();
  fuzz::Settle();

  if (const auto wave = platform::ParseWave(bytes)) {
    fuzz::Require(wave->DurationMs() >= 0, "a sound lasts no negative time");
    const auto again = platform::ParseWave(platform::WaveImage(*wave));
    fuzz::Require(again && again->Samples == wave->Samples && again->SampleRate == wave->SampleRate &&
                      again->Channels == wave->Channels && again->BitsPerSample == wave->BitsPerSample,
                  "a sound read is written and read back the same");
  }
  // Without a grammar the recognizer decodes nothing, but it reads the file.
  static platform::SpeechRecognizer recognizer;
  fuzz::Require(recognizer.DecodeWave(path).isEmpty(), "a recognizer without a grammar hears nothing");
  return 0;
}

const fuzz::Target target("wave", RunOne);

}  // namespace
