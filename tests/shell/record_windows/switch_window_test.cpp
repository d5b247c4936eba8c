// The player window belongs to the player even while the computer plays his
// side: it shows the normal pointer, not the wait pointer of the play. It
// stands in the middle of the screen, puts the pointer where the player is
// likely to go next, and opens its help at its own page.

#include <QAbstractButton>
#include <QCursor>
#include <QDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include "foundation/app/app_state.h"
#include "foundation/app/pointers.h"
#include "foundation/settings/option_set.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/entry.h"
#include "shell/commands/commands_state.h"
#include "shell/commands/help.h"
#include "shell/record_windows/record_windows.h"
#include "shell/record_windows/switch_form.h"
#include "shell/window/main_form.h"
#include "tests/records/records_support.h"

namespace {

class SwitchWindow : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    for (const char* name : {"bob", "fred"}) touch(App.UserFilesFolder + "/" + name + ".cbs", "-1,-1,-1,-1,-1,-1,0,0\r\n");
  }
  void TearDown() override {
    SetRecordWindowDriver({});
    if (QWidget* help = HelpWindow()) delete help;
    RecordsTest::TearDown();
  }
  // Waits (bounded) until the pointer stands on the middle of the button.
  static bool PointerOn(const QAbstractButton* button) {
    return QTest::qWaitFor([button] { return QCursor::pos() == button->mapToGlobal(button->rect().center()); },
                           5000);
  }
  static void ClickWhereDrawn(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }
};

}  // namespace

TEST_F(SwitchWindow, TheAutoPlayersSkillIsChosenWithTheNormalPointer) {
  App.ForcePointer = true;
  SetMousePointer(kPointerWait);
  Scoring.AutoPlayActive = true;
  int shown = -1;
  SetRecordWindowDriver([&](QDialog& window) {
    shown = App.CurrentPointerCode;
    window.reject();
  });
  ShowAutoPlayerSelector();
  SetRecordWindowDriver({});
  Scoring.AutoPlayActive = false;
  EXPECT_EQ(shown, kPointerNormal);
}

TEST_F(SwitchWindow, WithAutoDialogThePointerGoesToTheButtonOfEachOffer) {
  Options.AutoDialog = -1;
  struct Case {
    const char* offer;
    int mode;  // -1: the auto-player's skill
    const char* button;
  };
  const Case cases[] = {{"start-up choice", 1, "cmdCancel"},
                        {"switch players", 3, "cmdCancel"},
                        {"opponent's skill", 5, "cmdOK"},
                        {"rename", 99, "cmdAddCancel"},
                        {"auto-player's skill", -1, "cmdCancel"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offer);
    QCursor::setPos(1, 1);
    bool reached = false;
    SetRecordWindowDriver([&](QDialog& window) {
      auto* button = window.findChild<QAbstractButton*>(c.button);
      ASSERT_TRUE(button);
      reached = PointerOn(button);
    });
    if (c.mode < 0) {
      ShowAutoPlayerSelector();
    } else {
      Records.SwitchFormMode = c.mode;
      ShowSwitchForm();
    }
    EXPECT_TRUE(reached);
  }
}

TEST_F(SwitchWindow, AddPutsThePointerOnTheNameFramesCancel) {
  Options.AutoDialog = -1;
  Records.SwitchFormMode = 3;
  bool atFrameCancel = false;
  SetRecordWindowDriver([&](QDialog& window) {
    auto& form = static_cast<SwitchForm&>(window);
    ASSERT_TRUE(PointerOn(form.cmdCancel));
    ClickWhereDrawn(form.cmdAdd);
    atFrameCancel = PointerOn(form.cmdAddCancel);
    ClickWhereDrawn(form.cmdAddCancel);
    ClickWhereDrawn(form.cmdCancel);
  });
  ShowSwitchForm();
  EXPECT_TRUE(atFrameCancel);
}

