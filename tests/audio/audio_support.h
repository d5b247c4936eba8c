#pragma once
// A game with a sound device that nobody hears: every sound goes into a
// recording sink, and the speech engines are looked for as at start-up.

#include <QProcess>
#include <QStringList>

#include "app/app_state.h"
#include "audio/audio_state.h"
#include "platform/wave_out.h"
#include "records/records_state.h"
#include "settings/option_set.h"
#include "support/sound_server.h"
#include "support/test_support.h"

class AudioTest : public GameTest {
 protected:
  // scale: how long each sound is held, as a part of its real length.
  void StartAudio(double scale = 0.0, const QString& folder = {}) {
    auto sink = std::make_unique<platform::RecordingWaveSink>(scale, 1, folder);
    sink_ = sink.get();
    platform::InstallWaveSink(std::move(sink));
    App.InstallFolder = DURAVOZO_DATA_DIR;
    App.WaveDevicePresent = true;
    Options.SoundEnabled = -1;
    Records.PlayerName = "Andy";
    CheckEngines();
  }

  // The sounds heard, without the silence probes.
  std::vector<platform::RecordingWaveSink::Played> Heard() const {
    std::vector<platform::RecordingWaveSink::Played> heard;
    for (const auto& p : sink_->Log())
      if (p.Label != "memory") heard.push_back(p);
    return heard;
  }

  // Waits (pumping events) until the gate is quiet.
  void Settle() { WaitForQuiet(); }

  platform::RecordingWaveSink* sink_ = nullptr;
};

// The RMS amplitude of a WAV file as sox measures it (-1 when it cannot).
inline double SoxRms(const QString& file) {
  QProcess sox;
  sox.start("sox", {file, "-n", "stat"});
  if (!sox.waitForFinished(20000)) return -1;
  for (const QString& line : QString::fromUtf8(sox.readAllStandardError()).split('\n'))
    if (line.startsWith("RMS     amplitude:")) return line.section(':', 1).trimmed().toDouble();
  return -1;
}
