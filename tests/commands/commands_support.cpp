#include "tests/commands/commands_support.h"

#include "app/app_state.h"
#include "app/entry.h"
#include "platform/event_pump.h"
#include "settings/option_set.h"

void CommandsTest::SetUp() {
  GameTest::SetUp();
  App.ContinueMode = true;
  platform::SetTickSource([this] { return tick_ += 1000; });
  Options.NoAnimation = -1;
  Options.QuickDeal = -1;
  Options.QuietDeal = -1;
  Options.QuickDisplayNow = -1;
  Options.SpeechModeType = 0;  // the refusal bell rings only without speech
  form = std::make_unique<MainForm>();
  SetTheMainForm(form.get());
}

void CommandsTest::TearDown() {
  SetTheMainForm(nullptr);
  form.reset();
  platform::SetTickSource({});
  GameTest::TearDown();
}

QStringList CommandsTest::TakeMessages() {
  QStringList taken = messages;
  messages.clear();
  return taken;
}
