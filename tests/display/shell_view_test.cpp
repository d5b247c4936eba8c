// The table reaches the window above it only through its view: the game's
// view hands over the window's own surfaces, and with no view installed (a
// headless program) the table draws nothing and fails nowhere.

#include "display/shell_view.h"

#include "app/layer_services.h"
#include "display/hands.h"
#include "display/redraw.h"
#include "display/status_bar.h"
#include "display/table_cards.h"
#include "platform/picture_box.h"
#include "records/banners.h"
#include "records/scoresheet.h"
#include "tests/display/table_scene.h"
#include "window/main_form.h"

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
