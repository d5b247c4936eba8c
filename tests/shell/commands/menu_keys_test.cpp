// The menus as a player without a mouse works them: Alt and a menu's letter
// drop the menu down, and every item it shows has an access key of its own,
// also once the drop-down has written the game's numbers into the Game
// menu's captions, the player's name into the reset item and the other
// players' names into the Player menu; the letter chooses the item.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "foundation/app/app_state.h"
#include "foundation/app/waits.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "shell/commands/commands_state.h"
#include "shell/commands/menu_state.h"
#include "shell/preferences/option_boxes.h"
#include "shell/window/menus.h"
#include "tests/shell/commands/commands_support.h"
#include "tests/support/keyboard_walk.h"

namespace {

class MenuKeys : public CommandsTest {
 protected:
  // Drops the menu down with Alt and its letter, as the player does; the menu shown.
  QMenu* DropWithKeys(Qt::Key letter) {
    BringToFront(form.get());
    QTest::keyClick(form.get(), letter, Qt::AltModifier);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
  }
  static void CloseMenus() {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }
  // The faults of a menu shown: an item without an access key, or one that shares it.
  static QStringList KeyFaults(const QMenu* menu) {
    QStringList faults;
    QMap<QChar, QString> taken;
    for (const QAction* item : menu->actions()) {
      if (item->isSeparator() || !item->isVisible()) continue;
      const QChar key = AccessLetterOf(item->text());
      if (key.isNull())
        faults << item->text() + ": no access key";
      else if (taken.contains(key))
        faults << item->text() + ": the key of " + taken[key];
      else
        taken[key] = item->text();
    }
    return faults;
  }
};

TEST_F(MenuKeys, EveryItemShownHasAnAccessKeyOfItsOwnAtLoadAndInAGame) {
  for (const char* name : {"anna", "bob", "player"}) touch(App.UserFilesFolder + "/" + name + ".cbs");
  Records.PlayerName = "Player";
  SetPlayerMenu();
  // As reading the preferences leaves it without a backup from a safe-mode
  // run: the restore item is hidden (shown, it shares Rule's letter).
  SetMenuItemVisible("menusaferestore", false);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  struct Menu {
    Qt::Key letter;
    const char* name;
  } menus[] = {{Qt::Key_G, "menuGame"},    {Qt::Key_O, "menuOnline"}, {Qt::Key_P, "menuPlayer"},
               {Qt::Key_F, "menuEdit"},    {Qt::Key_V, "menuView"},   {Qt::Key_A, "menuAssistant"},
               {Qt::Key_X, "menuexplore"}, {Qt::Key_M, "menuadmin"},  {Qt::Key_H, "menuHelp"}};
  for (const bool inGame : {false, true}) {
    if (inGame) {
      // Game 4, round 1: the Game menu's captions carry the numbers.
      Game.GameNumber = 4;
      Game.RoundNumber = 1;
      Game.NewGamePending = false;
      CheckGameMenu();
    }
    for (const Menu& m : menus) {
      SCOPED_TRACE(std::string(m.name) + (inGame ? " in a game" : " at load"));
      QMenu* menu = DropWithKeys(m.letter);
      ASSERT_TRUE(menu);
      EXPECT_EQ(menu->objectName(), m.name);
      EXPECT_EQ(Lines(KeyFaults(menu)), "");
      CloseMenus();
    }
  }
}

// A player's letter and the player it chooses; "Bob" and "Player" begin with
// letters that the menu's own items answer to. Each case from a fresh table:
// the choice really hands the table over.
struct PlayerLetter {
  Qt::Key letter;
  const char* player;
};

class AnotherPlayer : public MenuKeys, public ::testing::WithParamInterface<PlayerLetter> {};

TEST_P(AnotherPlayer, IsChosenByALetterOfHisName) {
  for (const char* name : {"anna", "bob", "player", "zed"}) touch(App.UserFilesFolder + "/" + name + ".cbs");
  Records.PlayerName = "Zed";
  SetPlayerMenu();
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  QMenu* menu = DropWithKeys(Qt::Key_P);
  ASSERT_TRUE(menu);
  QTest::keyClick(menu, GetParam().letter);
  EXPECT_EQ(Game.NextPlayerName, GetParam().player);
  CloseMenus();
}

INSTANTIATE_TEST_SUITE_P(ThePlayerMenu, AnotherPlayer,
                         ::testing::Values(PlayerLetter{Qt::Key_A, "Anna"}, PlayerLetter{Qt::Key_O, "Bob"},
                                           PlayerLetter{Qt::Key_L, "Player"}),
                         [](const ::testing::TestParamInfo<PlayerLetter>& info) {
                           return std::string(info.param.player);
                         });

TEST_F(MenuKeys, APreferencesPageIsOpenedByItsLetter) {
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  struct Case {
    Qt::Key letter;
    int page;
  } cases[] = {{Qt::Key_A, kPageAnimation},
               {Qt::Key_U, kPageMouse},
               {Qt::Key_Y, kPagePlayer},
               {Qt::Key_E, kPageScreen},
               {Qt::Key_P, kPageSpeech}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    QMenu* menu = DropWithKeys(Qt::Key_F);
    ASSERT_TRUE(menu);
    preferencePages.clear();
    QTest::keyClick(menu, c.letter);
    EXPECT_EQ(preferencePages, QList<int>{c.page});
    CloseMenus();
  }
}

// The Game menu stays open while the game goes on. Dropped down while the
// game was redrawing (a pass of its event pump), Restart Game chosen once
// the game is idle again asks its question instead of ringing the bell; and
// dropped down while idle, the choice that lands while the game is busy in
// a pass of the pump is refused there and then, not carried out inside it.
TEST_F(MenuKeys, AGameMenuItemIsJudgedBusyOrNotWhenItIsChosen) {
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  messageAnswer = 2;  // No: the game stays as it is
  struct Case {
    const char* what;
    bool dropInPump, chooseInPump;
    QStringList asked;
  } cases[] = {{"dropped while busy, chosen when idle", true, false, {"Restart Game|Are You Sure?"}},
               {"dropped while idle, chosen while busy", false, true, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QMenu* menu = nullptr;
    // The player's keys land in a pass of the pump, as while the table is redrawn.
    auto inPump = [](const std::function<void()>& keys) {
      QTimer::singleShot(0, keys);
      GoDoEvents();
    };
    auto drop = [&] { menu = DropWithKeys(Qt::Key_G); };
    auto choose = [&] { QTest::keyClick(menu, Qt::Key_G); };  // "Restart &Game"
    if (c.dropInPump)
      inPump(drop);
    else
      drop();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->objectName(), "menuGame");
    if (c.chooseInPump)
      inPump(choose);
    else
      choose();
    EXPECT_EQ(TakeMessages(), c.asked);
    CloseMenus();
  }
}

}  // namespace
