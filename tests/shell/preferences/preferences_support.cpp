/*
 * Lays out the main window for a test and opens the preferences window through a driver callback,
 * which runs the test's own steps while the window is open.
 */
#include "tests/shell/preferences/preferences_support.h"

#include "foundation/app/app_state.h"
#include "shell/app/entry.h"
#include "shell/preferences/config_state.h"

void PreferencesTest::TearDown() {
  // The global pointer is cleared before the form it refers to is destroyed, so nothing reaches a
  // dead window.
  SetTheMainForm(nullptr);
  form.reset();
  GameTest::TearDown();
}

void PreferencesTest::LayTable() {
  App.ContinueMode = true;
  QuickPlay();
  form = std::make_unique<MainForm>();
  SetTheMainForm(form.get());
  LayStandardTable(*form, 800, 600);
}

void PreferencesTest::OpenAt(int page, const std::function<void(ConfigForm&)>& act) {
  Config.PrefPanel = static_cast<short>(page);
  Config.PrefPanelNode = Config.PrefPanelNodes[page];
  Open(act);
}

void PreferencesTest::Open(const std::function<void(ConfigForm&)>& act) {
  int acted = 0;
  SetConfigDriver([&](ConfigForm& f) {
    ++acted;
    act(f);
  });
  ShowConfigWindow();
  // The driver refers to locals of this call, so it is removed before they go out of scope.
  SetConfigDriver({});
  EXPECT_EQ(acted, 1) << "the window opened once";
}

QStringList PreferencesTest::TakeMessages() {
  QStringList taken = messages;
  messages.clear();
  return taken;
}
