/*
 * Turns a section and a value name into a registry path and moves single settings between the
 * store and typed C++ values. Reads pass through StoredText, which asks CheckWhichRegSect where
 * the section lives and then takes the text from the registry or the legacy area; the typed
 * readers parse that text. The IniWrite functions always store in the registry and then call
 * NoteKeyCreated, so that the verdict cached in Settings keeps up with the new key. That verdict
 * covers one path at a time, so CheckWhichRegSect must run before LegacySettings is consulted.
 */
#include "foundation/settings/options_ini.h"

#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "foundation/settings/registry.h"
#include "foundation/settings/settings_state.h"
#include "platform/core/registry_store.h"
#include "platform/core/secrets.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

SettingsState Settings;
void ResetSettingsState() { Settings = SettingsState{}; }

namespace {

// An empty section addresses the application's own legacy key, without a trailing backslash.
QString LegacyKey(const QString& application, const QString& section) {
  return QString(kLegacyRoot) + "\\" + application + (section.isEmpty() ? QString() : "\\" + section);
}

// Reads the stored text of a value (or the default text), from the registry or
// from the settings area of earlier versions while the section's key is missing.
QString StoredText(const QString& section, const QString& name, const QString& defaultText) {
  const QString path = ResolveSection(kAppName, section);
  // This must come before the next line, because LegacySettings may still describe the section of
  // the previous call.
  CheckWhichRegSect(path);
  QString text = Settings.LegacySettings ? LegacyGetSetting(kAppName, section, name, defaultText)
                                         : RegistryRead(path, name, defaultText).toString();
  if (platform::IsSecretName(name)) platform::RegisterSecret(text);
  return text;
}

bool IsFinishingSection(const QString& section) { return section.toLower() == "!!!finishing!!!"; }

bool IsNumber(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
  }
}

double NumberOf(const QVariant& v) {
  // True counts as -1, where QVariant's own conversion would give 1. Thus a value of true equals a
  // skip of -1 and is left out.
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? -1.0 : 0.0;
  return v.toDouble();
}

// The stored form of a write's value: numbers and flags as decimal text.
QVariant StoredForm(const QVariant& v) {
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? -1 : 0;
  return v;
}

// After a write the section's key exists: a cached "missing" verdict for it is
// stale and would send later reads and deletes to the old settings area.
void NoteKeyCreated(const QString& path) {
  // While the whole record is read, the verdict holds for the player's
  // section, so that the values a first reading takes from the earlier
  // settings all come from there; the reading then saves them all.
  if (Settings.ReadingOptions) return;
  // LastRegSect stays as it is, so the next read of this path uses the corrected verdict without
  // another existence test. A verdict cached for a different section is left alone.
  if (Settings.LegacySettings && path.compare(Settings.LastRegSect, Qt::CaseInsensitive) == 0)
    Settings.LegacySettings = false;
}

}  // namespace

// Exponents, thousands separators and trailing words fail the pattern: " -12.5 " gives -12.5, but
// "1e5" is no number. On failure value is left untouched, and it may be null when just the test is
// wanted.
bool ReadsAsNumber(const QString& text, double* value) {
  static const QRegularExpression number(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)\s*$)");
  if (!number.match(text).hasMatch()) return false;
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  if (ok && value) *value = v;
  return ok;
}

// With application "Duravozo", the section "" gives "", "Duravozo" gives "Duravozo" and "Ann"
// gives "Duravozo\Ann".
QString ResolveSection(const QString& application, const QString& section) {
  return Trap<QString>(Loc("Options:ResolveSection", application, section), QString(), [&] {
    if (section.isEmpty()) return QString();
    if (section == application) return application;
    return application + "\\" + section;
  });
}

void CheckWhichRegSect(const QString& path) {
  TrapVoid(Loc("Options:CheckWhichRegSect", path), [&] {
    // Repeated access to one section costs a single existence test. Code that creates or deletes a
    // key by other means gets no fresh verdict for the same path, which is why SaveOptions clears
    // LastRegSect at its end.
    if (path == Settings.LastRegSect) return;
    Settings.LastRegSect = path;
    Settings.LegacySettings = !RegistryExists(path);
  });
}

// The fallback is worked out first, so that a default ToInteger16 refuses becomes 0 instead of an
// exception. It is returned when the stored number is refused, whereas stored text that is no
// number gives 0, not the default.
short IniReadInteger(const QString& section, const QString& name, double defaultValue) {
  const short fallback = [&]() -> short {
    try {
      return ToInteger16(defaultValue);
    } catch (...) {
      return 0;
    }
  }();
  try {
    // The default travels as text, so a missing value goes through the same parsing as a stored
    // one.
    const QString text = StoredText(section, name, QString::number(defaultValue, 'g', 15)).trimmed();
    double v = 0;
    if (ReadsAsNumber(text, &v)) {
      try {
        return ToInteger16(v);
      } catch (const ProgramError&) {
        return fallback;
      }
    }
    // The test is case-sensitive and looks at the start of the text alone: "True" gives -1, "true"
    // gives 0.
    if (text.startsWith("True")) return -1;
    return 0;  // "False", any other text and the empty text
  } catch (...) {
    return 0;
  }
}

