#pragma once
// Reading and saving a player's whole preference record.
//
// The full save writes the record back as differences from each value's
// skip value, so that a value equal to it is absent afterwards and reads back
// as its default; the reading fills the record with its defaults and repairs
// and brings the window, the menus, the colours, the fonts, the music, the
// speech recognition and the card and window size in line with it.

#include <QString>
#include <functional>
#include <span>

struct OptionEntry;

// Saves the record of the section named by PlayerName (the player's key, or
// the backup key while the backup runs). The old values are replaced by the
// new ones in one step: a save that fails half-way leaves the old ones.
void SaveOptions();
// Forces QuickDisplay, NoAnimation and QuickDeal on while a self-playing run
// stops; a save meanwhile stores the player's own values. Released when the
// run has ended.
void HoldAutoPlayOverrides();
void ReleaseAutoPlayOverrides();
// The same while the rest of a move runs at once because its online session
// has ended: forced again at every call, the player's own values kept from
// the first; released when the session has been torn down.
void HoldSessionEndOverrides();
void ReleaseSessionEndOverrides();
// The full save after a change of preferences, when the player keeps his
// changes (AutoSave) and automatic saves are not held back.
void CheckAutoSaveConfig();
// Reads the whole record of the player named by PlayerName and applies it.
void ReadOptions();

// Whether a folder holds two music files or more (the player's music can
// then move on to another file of it).
bool MusicFolderHasSeveral(const QString& folder);

// Writes one value of the record with the skip value of a full save (nothing
// for the values that other writers store by rules of their own).
void WriteOption(const OptionEntry& entry);

// The order in which a full save writes the record: value names, and these
// markers for the writes that are not one value of the record.
inline constexpr const char* kSaveCarried = "(carried values)";
inline constexpr const char* kSaveSizes = "(window and card size)";
inline constexpr const char* kSaveSpeech = "(speech values)";
inline constexpr const char* kSaveOnline = "(online values)";
std::span<const char* const> FullSaveOrder();

// Told each item of FullSaveOrder as a full save comes to it (tests).
using FullSaveObserver = std::function<void(const QString& item)>;
void SetFullSaveObserver(FullSaveObserver observer);
