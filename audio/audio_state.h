#pragma once
// Sound and speech: what the rest of the game asks of them.

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

struct AudioState {
  bool SoundPlaying = false;  // a sound effect is under way
  bool Speaking = false;      // a remark is being spoken
  int BellsRung = 0;
  bool SpeechRecAvailable = false;  // a speech recognizer answered at start-up          // bells actually rung this run (the self-play transcript counts them)

  // The speech engine's own default speed, pitch and volume of a voice.
  int DefaultSpeechSpeed = 0;
  int DefaultSpeechPitch = 0;
  int DefaultSpeechVolume = 100;

  // Spoken commands: the words that press the message box's four buttons
  // (button i is pressed by word i), and whether they are listened for.
  std::array<QString, 4> DialogSpeechWords;
  bool ButtonWordsActive = false;
  bool RoundWordsActive = false;  // the words are the end-of-round window's
  bool SpeechClicking = false;    // a spoken command is being carried out as a click

  // Music.
  QString CurrentMusicFile;      // the file playing now; empty when none
  std::int32_t MusicLength = 0;  // milliseconds of the current track
  std::int32_t MusicPosition = 0;
  bool MusicPaused = false;

  // The tool bar's mute switches: off at start, never saved. Spoken commands
  // are ignored, music is paused, nothing is spoken, no effect is played.
  bool MicrophoneMuted = false;
  bool MusicMuted = false;
  bool SpeechMuted = false;
  bool EffectsMuted = false;
};

extern AudioState Audio;
void ResetAudioState();

// Longest time a silent or broken engine may hold a wait for quiet.
inline constexpr int kQuietLimitMs = 30000;

// Processes events until the sound or speech in progress has ended.
void WaitForQuiet();
// Rings the bell once, unless a speech engine is in use or the bell is off.
void SoundBell();
// Remembers the wave volume to restore it at the end.
void SaveOrigVolume();
// Ends the watch on the speaker's mute and volume.
void CloseMuteCheck();
// Counts of output devices.
int WaveOutputDevices();
int MidiOutputDevices();

// Speaks a remark with voice 0 (host) or 1 (opponent) after the sound or
// speech in progress; nothing for an empty text.
void SpeakOut(int voice, const QString& text);
// One wording of a phrase of the phrase book: 1 the game's greeting, 2 the
// player's, 11 a confirmation question, 111 the confirmation of leaving.
QString GetRandomText(int phrase);
// Interrupts speech in progress when the player chose that speech stops
// when he acts.
void ShutSpeechUp();
// Clears the state of spoken commands under way.
void ResetSpeechActions();
// Every remark handed to speech, heard or not (the self-play transcript and
// the tests watch them). An empty function stops watching.
using SpeechObserver = std::function<void(int voice, const QString& text)>;
void SetSpeechObserver(SpeechObserver observer);

// The path of a default music file: the first "*.mid" of the system's shared
// data folder, else the first "*.wma" of the user's music folder, else "".
QString FindAMidi();
bool MusicIsPaused();
void PauseMusic();
void ResumeMusic();
// Plays another file of the music folder: 0 stops, 1 the same, 2 the next, 3 a random other.
void SwitchMusic(int mode);
// The current track's position in milliseconds.
std::int32_t MusicPlayed();
// Plays a music file from its beginning when music is on; nothing plays when
// the file cannot be opened.
void StartMusic(const QString& file);
// Stops the music that plays.
void StopMusic();
// Closes the first speech engine when it is open, after it has gone quiet.
void CheckWSEngineClosed();
// Reads and writes the player's speech values (engine, mode, voices, speed,
// pitch, volume) in the section of PlayerName.
void ReadSpeechRegistry();
void WriteSpeechRegistry();
// Sets up speech recognition for the player when it is on (mode 1 first
// probes the recognizer).
void InitListen(int mode);
