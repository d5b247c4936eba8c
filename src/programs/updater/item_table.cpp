#include "programs/updater/item_table.h"

#include <QStringList>

namespace updater {

namespace {
// Only this game of the maker's suite belongs to this system.
constexpr SuiteGame kSuite[] = {
    {"cb", "Duravozo", "duravozo", "Duravozo", "Duravozo", "LKRDURAVOZO"},
};
}  // namespace

const SuiteGame* FindSuiteGame(const QString& code) {
  for (const SuiteGame& game : kSuite)
    if (code == QLatin1String(game.code)) return &game;
  return nullptr;
}

bool IsGameCode(const QString& code) { return FindSuiteGame(code) != nullptr; }

bool IsKnownItemCode(const QString& code) {
  static const QStringList others = {"upd", "adk", "wsp", "t4s", "t5s", "mmv", "msi"};
  return others.contains(code) || IsGameCode(code);
}

}  // namespace updater
