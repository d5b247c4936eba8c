// The whole menu tree as the window declares it, against a text kept with
// the tests: every menu and item with its caption, whether it shows, whether
// it is enabled, its check mark and its help topic.

#include <QFile>
#include <algorithm>

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "shell/commands/commands_state.h"
#include "shell/commands/menu_state.h"
#include "tests/shell/commands/commands_support.h"

namespace {

using MenuTree = CommandsTest;

// The tree against the kept text of that name; DURAVOZO_WRITE_GOLDEN=1
// writes the text anew instead (to be read over before it is committed).
void ExpectTree(const QString& name) {
  const QString golden = QString(DURAVOZO_SOURCE_DIR "/tests/shell/commands/") + name;
  const QString tree = MenuTreeText();
  if (qEnvironmentVariableIsSet("DURAVOZO_WRITE_GOLDEN")) {
    QFile out(golden);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(tree.toUtf8());
  }
  QFile in(golden);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << golden.toStdString();
  const QStringList want = QString::fromUtf8(in.readAll()).split('\n');
  const QStringList got = tree.split('\n');
  for (int k = 0; k < std::min(want.size(), got.size()); ++k)
    ASSERT_EQ(got[k].toStdString(), want[k].toStdString()) << "line " << k + 1;
  EXPECT_EQ(got.size(), want.size());
}

TEST_F(MenuTree, EveryMenuAsTheWindowLoadsMatchesTheKeptText) { ExpectTree("menu_tree.txt"); }

// Game 4, round 2, two other players on file, the sleep preference on, an
// offline game in progress with the player's discards in the crib: every
// menu dropped down once.
TEST_F(MenuTree, EveryMenuInAGameInProgressMatchesTheKeptText) {
  for (const char* name : {"anna", "bob", "player"}) touch(App.UserFilesFolder + "/" + name + ".cbs");
  Records.PlayerName = "Player";
  Game.GameNumber = 4;
  Game.RoundNumber = 2;
  Game.NewGamePending = false;
  Game.PlayerCribCount = 2;
  Game.PlayStatus = kStatusPlayerActs;
  Options.TournamentSequenceCode = -1;
  SetMenuItemVisible("menuTerminate", true);
  SetPlayerMenu();
  CheckGameMenu();
  for (const char* menu : {"menuGame", "menuOnline", "menuPlayer", "menuEdit", "menuView", "menuAssistant",
                           "menuexplore", "menuadmin", "menuHelp", "menupopup"})
    DropDown(menu);
  ExpectTree("menu_tree_in_game.txt");
}

}  // namespace