// With the name frame of Add open over the list's foot, the list's frame
// "Select Player Name" is closed by its bottom line above the name frame,
// where the name frame hid it; Cancel gives the list its whole frame back.
TEST_F(SwitchWindow, TheListsFrameKeepsItsBottomLineWhileANameIsAdded) {
  for (const int mode : {3, 1}) {
    SCOPED_TRACE(mode == 3 ? "switch players" : "the start-up choice");
    Records.SwitchFormMode = mode;
    // The rows of the list's frame, below its lowest choice and above the
    // name frame, where a line runs across the frame's inside.
    const auto bottomLine = [](SwitchForm& form) {
      const QImage shot = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
      const QRect list = form.Frame1->geometry();
      // Inside the frame, left of the choices.
      const QRgb back = shot.pixel(list.left() + 4, list.center().y());
      int lines = 0;
      const int below = list.top() + form.Option1[5]->geometry().bottom() + 1;
      const int above = form.Frame2->isVisible() ? form.Frame2->y() : list.bottom() + 1;
      for (int y = below; y < above; ++y) {
        int across = 0;
        for (int x = list.left() + 6; x < list.right() - 6; ++x) across += qGray(shot.pixel(x, y)) < qGray(back) - 20;
        lines += across >= list.width() - 14;
      }
      return lines;
    };
    int open = -1, closed = -1;
    SetRecordWindowDriver([&](QDialog& window) {
      auto& form = static_cast<SwitchForm&>(window);
      ClickWhereDrawn(form.cmdAdd);
      ASSERT_TRUE(form.Frame2->isVisible());
      ASSERT_EQ(form.Frame1->title(), "Select Player Name");
      open = bottomLine(form);
      ClickWhereDrawn(form.cmdAddCancel);
      closed = bottomLine(form);
      window.done(QDialog::Accepted);
    });
    ShowSwitchForm();
    EXPECT_GE(open, 1) << "the bottom line under the name frame";
    EXPECT_GE(closed, 1) << "the bottom line once the name frame is closed";
  }
}

TEST_F(SwitchWindow, ItStandsInTheMiddleOfTheScreenWhereverTheMainWindowIs) {
  MainForm main;
  SetTheMainForm(&main);
  main.setGeometry(20, 20, 320, 240);
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  // Its middle is the screen's, ten pixels low (within the frame's few
  // pixels), also where a long title has widened it.
  const QPoint middle = main.screen()->availableGeometry().center() + QPoint(0, 10);
  for (const int mode : {3, 99, 5}) {
    SCOPED_TRACE(mode);
    QRect placed;
    SetRecordWindowDriver([&](QDialog& window) { placed = window.frameGeometry(); });
    Records.SwitchFormMode = mode;
    ShowSwitchForm();
    EXPECT_LE((placed.center() - middle).manhattanLength(), 6)
        << placed.center().x() << "," << placed.center().y() << " for " << middle.x() << "," << middle.y();
  }
  main.hide();
  SetTheMainForm(nullptr);
}

TEST_F(SwitchWindow, F1OpensTheHelpOfTheOffer) {
  App.InstallFolder = DURAVOZO_DATA_DIR;
  CheckCanDoHTMLHelp();
  struct Case {
    int mode;
    bool selfPlaying;
    int topic;
    const char* page;
  };
  for (const Case& c : {Case{3, false, 1012, "Player_menu.html"}, Case{5, false, 2100, "2013.html"},
                        Case{5, true, 1006, "1034.html"}}) {
    SCOPED_TRACE(c.topic);
    Commands.HelpPageShown.clear();
    Scoring.AutoPlayActive = c.selfPlaying;
    SetRecordWindowDriver([](QDialog& window) { QTest::keyClick(&window, Qt::Key_F1); });
    Records.SwitchFormMode = c.mode;
    ShowSwitchForm();
    Scoring.AutoPlayActive = false;
    EXPECT_EQ(Commands.HelpTopicShown, c.topic);
    EXPECT_EQ(Commands.HelpPageShown, c.page);
  }
}
