// The status bar's "?" and hint buttons after the window was laid out
// again while the computer was on turn (a box of its pegging up): a resize
// of the window and OK in the preferences draw the whole bar again, the row
// of buttons with it.

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/game_state.h"
#include "shell/preferences/config_form.h"
#include "shell/preferences/config_state.h"
#include "shell/preferences/option_boxes.h"
#include "table/display/display_state.h"
#include "table/display/status_bar.h"
#include "tests/shell/window/pointer_scene.h"

namespace {

class StatusRow : public PointerTest {
 protected:
  // How many pixels of the button's cell differ from the bar's background:
  // its picture (none when the cell is blank).
  int DrawnPixels(int button) const {
    const QImage& bar = form->picStatusBar->Surface();
    const QRgb back = form->picStatusBar->BackColor().rgb();
    const int left = Layout.ButtonRowLeft + (button - 1) * (Layout.ButtonSize + 2);
    int drawn = 0;
    for (int y = 5; y < Layout.ButtonSize - 1; ++y)
      for (int x = left + 3; x < left + Layout.ButtonSize - 2; ++x)
        if (bar.pixel(x, y) != back) ++drawn;
    return drawn;
  }
};

TEST_F(StatusRow, TheHelpAndHintButtonsAreDrawnAgainWhenTheBarIsLaidOutAfresh) {
  struct Case {
    const char* what;
    std::function<void()> relayout;
  } cases[] = {
      {"a resize of the window",
       [this] {
         form->resize(form->width() + 60, form->height() + 40);
         QCoreApplication::processEvents();
         form->Form_Resize();
       }},
      {"the window maximised",
       [this] {
         form->showMaximized();
         QCoreApplication::processEvents();
         form->Form_Resize();
       }},
      {"the window restored from maximised",
       [this] {
         form->showNormal();
         QCoreApplication::processEvents();
         form->Form_Resize();
       }},
      {"OK in the preferences",
       [] {
         Config.PrefPanel = kPageDealing;
         Config.PrefPanelNode = kPrefPanelNodes[kPageDealing];
         SetConfigDriver([](ConfigForm& f) {
           QCheckBox* dealer = f.Box(kBoxDealIndicator);
           ASSERT_TRUE(dealer->isVisible());
           QTest::mouseClick(dealer, Qt::LeftButton, {}, QPoint(6, dealer->height() / 2));
           QTest::mouseClick(f.OKButton(), Qt::LeftButton);
         });
         ShowConfigWindow();
         SetConfigDriver({});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The play with the player on turn, then the computer's turn: its
    // pegging's box is up while the window is laid out again.
    Playing({Card(1, 7), Card(2, 9)});
    Hand({Card(3, 10), Card(4, 11)});
    RedrawStatusBar(true);
    ASSERT_GT(DrawnPixels(kBarHelpButton), 20) << "drawn before";
    ASSERT_GT(DrawnPixels(kBarHintButton), 20);
    Game.WhoseTurn = kOpponentSide;
    Game.PlayStatus = kStatusOpponentActs;
    c.relayout();
    EXPECT_GT(DrawnPixels(kBarHelpButton), 20) << "the \"?\" button";
    EXPECT_GT(DrawnPixels(kBarHintButton), 20) << "the hint button";
    // The bar the relayout hid comes back, and refreshes piece by piece again.
    EXPECT_TRUE(form->picStatusBar->isVisible());
    EXPECT_FALSE(Layout.StatusRefreshHeld);
  }
}

}  // namespace
