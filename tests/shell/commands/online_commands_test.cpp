// The Online menu's Show Status and the online name fallback.

#include "shell/commands/online_commands.h"

#include "foundation/app/app_state.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "online/addresses.h"
#include "online/online_state.h"
#include "online/peer_events.h"
#include "tests/support/test_support.h"

using OnlineCommands = GameTest;

// Shift on the report's button shows it once more in developer mode for
// that moment; the player's own developer mode is kept either way.
TEST_F(OnlineCommands, ShiftClickKeepsDeveloperMode) {
  for (const bool developer : {false, true}) {
    ClearCommStackCodes();
    AddToCommStack("Out:", 1, "OR", "GO/");
    App.DeveloperMode = developer;
    QStringList boxes;
    SetMessageResponder([&](const QString& text, const QString& title) {
      boxes << title + "|" + text.left(20);
      App.ShiftClick = true;
      return 1;
    });
    ClickOnlineStatus();
    ASSERT_EQ(boxes.size(), 2) << developer;
    EXPECT_TRUE(boxes[0].startsWith("Online Status|Your online name is"));
    EXPECT_EQ(boxes[1], boxes[0]);
    EXPECT_EQ(App.DeveloperMode, developer);
  }
}

TEST_F(OnlineCommands, DetailShowsTheTrace) {
  ClearCommStackCodes();
  AddToCommStack("Out:", 1, "OR", "GO/");
  App.DeveloperMode = true;
  QStringList boxes;
  SetMessageResponder([&](const QString& text, const QString&) {
    boxes << text;
    return boxes.size() == 1 ? 2 : 1;
  });
  ClickOnlineStatus();
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_TRUE(boxes[1].endsWith("Out:(1):OR=GO/")) << boxes[1].toStdString();
}

TEST_F(OnlineCommands, UndefinedOnlineNameBecomesTheHostName) {
  for (const char* name : {"UNDEFINED", ""}) {
    Options.OnlineName = name;
    OnlineNameFallback();
    EXPECT_EQ(Options.OnlineName, WS_GetLocalHostName());
  }
  Options.OnlineName = "undefined";
  OnlineNameFallback();
  EXPECT_EQ(Options.OnlineName, "undefined");
}
