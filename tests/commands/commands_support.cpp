/*
 * Gives the command tests a main window over a game begun with QuickPlay; the window is made and
 * registered last, and on the way down it is unregistered before it is destroyed, so the
 * registered pointer never outlives it.
 */
#include "tests/commands/commands_support.h"

#include "app/app_state.h"
#include "app/entry.h"
#include "cards/card_strip.h"
#include "cards/cards_state.h"
#include "display/display_state.h"
#include "display/status_layout.h"
#include "display/table_layout.h"
#include "display/table_services.h"
#include "platform/picture_box.h"
#include "settings/option_set.h"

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

// Empties the list, so the next count covers only what is shown afterwards.
QStringList CommandsTest::TakeMessages() {
  QStringList taken = messages;
  messages.clear();
  return taken;
}

void CommandsTest::LayTable() {
  LayStandardTable(*form, 800, 600);
}
