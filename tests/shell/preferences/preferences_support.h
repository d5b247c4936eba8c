#pragma once
// The preferences tests' ground: a fresh program state, with or without a
// main window laid out at 800 x 600, and the preferences window driven from
// the test.

#include <functional>
#include <memory>

#include "shell/preferences/config_form.h"
#include "shell/window/main_form.h"
#include "tests/support/test_support.h"

class PreferencesTest : public GameTest {
 protected:
  void TearDown() override;
  // A main window with the game's own cards and a table of 800 x 600.
  void LayTable();
  // Opens the preferences window at a page and hands it to act while it is open.
  void OpenAt(int page, const std::function<void(ConfigForm&)>& act);
  // The same at the page shown last (no page chosen).
  void Open(const std::function<void(ConfigForm&)>& act);
  // The boxes shown since the last call, and forgets them.
  QStringList TakeMessages();

  std::unique_ptr<MainForm> form;
};
