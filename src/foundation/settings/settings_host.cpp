/*
 * Holds the pointer through which the settings reach the game, starting with a quiet host that
 * remembers the player's name and ignores the steps it cannot carry out.
 */
#include "foundation/settings/settings_host.h"

namespace {

class QuietHost : public SettingsHost {
 public:
  QString PlayerName() override { return name_; }
  void SetPlayerName(const QString& name) override { name_ = name; }
  double SysColors() override { return 16777216.0; }
  short DefaultWindowSize() override { return 480; }
  bool LegalFontName(const QString& name) override { return !name.isEmpty(); }
  QString FindAMidi() override { return QString(); }
  int DefaultSpeechSpeed() override { return 0; }
  int DefaultSpeechPitch() override { return 0; }
  int DefaultSpeechVolume() override { return 100; }
  bool InShowPhase() override { return false; }
  void Logit(const QString&) override {}
  void CloseSplash() override {}
  void SoundBell() override {}
  void SaveWindowAndCardSize() override {}
  void WriteSpeechRegistry() override {}
  void OnlineOptionsSave() override {}
  void ReadOptions() override {}

 private:
  QString name_;
};

QuietHost gQuiet;
SettingsHost* gHost = &gQuiet;

}  // namespace

SettingsHost& Host() { return *gHost; }

// The host is not owned: the caller must keep it alive while installed, and install another or
// nullptr before destroying it.
void InstallSettingsHost(SettingsHost* host) { gHost = host ? host : &gQuiet; }
