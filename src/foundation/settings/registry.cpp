/*
 * Reads, writes, deletes and exports text values below the maker's key, and tells the user when
 * the settings file cannot be read or written. Callers pass a subkey, FullPath turns it into the
 * store's path, and the work runs inside Trap or TrapVoid with a location text naming the call.
 * Reads of voice tokens go to an installed reader instead; writes, deletes and existence tests
 * have no such detour. A failed write leads to ReportStoreNotWritten, whose box count lets a
 * caller see whether the user was told just now. An export learns the secrets of the whole tree
 * before it writes any text.
 */
#include "foundation/settings/registry.h"

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/app/save_trouble.h"
#include "foundation/settings/settings_host.h"
#include "platform/core/folders.h"
#include "platform/core/registry_store.h"
#include "platform/core/secrets.h"

namespace {

// Built on first use, so a reader can be set even while other statics are still being initialised.
VoiceTokenReader& VoiceReader() {
  static VoiceTokenReader reader;
  return reader;
}

// An empty subkey means the maker's key itself, without a trailing backslash; "Duravozo" gives
// "Software\Larkmoor Games\Duravozo".
QString FullPath(const QString& subkey) {
  return subkey.isEmpty() ? QString(kMakerKey) : QString(kMakerKey) + "\\" + subkey;
}

// For the location texts only: a flag reads "True" here, while ValueText stores it as "-1".
QString VariantText(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Bool:
      return v.toBool() ? "True" : "False";
    default:
      return v.toString();
  }
}

}  // namespace

QString ValueText(const QVariant& value) {
  // Flags must be caught before the general conversion, since QVariant would turn them into "true"
  // and "false".
  if (value.typeId() == QMetaType::Bool) return value.toBool() ? "-1" : "0";
  // Fifteen significant digits keep a double's decimal form short: 0.1 is stored as "0.1", where
  // 17 digits would give "0.10000000000000001".
  if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
    return QString::number(value.toDouble(), 'g', 15);
  if (!value.canConvert<QString>()) throw ProgramError(13, "Type mismatch");
  return value.toString();
}

void SetVoiceTokenReader(VoiceTokenReader reader) { VoiceReader() = std::move(reader); }

QVariant RegistryRead(const QString& subkey, const QString& name, const QVariant& defaultValue) {
  return Trap<QVariant>(Loc("Registry:RegistryRead", subkey, name, VariantText(defaultValue)), defaultValue, [&] {
    std::optional<QString> stored;
    // The test is case-sensitive and matches anywhere in the subkey. The reader gets the subkey as
    // passed, without the maker's key in front; with no reader set, the default is returned.
    if (subkey.contains("Voices\\Tokens")) {
      if (VoiceReader()) stored = VoiceReader()(subkey, name);
    } else {
      stored = platform::RegistryStore::instance().readValue(FullPath(subkey), name);
    }
    // Only a missing value gives the default. A stored empty text comes back as empty text.
    if (!stored) return defaultValue;
    QString text = *stored;
    // Drops a single closing NUL character, which would otherwise make comparisons with the plain
    // text fail.
    if (!text.isEmpty() && text.back() == QChar(0)) text.chop(1);
    return QVariant(text);
  });
}

void RegistryWrite(const QString& subkey, const QString& name, const QVariant& value) {
  TrapVoid(Loc("Registry:RegistryWrite", subkey, name, VariantText(value)), [&] {
    auto& store = platform::RegistryStore::instance();
    // A batch that could not be written counts too: its writes were lost.
    if (!store.writeValue(FullPath(subkey), name, ValueText(value)) || store.writeFailures() > 0)
      ReportStoreNotWritten();
  });
}

namespace {
int storeNotWrittenBoxes = 0;
}  // namespace

int StoreNotWrittenBoxesShown() { return storeNotWrittenBoxes; }

void ReportStoreNotWritten() {
  // Once a run: every later write would fail the same way. A store that
  // cannot be read has been told of at start, with why nothing is saved.
  static bool told = false;
  // A store blocked for reading returns without setting told, so the one report of the run is not
  // used up by it.
  if (told || platform::RegistryStore::instance().readBlocked()) return;
  told = true;
  const QString file = platform::RegistryStore::instance().file();
  Host().Logit("Settings Not Saved");
  // A WriteResult tests true on success, so the reason is added in brackets only when the store
  // holds a real write error.
  const platform::WriteResult failure{platform::RegistryStore::instance().lastWriteError()};
  // A player already told that his files are not saved learns nothing new.
  if (!MarkSaveTroubleTold()) return;
  const QString why = failure ? QString() : " (" + failure.reason() + ")";
  // Counted only when the box really follows. NoteOrderlyEnd compares this count before and after
  // its own write to avoid a second box.
  ++storeNotWrittenBoxes;
  const QString remedy = failure.diskFull() ? QString("Please make room on that disk.")
                                            : QString("Please check that the file and its folder can be written.");
  const QString notSaved = FilesNotSavedText(true);
  ShowMessage(QString("Your settings could not be saved") + why + " in the file\r\n" + file + "\r\n\r\n" +
                  "Changes to your preferences and scores of this session may be lost.\r\n" +
                  (notSaved.isEmpty() ? QString() : notSaved + "\r\n") + remedy,
              1, "OK", "", "", "", 1, QString(kProgramName) + " Settings Not Saved");
}

