// A player's stored preferences as the preference reader converts them
// (numbers, flags, colours, texts and files, each with its default and its
// own repair) and as the preferences window takes them into its controls,
// bringing each into the range its control shows. The input is the stored
// values, one "name=text" line each.

#include <QDir>
#include <QMap>
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "platform/registry_store.h"
#include "preferences/config_selector.h"
#include "preferences/config_state.h"
#include "records/records_state.h"
#include "settings/option_set.h"
#include "settings/options_ini.h"
#include "settings/registry.h"

namespace {

QString StoreFile() { return fuzz::WorkFolder() + "/options/registry.txt"; }

// The store's file with each value under the key its entry is read from;
// a name of no entry goes to the player's key.
QByteArray StoreText(const QByteArray& input) {
  QMap<QString, QString> keys;  // key path -> its lines
  const auto keyOf = [](const QString& section) {
    return QString(kMakerKey) + "\\" + ResolveSection(kAppName, section);
  };
  keys[keyOf(Records.PlayerName)];
  for (const QByteArray& line : input.split('\n')) {
    const qsizetype eq = line.indexOf('=');
    if (eq <= 0) continue;
    const QString name = QString::fromUtf8(line.left(eq));
    const QString value = QString::fromUtf8(line.mid(eq + 1));
    const OptionEntry* entry = FindOption(name);
    const QString key = keyOf(entry ? OptionSection(*entry) : Records.PlayerName);
    keys[key] +=
        "\"" + platform::RegistryStore::escape(name) + "\"=\"" + platform::RegistryStore::escape(value) + "\"\n";
  }
  QString text = "; settings\n";
  for (auto it = keys.cbegin(); it != keys.cend(); ++it) text += "[" + it.key() + "]\n" + it.value();
  return text.toUtf8();
}

}  // namespace

namespace {

void Prepare() { QDir().mkpath(fuzz::WorkFolder() + "/options"); }

int RunOne(const std::uint8_t* data, std::size_t size) {
  fuzz::ResetState();
  ResetConfigState();
  Records.PlayerName = "Player";
  fuzz::WriteFile(StoreFile(), StoreText(fuzz::Bytes(data, size)));
  platform::RegistryStore::instance().setFile(StoreFile());
  fuzz::Run([] {
    ReadOptionRecord();
    LoadConfigOptions();
  });
  return 0;
}

const fuzz::Target target("option_values", RunOne, Prepare);

}  // namespace
