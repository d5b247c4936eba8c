#pragma once
// The one place where the game reaches the settings store for its own values:
// text values below the maker's key.

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

// The maker's key; subkeys are paths below it ("Duravozo", "Duravozo\Andy").
inline constexpr const char* kMakerKey = "Software\\Larkmoor Games";
// Where earlier versions of the game kept their settings, by application and section.
inline constexpr const char* kLegacyRoot = "Legacy Program Settings";

// The stored text, or the default unchanged when no value could be read.
QVariant RegistryRead(const QString& subkey, const QString& name, const QVariant& defaultValue);
// Writes a text or a number (as decimal text; a flag as -1/0), creating the key.
void RegistryWrite(const QString& subkey, const QString& name, const QVariant& value);
bool RegistryExists(const QString& subkey);
// Tells the user, once a run, that the settings could not be written.
void ReportStoreNotWritten();
// How many times that box has been shown in this run.
int StoreNotWrittenBoxesShown();
// Tells the user when the settings file was found unreadable, far too large
// or not a file, and was kept aside while the program starts afresh.
void ReportStoreTrouble();
// Deletes the key with everything below it.
void RegistryDelete(const QString& subkey);
void RegistryDeleteValue(const QString& subkey, const QString& name);

// Values below the speech voices' key come from the speech engine layer,
// which answers for its installed voices.
using VoiceTokenReader = std::function<std::optional<QString>(const QString& subkey, const QString& name)>;
void SetVoiceTokenReader(VoiceTokenReader reader);

// The key and everything below it as text in the registry export format,
// with secret values shown as "***".
QString ExportKeyText(const QString& subkey);
// The maker's whole key, for the diagnostic file.
QString ExportMakerKey();
// The stored text of a number or text value, as the store keeps it.
QString ValueText(const QVariant& value);
