/*
 * Reads, writes, deletes and exports stored settings as text beneath the maker's key. Subkeys are
 * relative to that key and pass through FullPath, except voice-token reads, which go to a reader
 * installed from outside. Reads, writes, deletes and existence tests run inside Trap, so a failure
 * is reported and, if the program goes on, the caller gets the fallback result. The export
 * functions have no trap of their own: a failure there reaches their caller.
 */
#include "settings/registry.h"

#include "app/errors.h"
#include "platform/registry_store.h"
#include "platform/secrets.h"

namespace {

// Empty until SetVoiceTokenReader installs a reader, so callers test it before calling it.
VoiceTokenReader& VoiceReader() {
  static VoiceTokenReader reader;
  return reader;
}

QString FullPath(const QString& subkey) {
  return subkey.isEmpty() ? QString(kMakerKey) : QString(kMakerKey) + "\\" + subkey;
}

// Serves the error locations only; stored text comes from ValueText, which writes True as "-1".
QString VariantText(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? "True" : "False";
    default: return v.toString();
  }
}

}  // namespace

// Booleans are stored as "-1" and "0", floating-point numbers with up to 15 significant digits. A
// value with no text form throws before RegistryWrite reaches the store, so the old value stays.
QString ValueText(const QVariant& value) {
  if (value.typeId() == QMetaType::Bool) return value.toBool() ? "-1" : "0";
  if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
    return QString::number(value.toDouble(), 'g', 15);
  if (!value.canConvert<QString>()) throw ProgramError(13, "Type mismatch");
  return value.toString();
}

void SetVoiceTokenReader(VoiceTokenReader reader) { VoiceReader() = std::move(reader); }

// A stored value comes back as text whatever type was written, while a missing one returns
// defaultValue with its own type. A stored true therefore reads as "-1", which QVariant::toBool
// still takes as true.
QVariant RegistryRead(const QString& subkey, const QString& name, const QVariant& defaultValue) {
  return Trap<QVariant>(Loc("Registry:RegistryRead", subkey, name, VariantText(defaultValue)), defaultValue, [&] {
    std::optional<QString> stored;
    // Voice tokens are looked up by the subkey as given, without the maker's key in front; with no
    // reader installed the default is returned.
    if (subkey.contains("Voices\\Tokens")) {
      if (VoiceReader()) stored = VoiceReader()(subkey, name);
    } else {
      stored = platform::RegistryStore::instance().readValue(FullPath(subkey), name);
    }
    if (!stored) return defaultValue;
    QString text = *stored;
    // Drops a single closing NUL; one further inside the text stays.
    if (!text.isEmpty() && text.back() == QChar(0)) text.chop(1);
    return QVariant(text);
  });
}

void RegistryWrite(const QString& subkey, const QString& name, const QVariant& value) {
  TrapVoid(Loc("Registry:RegistryWrite", subkey, name, VariantText(value)), [&] {
    platform::RegistryStore::instance().writeValue(FullPath(subkey), name, ValueText(value));
  });
}

bool RegistryExists(const QString& subkey) {
  return Trap<bool>(Loc("Registry:RegistryExists", subkey), false,
                    [&] { return platform::RegistryStore::instance().keyExists(FullPath(subkey)); });
}

void RegistryDelete(const QString& subkey) {
  TrapVoid(Loc("Registry:RegistryDelete", subkey), [&] {
    if (subkey.isEmpty()) return;  // the maker's key itself is never deleted this way
    platform::RegistryStore::instance().deleteKey(FullPath(subkey));
  });
}

void RegistryDeleteValue(const QString& subkey, const QString& name) {
  TrapVoid(Loc("Registry:RegistryDeleteValue", subkey, name),
           [&] { platform::RegistryStore::instance().deleteValue(FullPath(subkey), name); });
}

namespace {
void ExportInto(QString& out, const QString& fullPath) {
  auto& store = platform::RegistryStore::instance();
  out += "[HKEY_CURRENT_USER\\" + fullPath + "]\r\n";
  for (const auto& [name, value] : store.values(fullPath)) {
    // An empty secret is shown as empty, so the export still tells an unset value from a set one.
    const QString shown = platform::IsSecretName(name) && !value.isEmpty() ? QString("***") : value;
    QString escaped = shown;
    // Backslashes must be doubled first; the other way round, the backslash put before each quote
    // would be doubled too.
    escaped.replace("\\", "\\\\").replace("\"", "\\\"");
    out += "\"" + name + "\"=\"" + platform::MaskSecrets(escaped) + "\"\r\n";
  }
  out += "\r\n";
  QStringList children = store.subkeys(fullPath);
  // Sorted so that the export's section order does not depend on the order the store returns.
  children.sort(Qt::CaseInsensitive);
  for (const QString& child : children) ExportInto(out, fullPath + "\\" + child);
}
}  // namespace

QString ExportKeyText(const QString& subkey) {
  QString out = "Windows Registry Editor Version 5.00\r\n\r\n";
  // ExportInto writes a section heading before it looks for values, so a key that does not exist
  // is kept out here and yields the header alone.
  if (platform::RegistryStore::instance().keyExists(FullPath(subkey))) ExportInto(out, FullPath(subkey));
  return out;
}

QString ExportMakerKey() { return ExportKeyText(QString()); }
