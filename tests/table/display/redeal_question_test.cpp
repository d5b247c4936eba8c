// The table while the game's commands ask "Are You Sure?": the cards stay
// where they lie until the question is answered.

#include <QApplication>
#include <QTimer>

#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "shell/commands/game_commands.h"
#include "table/display/redraw.h"
#include "tests/table/display/table_scene.h"

namespace {

// The middle of the play on the screen, the pile's place and its picture.
class RedealQuestion : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    ShowMidPlay();
    Options.NoRUSure = 0;
    before = Shot();
    pile = form->DiscardArea->geometry().translated(form->Table->pos());
  }
  QImage before;
  QRect pile;
};

TEST_F(RedealQuestion, ThePileStaysDrawnWhileRedealFreshGameIsAsked) {
  QImage during;
  QString asked;
  SetMessageResponder([&](const QString& text, const QString& title) {
    asked = title + "|" + text;
    during = Shot();
    return 2;  // No
  });
  ClickmenuDeal();
  EXPECT_EQ(asked, "Redeal Fresh Game|Are You Sure?");
  ASSERT_FALSE(during.isNull());
  EXPECT_EQ(during.copy(pile), before.copy(pile)) << "the pile is drawn while the question is open";
  EXPECT_EQ(Shot().copy(pile), before.copy(pile)) << "and after No";
}

// The same with the real box open in its own event loop: the window is
// painted again while the box waits for the answer.
TEST_F(RedealQuestion, ThePileStaysOnTheScreenWhileTheRealBoxWaits) {
  SetMessageResponder({});
  QImage during;
  // Once the box is up, the window is grabbed and the box answered No.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box || !box->isVisible()) return;
    during = form->Client->grab().toImage().convertToFormat(QImage::Format_RGB32);
    PressMessageButton(2);
  });
  watch.start(10);
  ClickmenuDeal();
  watch.stop();
  ASSERT_FALSE(during.isNull());
  EXPECT_EQ(during.copy(pile), before.copy(pile)) << "the pile is drawn while the question is open";
}

}  // namespace
