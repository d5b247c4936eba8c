#pragma once
// The game's window started in this process as a player starts it: the
// start-up runs over the game's own data folder, with its menus and tool
// bar; helpers act on the window with the mouse where its controls are drawn.

#include <QString>
#include <memory>

#include "tests/support/test_support.h"
#include "window/main_form.h"

class StartedGame : public GameTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads the window, lets the first tick finish the start (bounded) and
  // the events it left run.
  void Start();
  // Chooses a menu item with the mouse: the menu's title in the menu bar, then the item.
  void ClickMenuItem(const QString& menu, const QString& item);
  // The caption an item shows when its menu is dropped down with the mouse.
  QString ShownCaption(const QString& menu, const QString& item);
  // Clicks a tool-bar button where it is drawn.
  static void ClickToolButton(const QString& key);

  std::unique_ptr<MainForm> form;

 private:
  // Drops a menu down with a click on its title; nullptr when it did not open.
  class QMenu* DropDownWithMouse(const QString& menu);
};
