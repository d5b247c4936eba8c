#pragma once
// The typed settings layer: every value the game keeps between runs is read
// with a default and written unless it equals a skip value, by section.
//   ""          the maker's key (values shared with the maker's other programs)
//   "Duravozo"  the program key
//   other       a subkey of the program key (a player, a player's backup ...)
// While a section's key does not exist yet, reads and deletes go to the
// settings area of earlier versions.

#include <QString>
#include <QVariant>
#include <cstdint>

inline constexpr const char* kAppName = "Duravozo";

short IniReadInteger(const QString& section, const QString& name, double defaultValue);
std::int32_t IniReadLong(const QString& section, const QString& name, double defaultValue);
QString IniReadString(const QString& section, const QString& name, const QString& defaultValue);
QString IniReadFilename(const QString& section, const QString& name, const QString& defaultPath);

// value and skip: numbers (flags as bool or -1/0) or texts.
void IniWrite(const QString& section, const QString& name, const QVariant& value, const QVariant& skip);
void IniWriteString(const QString& section, const QString& name, const QString& value, const QString& skip);
void IniWriteSoundFile(const QString& section, const QString& name, const QString& value, const QString& skip);
void IniDelete(const QString& section);
void IniDeleteValue(const QString& application, const QString& section, const QString& name);

QString ResolveSection(const QString& application, const QString& section);
void CheckWhichRegSect(const QString& path);

// The settings area of earlier versions, by application, section and value.
QString LegacyGetSetting(const QString& application, const QString& section, const QString& name,
                         const QString& defaultValue);
void LegacySaveSetting(const QString& application, const QString& section, const QString& name, const QString& value);
void LegacyDeleteSetting(const QString& application, const QString& section, const QString& name = QString());

// The text-to-number rules of the reads: an optionally signed decimal number
// with blanks around it.
bool ReadsAsNumber(const QString& text, double* value);
