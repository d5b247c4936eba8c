#pragma once
// Sound and speech: what the rest of the game asks of them, and their state.
//
// Every sound effect and every remark passes one gate (PlaySoundEffect,
// SpeakOut), which waits until the sound before it has ended, so that two
// sounds never overlap. Remarks are spoken by one of three engines (1
// WinSpeech, 2 the DirectSS control, 3 the SpVoice voices), all rendered by
// eSpeak NG and played through the game's wave output.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// Kinds of sound at the gate.
enum SoundKind : std::int16_t {
  kSoundNone = 0,
  kSoundEffect = 1,
  kSoundWinSpeech = 2,
  kSoundSapi4 = 3,
  kSoundSapi5 = 4,
};

// The speech engines, as SpeechEngine codes.
enum SpeechEngineCode : std::int16_t {
  kEngineNone = 0,
  kEngineWinSpeech = 1,
  kEngineSapi4 = 2,
  kEngineSapi5 = 3,
};

inline constexpr std::int16_t kVoiceNotSet = -999;

// The speech settings of a player: the engine, the mode, and for the host
// (slot 0) and the opponent (slot 1) the voice with its speed, pitch and
// volume and the engine's range and default of each. Slot 2 is spare.
struct SpeechSettings {
  std::array<std::int32_t, 3> Speed{}, Pitch{}, Vol{};
  std::array<std::int32_t, 3> SpeedMax{}, SpeedDefault{}, SpeedMin{};
  std::array<std::int32_t, 3> VolMax{}, VolDefault{}, VolMin{};
  std::array<std::int32_t, 3> PitchMax{}, PitchDefault{}, PitchMin{};
  std::array<QString, 3> VoiceName;
  std::array<std::int16_t, 3> VoiceNum{};
  std::int16_t SpeechEngine = 0;
  std::int16_t SpeechModeType = 0;  // 1 terse, 2 standard; negative off, keeping the mode; 0 no speech
  bool operator==(const SpeechSettings&) const = default;
};

struct AudioState {
  // ---- The gate ----
  std::int16_t CurrentSoundKind = kSoundNone;  // the sound started last and not yet seen finished
  bool WinSpeechSpeaking = false;
  bool SAPI4Speaking = false;
  bool SAPI5Speaking = false;
  bool EffectBell = false;  // the bell and wait arguments of the last effect that passed its gate
  bool EffectWait = false;
  QByteArray ProbeImage;        // the silent wave image of the silence probe
  std::int16_t ProbeState = 0;  // 0 not built, 1 ready, 2 unusable
  int BellsRung = 0;            // bells rung this run (the self-play transcript counts them)
  QString SoundStarted;         // the file or text of the sound started last at the gate

  // The tool bar's mute switches: off at start, never saved. Spoken commands
  // are ignored, music is paused, nothing is spoken, no effect is played.
  bool MicrophoneMuted = false;
  bool EffectsMuted = false;
  bool SpeechMuted = false;
  bool MusicMuted = false;

  // ---- The speakers in the mixer ----
  bool MixerOpen = false;
  std::int32_t MuteControlId = 0;
  std::int32_t VolumeControlId = 0;
  bool SpeakerMuted = false;
  bool SpeakerVolumeZero = false;

  // ---- Speech engines found at start-up (lists used from 1) ----
  std::array<bool, 4> SpeechEngineAvailable{};  // 0 any, 1..3 that engine
  std::int16_t BestSpeechEngine = kEngineNone;
  bool WinSpeechOpen = false;
  std::int32_t WinSpeechHandle = 0;
  std::int16_t WinSpeechVolume = 0;
  std::vector<QString> MS4VoiceNames{QString()};
  std::vector<std::int16_t> MS4VoiceModes{0};
  std::vector<QString> MS5VoiceNames{QString()};
  std::vector<std::int16_t> MS5VoiceNumbers{0};
  int MS4VoiceCount() const { return int(MS4VoiceNames.size()) - 1; }
  int MS5VoiceCount() const { return int(MS5VoiceNames.size()) - 1; }

  // The work copy in which speech settings and defaults are built.
  SpeechSettings SpeechScratch;
  bool SpeechPageFilling = false;
  QStringList VoicesFailed;  // the voices (engine:name) the player was told cannot speak

  // ---- Phrase book ----
  std::array<std::int16_t, 67> LastWording{};
  std::int16_t SpokenCountPoints = 0;

  bool SpeechRecAvailable = false;  // a speech recognizer answered at start-up

  // The speech engine's own default speed, pitch and volume of the host's
  // voice (the preference table's defaults of the speech values).
  int DefaultSpeechSpeed = 0;
  int DefaultSpeechPitch = 0;
  int DefaultSpeechVolume = 100;

  // Spoken commands: the words that press the message box's four buttons
  // (button i is pressed by word i), and whether they are listened for.
  std::array<QString, 4> DialogSpeechWords;
  bool ButtonWordsActive = false;
  bool RoundWordsActive = false;  // the words are the end-of-round window's
  bool SpeechClicking = false;    // a spoken command is being carried out as a click
  // What the listener has to tell the player, held while the game's window
  // is not shown yet (HoldListeningNotices).
  bool ListeningNoticesHeld = false;
  QStringList HeldListeningNotices;

  // ---- Music ----
  QString CurrentMusicFile;      // the file playing now; empty when none
  std::int32_t MusicLength = 0;  // milliseconds of the current track
  std::int32_t MusicPausePos = -999;
  QString MusicLastPick;          // the track last chosen in cycle or random play
  QString MusicProblem;           // why the last music file could not be played ("" when it played)
  QStringList MusicProblemsTold;  // the files whose problem the player has been told of
  bool MusicTesting = false;      // a test play of the preferences, which says its own problems
};