// Belongs at start, since it forces the first read itself. CannotRead leaves the file where it is
// and returns early; the other troubles share the box at the end, which says where the old file
// went.
void ReportStoreTrouble() {
  auto& store = platform::RegistryStore::instance();
  store.readValue(kMakerKey, "");  // the first read finds out what is wrong
  const auto trouble = store.trouble();
  if (trouble == platform::RegistryStore::Trouble::None) return;
  // File and reason are copied before clearTrouble, because the boxes below still need them.
  const QString aside = store.troubleFile();
  const QString reason = store.troubleReason();
  store.clearTrouble();
  if (trouble == platform::RegistryStore::Trouble::CannotRead) {
    Host().Logit("Settings Cannot Be Read");
    ShowMessage(QString("Your settings file\r\n") + aside + "\r\ncannot be read (" + reason + ").\r\n\r\n" +
                    "It has been left as it is. " + kProgramName + " starts with its standard settings,\r\n" +
                    "and changes made in this session are not kept. Make the file\r\n" +
                    "readable again before the next start to have your settings back.",
                1, "OK", "", "", "", 1, QString(kProgramName) + " Settings Cannot Be Read");
    return;
  }
  Host().Logit("Settings Set Aside");
  QString why;
  switch (trouble) {
    case platform::RegistryStore::Trouble::TooLarge:
      why = QString("Your settings file is far larger than any settings file of ") + kProgramName + ",\r\n" +
            "so it was not read.";
      break;
    case platform::RegistryStore::Trouble::NotAFile: {
      // What stood there went aside whole: the thing kept tells what it was.
      QString kind = platform::NotAFileKind(aside.isEmpty() ? store.file() : aside);
      // The fallback also passes through the capitalising below, giving "Something that is not a
      // file stood in the place of your settings file."
      if (kind.isEmpty()) kind = "something that is not a file";
      why = kind.left(1).toUpper() + kind.mid(1) + " stood in the place of your settings file.";
      break;
    }
    // None and CannotRead have returned above, so whatever else is left is told as damage.
    default:
      why = "Your settings file is damaged (empty, cut short or not a settings file),\r\nso it could not be read.";
      break;
  }
  const QString kept =
      aside.isEmpty() ? QString("It could not be moved aside.") : "It has been kept, unchanged, as\r\n" + aside;
  ShowMessage(
      why + "\r\n\r\n" + kept + "\r\n\r\n" + kProgramName + " starts with its standard settings, as on its first run.",
      1, "OK", "", "", "", 1, QString(kProgramName) + " Settings Set Aside");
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
// Every secret stored below the key, found by its value's name in whichever
// player's section it lies, is known before any text is written, so that it
// is masked wherever else it appears too.
void LearnSecrets(const QString& fullPath) {
  auto& store = platform::RegistryStore::instance();
  for (const auto& [name, value] : store.values(fullPath))
    platform::RegisterSecret(platform::SecretPartOf(name, value));
  // Goes down through every level of subkeys, so a secret in a deep section is known before
  // ExportInto writes the first line.
  for (const QString& child : store.subkeys(fullPath)) LearnSecrets(fullPath + "\\" + child);
}

// Writes the key's header, its values and a blank line, then does the same for each child, so a
// parent always stands before its subkeys.
void ExportInto(QString& out, const QString& fullPath) {
  auto& store = platform::RegistryStore::instance();
  out += "[HKEY_CURRENT_USER\\" + fullPath + "]\r\n";
  for (const auto& [name, value] : store.values(fullPath)) {
    // Masking comes before escaping, so that it sees the value as stored and not with added
    // backslashes.
    QString escaped = platform::MaskStoredValue(name, value);
    // Backslashes must be doubled before quotes are escaped. A"B becomes A\"B; in the other order
    // the backslash just added would be doubled too, and the quote would end the text early.
    escaped.replace("\\", "\\\\").replace("\"", "\\\"");
    out += "\"" + name + "\"=\"" + escaped + "\"\r\n";
  }
  out += "\r\n";
  QStringList children = store.subkeys(fullPath);
  // Sorted so that the export does not depend on the order in which the store lists its keys.
  children.sort(Qt::CaseInsensitive);
  for (const QString& child : children) ExportInto(out, fullPath + "\\" + child);
}
}  // namespace

// A key that does not exist gives the heading line and a blank line alone, not an empty text.
QString ExportKeyText(const QString& subkey) {
  QString out = "Windows Registry Editor Version 5.00\r\n\r\n";
  if (platform::RegistryStore::instance().keyExists(FullPath(subkey))) {
    LearnSecrets(FullPath(subkey));
    ExportInto(out, FullPath(subkey));
  }
  // Names and key paths are masked as well as the values.
  return platform::MaskSecrets(out);
}

QString ExportMakerKey() { return ExportKeyText(QString()); }
