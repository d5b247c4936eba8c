// The preferences window, the file selector and the online alignment window
// worked with the keyboard alone: the control that has the keyboard is drawn
// plainly, Tab goes through the controls in the order they are drawn, Return
// presses the default button or the focused one, Space the focused one, and
// Escape leaves.

#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "online/online_state.h"
#include "shell/preferences/config_page_widgets.h"
#include "shell/preferences/config_state.h"
#include "shell/preferences/file_selector.h"
#include "shell/preferences/pref_neg_form.h"
#include "shell/record_windows/record_windows.h"
#include "table/audio/audio_state.h"
#include "tests/shell/preferences/preferences_support.h"
#include "tests/support/keyboard_walk.h"

namespace {

// A mark drawn plainly: a dotted frame round a caption or an entry has a few
// dozen dots at the least; a rim that only turns blue has none.
constexpr int kPlainMark = 30;

// Sends key presses to the open windows and looks at where the keyboard goes and what the keys do.
// TabWalk gathers the controls in Tab order; OutOfDrawnOrder and MissedByTab then report what is
// wrong with that walk, so an empty text means all is well. Select runs the file selector with a
// driver, as the preferences tests do with OpenAt.
class Keyboard : public PreferencesTest {
 protected:
  void SetUp() override {
    // The base set-up runs first, so the devices and speech set below are what the tests start
    // with.
    PreferencesTest::SetUp();
    App.WaveDevicePresent = App.MidiDevicePresent = true;
    Audio.SpeechRecAvailable = true;
  }
  // Hands back what the selector returned. Each act here ends with a key that leaves the window,
  // and the driver is cleared afterwards because it refers to the caller's act.
  QString Select(const QString& kind, const QString& filter, const QString& current,
                 const std::function<void(SelectorForm&)>& act) {
    SetSelectorDriver([&](SelectorForm& f) { act(f); });
    const QString result = GetFileSpec(kind, filter, current);
    SetSelectorDriver({});
    return result;
  }
  static constexpr const char* kSounds = "Sounds (*.wav) | *.wav";
  static constexpr const char* kPictures = "Bitmaps(*.jpg;*.wmf;*.bmp)| *.jpg;*.wmf;*.bmp;*.png";
  static constexpr const char* kMusic = "Music Files (*.mid; *.mp3; *.wma) | *.mid;*.mp3;*.wma";
};

// ---- The preferences window ------------------------------------------------

TEST_F(Keyboard, ThePreferencesTabFromTheTreeThroughThePageToTheRowAtTheFoot) {
  OpenAt(kPageAnimation, [](ConfigForm& f) {
    ASSERT_EQ(KeyboardAt(&f), f.Tree()) << "the set-up gives the tree the keyboard";
    const QList<QWidget*> walk = TabWalk(&f);
    // The walk leaves out the tree at its start and ends with it. Eight stops are five at the
    // foot, the tree, and at least two on the page.
    ASSERT_GE(walk.size(), 8);
    EXPECT_TRUE(f.Page(kPageAnimation)->isAncestorOf(walk.first())) << Describe(walk.first()).toStdString();
    // Takes the five stops before the closing tree. With eight stops this is mid(2, 5), entries 2
    // to 6, and entry 7 is the tree.
    const QList<QWidget*> foot = walk.mid(walk.size() - 6, 5);
    EXPECT_EQ(Lines(Describe(foot)), Lines({"QCheckBox \"Button Navigator\"", "QCheckBox \"Save Preferences\"",
                                            "QPushButton \"Help\"", "QPushButton \"OK\"", "QPushButton \"Cancel\""}));
    EXPECT_EQ(walk.last(), f.Tree()) << "and round to the tree";
    // The walk has come round to the tree, so one step back must land on the last control at the
    // foot.
    PressKey(&f, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(KeyboardAt(&f), f.CancelButton()) << "Shift+Tab goes back from the tree to the foot";
    EXPECT_EQ(Lines(OutOfDrawnOrder(walk)), "");
    EXPECT_EQ(Lines(MissedByTab(&f, walk)), "");
  });
}

TEST_F(Keyboard, EveryPageTabsAsDrawnAndMissesNoControlInBothNavigators) {
  for (const bool buttons : {false, true}) {
    // Preferences hold true as -1. This is set before the window opens, so that it opens with the
    // navigator under test.
    Options.ButtonNavigator = buttons ? -1 : 0;
    for (int page = 0; page < kPageCount; ++page) {
      if (page == kPageDescription) continue;
      SCOPED_TRACE(std::string(buttons ? "buttons, page " : "tree, page ") + std::to_string(page));
      OpenAt(page, [&](ConfigForm& f) {
        // A failed ASSERT leaves the lambda alone, so the loops still go on to the remaining
        // pages.
        ASSERT_EQ(f.ShownPage(), page);
        const QList<QWidget*> walk = TabWalk(&f);
        EXPECT_EQ(Lines(OutOfDrawnOrder(walk)), "");
        EXPECT_EQ(Lines(MissedByTab(&f, walk)), "");
      });
    }
  }
}

TEST_F(Keyboard, ThePreferencesShowWhereTheKeyboardIs) {
  OpenAt(kPageAnimation, [](ConfigForm& f) {
    EXPECT_GE(FocusMarkPixels(f.Tree(), f.CancelButton()), kPlainMark) << "the tree's chosen page";
    EXPECT_GE(FocusMarkPixels(f.OKButton(), f.Tree()), kPlainMark) << "OK";
    EXPECT_GE(FocusMarkPixels(f.Box(kBoxNoAnimation), f.Tree()), kPlainMark) << "a box";
  });
}

TEST_F(Keyboard, ReturnAndEnterPressOKWhereverTheKeyboardIsButOnAnotherButton) {
  // Each case ticks the same box with Space, moves to one place and presses one key. The last
  // field parts the ways out that store the tick (OK) from those that drop it (Cancel and Escape).
  struct Case {
    const char* where;
    Qt::Key key;
    const char* keyName;
    bool kept;  // the box ticked with Space is stored
  } cases[] = {{"tree", Qt::Key_Return, "Return", true},    {"box", Qt::Key_Enter, "keypad Enter", true},
               {"OK", Qt::Key_Return, "Return", true},      {"OK", Qt::Key_Space, "Space", true},
               {"Cancel", Qt::Key_Return, "Return", false}, {"box", Qt::Key_Escape, "Escape", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keyName) + " on " + c.where);
    // Cleared for each case. A tick stored by the case before would open the box ticked, and Space
    // would then clear it.
    Options.NoAnimation = 0;
    // Lives outside the lambda and starts false, so a case that stops early is reported as not
    // closed.
    bool closed = false;
    OpenAt(kPageAnimation, [&](ConfigForm& f) {
      QCheckBox* box = f.Box(kBoxNoAnimation);
      ASSERT_TRUE(TabTo(&f, box));
      PressKey(&f, Qt::Key_Space);
      ASSERT_TRUE(box->isChecked());
      // The box is the default place, and the names below replace it. They are compared as QString
      // because comparing two char pointers would compare addresses.
      QWidget* where = box;
      if (QString(c.where) == "tree") where = f.Tree();
      if (QString(c.where) == "OK") where = f.OKButton();
      if (QString(c.where) == "Cancel") where = f.CancelButton();
      // In the box cases the keyboard is there already; for the tree, Tab has to go round by way
      // of the foot.
      ASSERT_TRUE(TabTo(&f, where));
      // Qt marks the Enter key of the number pad with KeypadModifier, so the press carries it as a
      // real one would.
      PressKey(&f, c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
      closed = !f.isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(Options.NoAnimation != 0, c.kept);
  }
}

TEST_F(Keyboard, TheCustomCardBackIsReachedFromPredefinedByTheArrowKeys) {
  for (Qt::Key key : {Qt::Key_Down, Qt::Key_Right}) {
    SCOPED_TRACE(key == Qt::Key_Down ? "Down" : "Right");
    // Set again for each key, so that both rounds open with the predefined back chosen.
    Options.CardPicture = 1;
    OpenAt(kPageCardBacks, [&](ConfigForm& f) {
      QRadioButton* predefined = f.Widgets().optCardBack[0];
      QRadioButton* custom = f.Widgets().optCardBack[1];
      ASSERT_TRUE(predefined->isChecked());
      // In an exclusive group of radio buttons Tab stops at the checked one, so the custom button
      // has to be reached with the arrow keys.
      ASSERT_TRUE(TabTo(&f, predefined)) << "Tab reaches the group at its choice";
      PressKey(&f, key);
      EXPECT_EQ(KeyboardAt(&f), custom);
      EXPECT_TRUE(custom->isChecked());
      EXPECT_TRUE(f.Widgets().Command13->isEnabled()) << "Browse... for the custom back";
      // Up undoes both Down and Right, and the choice has to move with the keyboard again.
      PressKey(&f, Qt::Key_Up);
      EXPECT_TRUE(predefined->isChecked()) << "and back";
    });
  }
}

// ---- The file selector -----------------------------------------------------

TEST_F(Keyboard, TheSelectorTakesTheFileTheArrowKeysReach) {
  const QString first = touch(root() + "/sounds/a.wav");
  const QString second = touch(root() + "/sounds/b.wav");
  // A third file below the wanted one, so that a press moving two rows, or to the end of the list,
  // would be noticed.
  touch(root() + "/sounds/c.wav");
  // Return and Enter are pressed while the list has the keyboard; the Space case first tabs on to
  // OK.
  struct Case {
    const char* how;
    Qt::Key key;
  } cases[] = {
      {"Return in the list", Qt::Key_Return}, {"Space on OK", Qt::Key_Space}, {"Enter in the list", Qt::Key_Enter}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    const QString result = Select("Sound Effect", kSounds, first, [&](SelectorForm& f) {
      // A sound device is set as present, so a pick would be played if AutoSound stayed on.
      f.AutoSound()->setChecked(false);
      ASSERT_TRUE(TabTo(&f, f.FileList()));
      PressKey(&f, Qt::Key_Down);
      EXPECT_EQ(f.Selection(), QDir(root() + "/sounds").absoluteFilePath("b.wav")) << "Current Selection";
      if (c.key == Qt::Key_Space) {
        ASSERT_TRUE(TabTo(&f, f.OKButton()));
      }
      PressKey(&f, c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
      EXPECT_FALSE(f.isVisible());
    });
    // Both paths are cleaned, so that the comparison is about the file and not about how its path
    // is spelled.
    EXPECT_EQ(QDir::cleanPath(result), QDir::cleanPath(second));
  }
}

TEST_F(Keyboard, TheSelectorOpensTheFolderTheArrowKeysReachWhenTabGoesOn) {
  const QString start = touch(root() + "/sounds/a.wav");
  // The inner folder holds one file, which must become the selection without being picked by hand.
  const QString inner = touch(root() + "/sounds/more/z.wav");
  const QString result = Select("Sound Effect", kSounds, start, [&](SelectorForm& f) {
    f.AutoSound()->setChecked(false);
    ASSERT_TRUE(TabTo(&f, f.FolderList()));
    // "[..]" leads up, "[more]" in.
    for (int presses = 0; f.FolderList()->currentItem() == nullptr || f.FolderList()->currentItem()->text() != "[more]";
         ++presses) {
      // Keeps the loop finite: without this bound a list lacking "[more]" would be walked for
      // ever. With two entries, the third try fails.
      ASSERT_LT(presses, f.FolderList()->count()) << "[more] is listed";
      PressKey(&f, Qt::Key_Down);
    }
    EXPECT_EQ(QDir(f.Folder()), QDir(root() + "/sounds")) << "the highlight alone opens nothing";
    // Leaving the list is what opens the highlighted folder. The file list is then refilled from
    // it and its first file picked, so OK returns z.wav.
    PressKey(&f, Qt::Key_Tab);
    EXPECT_EQ(QDir(f.Folder()), QDir(root() + "/sounds/more"));
    EXPECT_EQ(f.FileList()->item(0)->text(), "z.wav");
    ASSERT_TRUE(TabTo(&f, f.OKButton()));
    PressKey(&f, Qt::Key_Return);
  });
  EXPECT_EQ(QDir::cleanPath(result), QDir::cleanPath(inner));
}

// The arrow keys go on from the entry the keyboard stands on: in the folder
// list the keyboard comes to the way up, "[..]", and the first Down takes the
// folder after it; in the file list the first Down takes the file after the
// one chosen, or, with none chosen yet, chooses the first file, where the
// keyboard came to. The sound, card-back and music selectors alike.
TEST_F(Keyboard, TheFirstDownInTheSelectorsListsGoesOnFromWhereTheKeyboardStands) {
  // The selector opens at the player's home folder when no file is chosen.
  const QString home = root() + "/home";
  // "inner" sorts before "outer", so it is the entry the first Down from "[..]" must reach;
  // "outer" would show a step too many.
  QDir().mkpath(home + "/inner");
  QDir().mkpath(home + "/outer");
  // Kept so that the environment can be put back at the end, since HOME is shared by the whole
  // process.
  const QByteArray playersHome = qgetenv("HOME");
  qputenv("HOME", home.toLocal8Bit());
  struct Case {
    const char* kind;
    const char* filter;
    const char* type;
    bool chosen;  // the selector opens with the first file chosen
  } cases[] = {
      {"Sound Effect", kSounds, "wav", false}, {"Custom Card Back", kPictures, "png", false},
      {"Music", kMusic, "mid", false},         {"Custom Card Back", kPictures, "png", true},
      {"Music", kMusic, "mid", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << (c.chosen ? ", a file chosen" : ", none chosen"));
    // Files of earlier cases stay in the folder, but each filter lets through just the a and b of
    // its own type, so the list has two entries every time.
    const QString a = touch(home + "/a." + c.type), b = touch(home + "/b." + c.type);
    Select(c.kind, c.filter, c.chosen ? a : QString("[none]"), [&](SelectorForm& f) {
      // Touched just when it is shown, since the cases cover different kinds of selector.
      if (f.AutoSound()->isVisible()) f.AutoSound()->setChecked(false);
      ASSERT_EQ(QDir(f.Folder()), QDir(home));
      ASSERT_TRUE(TabTo(&f, f.FileList()));
      PressKey(&f, Qt::Key_Down);
      // With a.wav or its like chosen, Down goes from row 0 to b. With none chosen, the same key
      // chooses a, where the keyboard already stood.
      EXPECT_EQ(f.Selection().toStdString(), (c.chosen ? b : a).toStdString()) << "Current Selection";

      ASSERT_TRUE(TabTo(&f, f.FolderList()));
      ASSERT_NE(f.FolderList()->currentItem(), nullptr);
      ASSERT_EQ(f.FolderList()->currentItem()->text().toStdString(), "[..]") << "the keyboard stands on the way up";
      PressKey(&f, Qt::Key_Down);
      ASSERT_NE(f.FolderList()->currentItem(), nullptr);
      EXPECT_EQ(f.FolderList()->currentItem()->text().toStdString(), "[inner]");
      EXPECT_TRUE(f.FolderList()->currentItem()->isSelected()) << "the folder reached is marked";
      // Tab leaves the folder list and so opens the highlighted folder.
      PressKey(&f, Qt::Key_Tab);
      EXPECT_EQ(QDir::cleanPath(f.Folder()).toStdString(), QDir::cleanPath(home + "/inner").toStdString());
      PressKey(&f, Qt::Key_Escape);
    });
  }
  // Reached even when a case fails, because the ASSERTs inside the lambda end that lambda and not
  // the test.
  qputenv("HOME", playersHome);
}

TEST_F(Keyboard, TheSelectorTabsAsDrawnAndEscapeCancels) {
  const QString start = touch(root() + "/sounds/a.wav");
  touch(root() + "/sounds/b.wav");
  const QString result = Select("Sound Effect", kSounds, start, [&](SelectorForm& f) {
    f.AutoSound()->setChecked(false);
    const QList<QWidget*> walk = TabWalk(&f);
    EXPECT_EQ(Lines(OutOfDrawnOrder(walk)), "");
    EXPECT_EQ(Lines(MissedByTab(&f, walk)), "");
    EXPECT_GE(FocusMarkPixels(f.OKButton(), f.FileList()), kPlainMark);
    ASSERT_TRUE(TabTo(&f, f.FileList()));
    // Moves the selection to b.wav first, so that getting a.wav back shows Escape dropping the
    // change.
    PressKey(&f, Qt::Key_Down);
    PressKey(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
  });
  EXPECT_EQ(result, start) << "Escape is Cancel: the file the selector opened with";
}

// ---- The online alignment window -------------------------------------------

class AlignmentKeyboard : public Keyboard {
 protected:
  // The driver is handed a plain QDialog and the cast is unchecked. It holds because ShowPrefNeg
  // is the call that opens the window here.
  void Run(const std::function<void(PrefNegForm&)>& act) {
    SetRecordWindowDriver([&](QDialog& window) { act(static_cast<PrefNegForm&>(window)); });
    ShowPrefNeg();
    SetRecordWindowDriver({});
  }
};

TEST_F(AlignmentKeyboard, TheWindowOpensAtItsFirstBoxAndTabsThroughEveryBoxAsDrawn) {
  Online.OnlinePrefs = 2 + 128;  // six cards, 121 points
  Run([](PrefNegForm& w) {
    ASSERT_EQ(KeyboardAt(&w), w.check2[13]) << Describe(KeyboardAt(&w)).toStdString();  // "Three Card (N)"
    EXPECT_GE(FocusMarkPixels(w.check2[13], w.OKButt), kPlainMark);
    const QList<QWidget*> walk = TabWalk(&w);
    EXPECT_EQ(Lines(OutOfDrawnOrder(walk)), "");
    EXPECT_EQ(Lines(MissedByTab(&w, walk)), "");
    // The walk comes back to the box it began at, which is counted once, so 25 stops are 25
    // different controls.
    EXPECT_EQ(walk.size(), 18 + 7) << "eighteen boxes and seven buttons";
  });
}

TEST_F(AlignmentKeyboard, ReturnPressesTheFocusedButtonAndOtherwiseOK) {
  // 2 + 128 is 130, which does not contain the bit 4096. Finding that bit at the end shows that
  // the preset was applied and stored.
  Online.OnlinePrefs = 2 + 128;
  Run([](PrefNegForm& w) {
    ASSERT_TRUE(TabTo(&w, w.ClrButt[3]));  // "= Noddy"
    PressKey(&w, Qt::Key_Return);
    EXPECT_TRUE(w.isVisible()) << "the preset, not OK";
    EXPECT_TRUE(w.check2[13]->isChecked()) << "Noddy's three cards";
    // A box does not take Return for itself, so the key goes to the default button.
    ASSERT_TRUE(TabTo(&w, w.check2[5]));
    PressKey(&w, Qt::Key_Return);
    EXPECT_FALSE(w.isVisible()) << "OK from a box";
  });
  EXPECT_EQ(Online.OnlinePrefs & 4096, 4096) << "the preset was stored by OK";
}

}  // namespace
