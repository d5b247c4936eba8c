#pragma once
// The Sound, Music and Microphone pages of the preferences window: a wave
// file for each game event, the background music and its play method, and
// the player's personal speech grammar and training files. The sound files
// and the music are staged until OK or Apply; the test buttons play at once.

#include <QString>

// The sound events of the Sound page, by button (0 "Start Up" .. 10 "Goodbye").
inline constexpr int kSoundEvents = 11;
inline constexpr int kSoundKnock = 8;  // its button is hidden and it keeps no file
// The working sound path of an event button (Config.WorkSounds), -1 none.
int SoundSlot(int event);

void InitSoundPanel();
void optSound_Click(int index);
void Command14_Click();  // "Browse..." for the event's wave file
void Command15_Click();  // "Test"
void Command16_Click();  // "Clear"

void optMusic_Click(int index);
void Command17_Click();  // music "Clear"
void Command18_Click();  // music "Browse..."
void Command19_Click();  // music "Test" / "Stop"

// Plays a file for the player to hear, saying once when that cannot be done yet.
void PlayTestSound(const QString& file);
// Plays a music file whether or not music is switched on.
void PlayTestMusic(const QString& file);

// "Edit": the file is made from the program's default when missing, then
// opened in the desktop's text editor.
void SpeechGramEdit();
void SpeechTrainEdit();
// "Reset": deletes the personal file once the player says so.
void SpeechGramReset();
void SpeechTrainReset();
