#pragma once
// A main window with its menus over a fresh program state, for the tests of
// the menus and the commands. Animation and pauses are off and the clock runs
// fast, so that a deal runs through without waiting.

#include <QAction>
#include <QMenu>
#include <memory>

#include "shell/window/main_form.h"
#include "shell/window/menus.h"
#include "tests/support/test_support.h"

class CommandsTest : public GameTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Chooses an item as the user does (mouse or keyboard).
  static void Choose(const QString& item) { MenuItem(item)->trigger(); }
  // Drops a menu down: its state is brought up to date.
  static void DropDown(const QString& menu) { emit MenuOf(menu)->aboutToShow(); }
  // The game's own data folder, the card images at regular size and a table
  // laid out for a window of 800 x 600, so that a deal can be dealt.
  void LayTable();
  // The boxes shown since the last call, and forgets them.
  QStringList TakeMessages();

  std::unique_ptr<MainForm> form;
};
