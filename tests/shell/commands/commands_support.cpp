/*
 * Builds and takes down the main window around each command test. SetUp starts a game through
 * QuickPlay before the form exists, then creates the form and registers it. TearDown withdraws the
 * registered pointer before it destroys the form, so that no dangling one stays behind.
 */
#include "tests/shell/commands/commands_support.h"

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "shell/app/entry.h"
#include "table/cards/card_strip.h"
#include "table/cards/cards_state.h"
#include "table/display/display_state.h"
#include "table/display/status_layout.h"
#include "table/display/table_layout.h"
#include "table/display/table_services.h"

void CommandsTest::SetUp() {
  GameTest::SetUp();
  App.ContinueMode = true;
  QuickPlay();
  Options.SpeechModeType = 0;  // the refusal bell rings only without speech
  form = std::make_unique<MainForm>();
  SetTheMainForm(form.get());
}

void CommandsTest::TearDown() {
  SetTheMainForm(nullptr);
  form.reset();
  GameTest::TearDown();
}

QStringList CommandsTest::TakeMessages() {
  QStringList taken = messages;
  messages.clear();
  return taken;
}

void CommandsTest::LayTable() {
  LayStandardTable(*form, 800, 600);
}
