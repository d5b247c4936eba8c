#pragma once
// What the settings need of the game above them: the player whose record is
// read and written, facts of the screen, the fonts and the speech engines that
// decide defaults, and the steps of reading and saving the preference record
// that configure the window, the sound and the online link. The game installs
// its host at start-up; until then a quiet one keeps the player's name itself
// and answers with plain defaults.

#include <QString>

class SettingsHost {
 public:
  virtual ~SettingsHost() = default;

  // The player whose preferences are in use (the settings' section).
  virtual QString PlayerName() = 0;
  virtual void SetPlayerName(const QString& name) = 0;

  // The screen's colours, as GetSysColors counts them.
  virtual double SysColors() = 0;
  // The window size to assume when none is stored.
  virtual short DefaultWindowSize() = 0;
  // Whether a font name can be used (and, when it can, takes it in use).
  virtual bool LegalFontName(const QString& name) = 0;
  // The music file found for the player ("" none).
  virtual QString FindAMidi() = 0;
  // The speech engine's own defaults.
  virtual int DefaultSpeechSpeed() = 0;
  virtual int DefaultSpeechPitch() = 0;
  virtual int DefaultSpeechVolume() = 0;
  // The round is at its show (the opponent's hand lies open).
  virtual bool InShowPhase() = 0;

  // A line of the start-up log.
  virtual void Logit(const QString& text) = 0;
  virtual void CloseSplash() = 0;
  virtual void SoundBell() = 0;

  // The parts of a full save whose values other subsystems own.
  virtual void SaveWindowAndCardSize() = 0;
  virtual void WriteSpeechRegistry() = 0;
  virtual void OnlineOptionsSave() = 0;
  // Reads the whole preference record and brings the game in line with it.
  virtual void ReadOptions() = 0;
};

// The installed host, or the quiet one.
SettingsHost& Host();
// nullptr puts the quiet one back.
void InstallSettingsHost(SettingsHost* host);
