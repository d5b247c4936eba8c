// The table reaches the window above it only through its view: the game's
// view hands over the window's own surfaces, and with no view installed (a
// headless program) the table draws nothing and fails nowhere.

#include "table/display/shell_view.h"

#include "platform/desktop/picture_box.h"
#include "shell/app/layer_services.h"
#include "shell/window/main_form.h"
#include "table/display/hands.h"
#include "table/display/redraw.h"
#include "table/display/status_bar.h"
#include "table/display/table_cards.h"
#include "table/scoresheet/banners.h"
#include "table/scoresheet/scoresheet.h"
#include "tests/table/display/table_scene.h"

namespace {

class ShellViewTest : public TableTest {};

TEST_F(ShellViewTest, TheGamesViewHandsOverTheWindowsOwnSurfaces) {
  TableSurfaces* s = TheShellView().Surfaces();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Window, form.get());
  EXPECT_EQ(s->Table, form->Table);
  EXPECT_EQ(s->picStatusBar, form->picStatusBar);
  EXPECT_EQ(s->picBanner, form->picBanner);
  EXPECT_EQ(s->cmdScore, form->cmdScore);
  EXPECT_EQ(s->picFloatCard, form->picFloatCard);
  EXPECT_EQ(TheShellView().FindSurface("DeckBox"), static_cast<QWidget*>(form->DeckBox));
}

TEST_F(ShellViewTest, WithNoViewTheTableDrawsNothingAndReportsNothing) {
  ShowMidPlay();
  const QImage before = Shot();
  InstallShellView(nullptr);
  RedrawDisplay();
  ShowPlayer(true);
  ClearPlayerHilites();
  DrawButtonDown(kBarGameCounters);
  RedrawScoresheet();
  CheckScoremasts(kMastsAndSheet);
  InstallTableServices();
  EXPECT_TRUE(messages.isEmpty()) << messages.join(" / ").toStdString();
  EXPECT_TRUE(systemBoxes.isEmpty()) << systemBoxes.join(" / ").toStdString();
  EXPECT_EQ(Shot(), before);
}

}  // namespace