std::int32_t IniReadLong(const QString& section, const QString& name, double defaultValue) {
  try {
    const QString text = StoredText(section, name, QString::number(defaultValue, 'g', 15));
    double v = 0;
    // Unlike IniReadInteger, this reader has no rule for "True"; that text gives 0 as well.
    if (!ReadsAsNumber(text, &v)) return 0;
    const double rounded = std::nearbyint(v);
    // The range is tested before the cast, since converting an out-of-range double to an integer
    // is undefined in C++. A stored 2147483648 yields the default, which must itself fit 32 bits.
    if (rounded < std::numeric_limits<std::int32_t>::min() || rounded > std::numeric_limits<std::int32_t>::max())
      return static_cast<std::int32_t>(std::nearbyint(defaultValue));
    return static_cast<std::int32_t>(rounded);
  } catch (...) {
    return 0;
  }
}

QString IniReadString(const QString& section, const QString& name, const QString& defaultValue) {
  return Trap<QString>(Loc("Options:IniReadString", section, name, defaultValue), QString(),
                       [&] { return StoredText(section, name, defaultValue).trimmed(); });
}

QString IniReadFilename(const QString& section, const QString& name, const QString& defaultPath) {
  try {
    const QString text = StoredText(section, name, defaultPath).trimmed();
    // "[none]" is the mark IniWriteSoundFile stores for an empty name. It gives an empty result
    // even when the default file exists.
    if (text == "[none]") return QString();
    if (!FileExists(text) && PathFile(text) != "[none]") return FileExists(defaultPath) ? defaultPath : QString();
    return text;
  } catch (...) {
    return FileExists(defaultPath) ? defaultPath : QString();
  }
}

// A value equal to its skip is not written, but an older stored value is not removed either: with
// 5 stored, writing 0 with skip 0 leaves 5. The full save therefore deletes the section before it
// writes.
void IniWrite(const QString& section, const QString& name, const QVariant& value, const QVariant& skip) {
  TrapVoid(Loc("Options:IniWrite", section, name, value.toString(), skip.toString()), [&] {
    if (IsFinishingSection(section)) return;
    const bool vn = IsNumber(value), sn = IsNumber(skip);
    if (vn && sn && NumberOf(value) == NumberOf(skip)) return;
    // A number paired with a text matches neither test, so it is written even if both look alike,
    // as with 0 and "0".
    if (!vn && !sn && value.toString() == skip.toString()) return;
    const QString path = ResolveSection(kAppName, section);
    if (platform::IsSecretName(name)) platform::RegisterSecret(value.toString());
    RegistryWrite(path, name, StoredForm(value));
    NoteKeyCreated(path);
  });
}

void IniWriteString(const QString& section, const QString& name, const QString& value, const QString& skip) {
  TrapVoid(Loc("Options:IniWriteString", section, name, value, skip), [&] {
    if (IsFinishingSection(section)) return;
    // Case and surrounding blanks do not count here, so " Arial" with skip "arial" is left out.
    // What does get written keeps its blanks, and IniReadString trims them.
    if (value.trimmed().toLower() == skip.trimmed().toLower()) return;
    const QString path = ResolveSection(kAppName, section);
    if (platform::IsSecretName(name)) platform::RegisterSecret(value);
    RegistryWrite(path, name, value);
    NoteKeyCreated(path);
  });
}

void IniWriteSoundFile(const QString& section, const QString& name, const QString& value, const QString& skip) {
  TrapVoid(Loc("Options:IniWriteSoundFile", section, name, value, skip), [&] {
    if (value.trimmed().toLower() == skip.trimmed().toLower()) return;
    const QString path = ResolveSection(kAppName, section);
    // Storing a mark keeps a deliberately empty sound apart from a missing value, which would read
    // back as the default.
    RegistryWrite(path, name, value.isEmpty() ? QString("[none]") : value);
    NoteKeyCreated(path);
  });
}

void IniDelete(const QString& section) {
  try {
    const QString path = ResolveSection(kAppName, section);
    CheckWhichRegSect(path);
    // One area is deleted, the one the verdict names. RunFullSave follows up with its own
    // RegistryDelete for a key that exists beside the legacy one.
    if (Settings.LegacySettings)
      LegacyDeleteSetting(kAppName, section);
    else
      RegistryDelete(path);
  } catch (...) {
  }
}

void IniDeleteValue(const QString& application, const QString& section, const QString& name) {
  try {
    // The path is joined directly, without the special cases of ResolveSection, so section has to
    // name a subkey.
    const QString path = application + "\\" + section;
    CheckWhichRegSect(path);
    if (Settings.LegacySettings)
      LegacyDeleteSetting(application, section, name);
    else
      RegistryDeleteValue(path, name);
  } catch (...) {
  }
}

QString LegacyGetSetting(const QString& application, const QString& section, const QString& name,
                         const QString& defaultValue) {
  const auto v = platform::RegistryStore::instance().readValue(LegacyKey(application, section), name);
  return v ? *v : defaultValue;
}

void LegacySaveSetting(const QString& application, const QString& section, const QString& name, const QString& value) {
  platform::RegistryStore::instance().writeValue(LegacyKey(application, section), name, value);
}

void LegacyDeleteSetting(const QString& application, const QString& section, const QString& name) {
  auto& store = platform::RegistryStore::instance();
  // An empty name, the declared default argument, means the whole section; IniDelete relies on
  // this.
  if (name.isEmpty())
    store.deleteKey(LegacyKey(application, section));
  else
    store.deleteValue(LegacyKey(application, section), name);
}