extern AudioState Audio;
void ResetAudioState();

// Longest time a silent or broken engine may hold a wait for quiet.
inline constexpr int kQuietLimitMs = 30000;

// ---- The gate, effects and the bell ----
// Plays a sound effect file after the sound in progress, when effects may sound.
void PlaySoundEffect(const QString& file, bool bell, bool wait);
// Starts one sound (kind 1 a file, 2..4 a remark on that engine) once the
// previous one has ended.
void SoundPlay(int kind, int voice, const QString& text);
// Processes events until the sound or speech in progress has ended (bounded).
void WaitForQuiet();
// True while the sound started last at the gate is still heard (no event is handled).
bool SoundInProgress();
// True when no wave sound of the game is playing.
bool SilenceExists();
// The 60-byte silent wave image of the silence probe.
QByteArray PrepareSilence();
// Rings the bell once, unless a speech engine is in use or the bell is off.
void SoundBell();
// The system's beep, the sound of the bell, as a sound of the gate.
inline const QString kBeepSound = "DefaultSound";
// Beeps once after the sound in progress, whatever the speech settings: the
// answer to a spoken word that was not taken, when the player asked for it.
void SoundBeep();

// ---- The speakers ----
void InitMuteCheck();
void CloseMuteCheck();
bool SoundIsOff();
void MixerControlChanged(std::int32_t control);
// Counts of output devices.
int WaveOutputDevices();
int MidiOutputDevices();

// ---- Speech ----
// Speaks a remark with voice 0 (host) or 1 (opponent) after the sound or
// speech in progress, when speech may sound.
void SpeakOut(int voice, const QString& text);
// The three engines' own speaking calls (the Speech page's Test buttons call
// them directly).
void WSSpeak(int voice, const QString& text);
void MS4Speak(int voice, const QString& text);
void MS5Speak(int voice, const QString& text);
// Interrupts speech in progress when the player chose that speech stops
// when he acts.
void ShutSpeechUp();
bool IsMS4Speaking();
// Clears the state of spoken commands under way.
void ResetSpeechActions();
// Every remark handed to speech, heard or not (the self-play transcript and
// the tests watch them). An empty function stops watching.
using SpeechObserver = std::function<void(int voice, const QString& text)>;
void SetSpeechObserver(SpeechObserver observer);
// Outside text (a name, a message) made safe for the markup of the engine in use.
QString SpeechEscaped(const QString& text);

// ---- Speech engines ----
void CheckEngines();
bool CheckWSInstalled();
bool CheckMS4Installed();
bool CheckMS5Installed();
void CheckWSEngineOpen();
// Closes the first speech engine when it is open, after it has gone quiet.
void CheckWSEngineClosed();
// Tries once to start speech recognition; sets Audio.SpeechRecAvailable.
void CheckSpeechRec();
// Sets up speech recognition for the player when it is on (mode 1 first
// probes the recognizer).
void InitListen(int mode);
// Stops listening.
void ResetSpeechRec();

// ---- Speech settings ----
// The settings in force (the player's speech preferences with the ranges of
// the engine in use), and storing a whole record as the settings in force.
SpeechSettings SpeechCurrent();
void SetSpeechCurrent(const SpeechSettings& settings);
// Reads and writes the player's speech values in the section of PlayerName.
void ReadSpeechRegistry();
void WriteSpeechRegistry();
void SetSpchNameDefaults();
void SetSpchPSVDefaults();
void SetWSDefNames();
void SetMS4DefNames();
void SetMS5DefNames();
void SetWSDefPSV(int voice);
void SetMS4DefPSV(int voice);
void SetMS5DefPSV(int voice);
void ResetPSV(int voice);

// ---- Phrase book ----
// One wording of a remark, followed by a blank (" " alone for an unknown id).
QString GetRandomText(int phrase);
// The wording number: 0 unless the mode is standard, else 1..count, never the last one drawn.
std::int16_t GetRandomSpeechCode(int phrase, int count);
// A greeting (mode 1) or a farewell for the hour, ending in a blank.
QString TimeOfDay(int mode);
QString TimeOfDayAt(int mode, int hour);
// Seeds the generator of phrases and music (never the deal's).
void SeedAudioRandom(std::uint32_t seed);
// A draw 0 <= k < bound from that generator.
int AudioDraw(int bound);

// ---- Music ----
// The path of a default music file: the first "*.mid" of the system's shared
// data folder, else the first "*.wma" of the user's music folder, else "".
QString FindAMidi();
bool MusicIsPaused();
void PauseMusic();
void ResumeMusic();
// Plays another file of the music folder: 0 stops, 1 the same, 2 the next, 3 a random other.
void SwitchMusic(int mode);
// The current track's position in milliseconds (-1 when the device cannot answer).
std::int32_t MusicPlayed();
// Plays a music file from its beginning when music is on. A file that
// cannot be played leaves the music off and is said once a run, plainly,
// unless a test play tells it itself.
void StartMusic(const QString& file);
// Stops the music that plays.
void StopMusic();
// One tick of the music timer; the timer's interval now (0 when it is off).
void MusicTimer_Timer();
int MusicTimerInterval();
// Stops the music timer, the music left as it is (the program's end).
void StopMusicTimer();
// The music files of the folder, in name order.
QStringList MusicFolderFiles(const QString& folder);
// Tells the player, once for each file, that a music file cannot be played
// and why, and whether the music goes on with the next track (next) or not.
void TellMusicNotPlayed(const QString& file, const QString& why, bool next);
