/*
 * Checks how a card size follows from the window's height, the stored preferences and the
 * preferences dialog, and how the choice is written back. The tests put text values into the
 * registry store under the player's section, call a start, switch, check or save function, and
 * then read the shared state (Layout, Options, Config, Settings) or the store again. Because that
 * state is global and outlives a single call, the tables of cases reset it before each row;
 * otherwise one row would decide the next.
 */
#include "table/cards/card_size.h"

#include <QDirIterator>
#include <QFile>
#include <memory>

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "foundation/settings/registry.h"
#include "foundation/settings/settings_state.h"
#include "platform/core/registry_store.h"
#include "records/records_state.h"
#include "shell/app/entry.h"
#include "shell/preferences/config_state.h"
#include "shell/window/main_form.h"
#include "table/cards/cards_state.h"
#include "table/display/display_state.h"
#include "table/display/window_size.h"
#include "tests/support/test_support.h"

namespace {


QString KeyPath(const QString& section) { return QString(kMakerKey) + "\\" + ResolveSection(kAppName, section); }

// A value that was not written comes back as "(absent)", so a test can tell it from one stored as
// empty text.
QString Stored(const QString& name, const QString& section = "Andy") {
  return platform::RegistryStore::instance().readValue(KeyPath(section), name).value_or("(absent)");
}

void Store(const QString& name, const QString& text) {
  platform::RegistryStore::instance().writeValue(KeyPath("Andy"), name, text);
}

class CardSizeTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    App.ContinueMode = true;
    Records.PlayerName = "Andy";
    // A fixed screen keeps the results independent of the display of the machine that runs the
    // tests.
    Layout.ScreenOverride = QRect(0, 0, 1280, 1024);
    InstallStandardCards();
  }
  void TearDown() override {
    // The global pointer is cleared before the form is destroyed, so nothing can reach a dead form
    // through it.
    SetTheMainForm(nullptr);
    form.reset();
    GameTest::TearDown();
  }
  // A main window, not shown, of an outer height in pixels.
  MainForm& Window(int height) {
    // One form is made on first use and then only resized, so a test that calls this repeatedly
    // keeps the same window.
    if (!form) {
      form = std::make_unique<MainForm>();
      SetTheMainForm(form.get());
    }
    form->resize(800, height);
    return *form;
  }
  // A fresh start of the size choice with what the store holds.
  static void Fresh() {
    // Only the state in memory is reset. The store keeps its values, so a test that needs an empty
    // store must delete the key itself.
    ResetOptionSet();
    ResetCardSizeFlags();
    ResetSettingsState();
    Layout.CurrentRes = 0;
    Layout.ResIs640 = Layout.ResIs800 = Layout.ResIs1024 = Layout.ResIs1280 = Layout.ResIsCustom = false;
    Layout.CustomResOffered = false;
  }
  static QString Fits() {
    // One digit per size, small first: "1100" says that small and regular cards fit and the two
    // larger ones do not.
    return QString("%1%2%3%4")
        .arg(CardSizes.SmallCardsFit)
        .arg(CardSizes.RegularCardsFit)
        .arg(CardSizes.LargeCardsFit)
        .arg(CardSizes.HugeCardsFit);
  }

  std::unique_ptr<MainForm> form;
};

TEST_F(CardSizeTest, WhichSizesFitTheWindowsHeight) {
  const struct {
    // The heights come in pairs on either side of a limit: 453, 555 and 685 are the first at which
    // regular, large and extra large fit. Small is expected to fit even below the first limit.
    int height;
    const char* fits;  // small, regular, large, extra large
  } cases[] = {{452, "1000"}, {453, "1100"}, {554, "1100"}, {555, "1110"}, {684, "1110"}, {685, "1111"}};
  for (const auto& c : cases) {
    Window(c.height);
    SetCardLimits();
    EXPECT_EQ(Fits(), c.fits) << c.height;
  }
}

TEST_F(CardSizeTest, TheSizesChosenAtStart) {
  struct Case {
    const char* what;
    // The units digit is the size and the tens carry the mode: 14 is size 4 per window, 24 is size
    // 4 as the largest possible. The round tens belong to the mode below, so 10 gives no mode and
    // 20 still gives per window.
    const char* cardSize;
    // The stored number is the window's height, so "600" means 800 x 600, where 600 lies between
    // the limits 555 and 685 and extra large comes down to large. The older codes 1 and 2 become
    // 480 and 600, and "0" means a custom size.
    const char* resolution;
    bool safe, designComplete;
    short size;  // the card size in use afterwards (0: none switched to)
    bool perWindow, largest;
    short currentRes;
  };
  const Case cases[] = {
      {"extra large does not fit 800 x 600", "4", "600", false, true, 3, false, false, 600},
      {"nor large 640 x 480", "4", "480", false, true, 2, false, false, 480},
      {"per window size", "14", "1024", false, true, 4, true, false, 1024},
      {"largest possible", "24", "1024", false, true, 4, false, true, 1024},
      {"10 is no size", "10", "1024", false, true, 0, false, false, 1024},
      {"20 is no size, per window", "20", "1024", false, true, 0, true, false, 1024},
      {"safe mode: regular, the mode kept, the default window", "13", "768", true, true, 2, true, false, 600},
      {"the older code 1", "2", "1", false, true, 2, false, false, 480},
      {"the older code 2", "2", "2", false, true, 2, false, false, 600},
      {"a design without all sizes", "14", "1024", false, false, 2, false, false, 1024},
      {"a custom size without its measures", "2", "0", false, true, 2, false, false, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The key goes first, so that values stored for or by the previous case cannot leak into this
    // one.
    platform::RegistryStore::instance().deleteKey(KeyPath("Andy"));
    Fresh();
    Store("CardSize", c.cardSize);
    Store("Resolution", c.resolution);
    Settings.SafeMode = c.safe;
    Cards.DesignComplete = c.designComplete;
    int sizeReads = 0;
    ChooseSizesAtStart([&] { ++sizeReads; });
    EXPECT_EQ(sizeReads, 1);
    EXPECT_EQ(CurrentCardSize(), c.size);
    // The options hold -1 for true, so they are compared with 0 and not with true.
    EXPECT_EQ(Options.AutoSizePerWindow != 0, c.perWindow);
    EXPECT_EQ(Options.AutoSizeLargest != 0, c.largest);
    EXPECT_EQ(Layout.CurrentRes, c.currentRes);
    EXPECT_FALSE(Settings.HoldAutoSave) << "automatic saves are held only during the choice";
  }
}

TEST_F(CardSizeTest, AMaximisedStartSizesTheWindowFirst) {
  Fresh();
  Store("Resolution", "-1");
  Store("LastNonMaxRes", "768");
  Store("CardSize", "4");
  ChooseSizesAtStart({});
  EXPECT_TRUE(Layout.ResIs1024) << "the size a restore returns to";
  EXPECT_EQ(Layout.CurrentRes, -1) << "maximised once all preferences are read";
  EXPECT_EQ(CurrentCardSize(), 4) << "the usable screen's height holds extra large cards";

  // The store is not emptied here: CardSize is still 4 from the first half, and the custom height
  // of 600 is what brings it down to 3.
  Fresh();
  Store("Resolution", "0");
  Store("CustomHeight", "600");
  Store("CustomWidth", "900");
  ChooseSizesAtStart({});
  EXPECT_TRUE(Layout.ResIsCustom);
  EXPECT_EQ(Layout.CurrentRes, 600);
  EXPECT_EQ(Layout.CustomResCaption, "Custom (900 x 600)");
  EXPECT_EQ(CurrentCardSize(), 3) << "the custom height holds large cards at most";
}

TEST_F(CardSizeTest, StoringTheWindowSize) {
  struct Case {
    const char* what;
    std::function<void()> set;
    const char* resolution;
  };
  const Case cases[] = {
      {"640 x 480", [] { Layout.ResIs640 = true; }, "480"},
      {"1280 x 1024", [] { Layout.ResIs1280 = true; }, "1024"},
      {"custom", [] { Layout.ResIsCustom = true; }, "0"},
      {"maximised from 1024 x 768", [] { Layout.ResIs1024 = true, SwitchToResMax(); }, "-1"},
  };
  Window(600);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    // The form is shared by the cases, so its state goes back to normal before each.
    form->setWindowState(Qt::WindowNoState);
    // The custom measures are expected in the store in each case, also when the chosen size is not
    // the custom one.
    Options.CustomHeight = 700;
    Options.CustomWidth = 900;
    c.set();
    SaveWindowSize(-999);
    EXPECT_EQ(Stored("Resolution"), c.resolution);
    EXPECT_EQ(Stored("CustomHeight"), "700");
    EXPECT_EQ(Stored("CustomWidth"), "900");
  }

  // Before start-up ends, a maximise the preferences chose is still to come.
  SetTheMainForm(nullptr);
  Fresh();
  Layout.ResIs1024 = true;
  // With no form to ask, the -1 kept here must win over the ResIs1024 flag, or the maximise would
  // be lost from the store.
  Layout.CurrentRes = -1;
  SaveWindowSize(640);
  EXPECT_EQ(Stored("Resolution"), "-1");

  platform::RegistryStore::instance().deleteKey(KeyPath("Andy"));
  // Under this name neither save may write. The check is on the key itself, so a single stray
  // value would fail it.
  Records.PlayerName = kFinishingName;
  SaveWindowSize(640);
  SaveCardSize();
  EXPECT_FALSE(platform::RegistryStore::instance().keyExists(KeyPath(kFinishingName)));
}

TEST_F(CardSizeTest, TheCardSizeIsStoredWithItsMode) {
  CheckmenuCards(2);
  Options.AutoSizePerWindow = -1;
  SaveCardSize();
  // The text keeps a leading space, which reading it as an integer passes over. Mode per window
  // and size 2 make 12; the fixed mode stores the size alone.
  EXPECT_EQ(Stored("CardSize"), " 12");
  EXPECT_EQ(IniReadInteger("Andy", "CardSize", 0), 12);
  Options.AutoSizePerWindow = 0;
  SaveCardSize();
  EXPECT_EQ(Stored("CardSize"), " 2") << "stored even at the default";
}

TEST_F(CardSizeTest, ASwitchInTheFixedModeSavesThePreferences) {
  // An option that has nothing to do with cards serves as the witness: once it is in the store,
  // the whole set of preferences was saved and not just the size.
  Options.OpponentSkill = 4;
  Settings.HoldAutoSave = true;
  SwitchToLargeCards(false);
  EXPECT_EQ(CurrentCardSize(), 3);
  EXPECT_EQ(Stored("OpponentSkill"), "(absent)");
  Settings.HoldAutoSave = false;
  SwitchToHugeCards(false);
  EXPECT_EQ(CurrentCardSize(), 4);
  EXPECT_EQ(Stored("OpponentSkill"), "4");
  EXPECT_EQ(Stored("CardSize"), " 4");
}

TEST_F(CardSizeTest, ADesignWithoutTheSizeFallsBackToTheStandardDesign) {
  SwitchToRegularCards(false);
  Options.CardDeckDesign = Options.CardBackDesign = "Parlour";
  // The digit in the file name is the size, so this is the file that the switch to large cards
  // needs.
  QFile::remove(App.InstallFolder + "/Cards/Layouts/Parlour3.txt");
  SwitchToLargeCards(false);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith(" Cannot Change Card Size|Cannot find file: "));
  EXPECT_EQ(CurrentCardSize(), 2) << "the cards stay as they were";
  EXPECT_EQ(Options.CardDeckDesign, "Standard");
  EXPECT_EQ(Stored("CardDeckDesign"), "Standard");
  EXPECT_EQ(Stored("CardBackDesign"), "Standard");
}

TEST_F(CardSizeTest, TheDialogsCheckOfAChosenWindowSize) {
  struct Case {
    const char* what;
    // The check is given the first two characters of the size's caption: "10" for 1024 x 768, "Cu"
    // for Custom.
    const char* prefix;
    // resizeOption 1 keeps a fixed size, 2 follows the window and 3 takes the largest. At 768
    // pixels size 4 fits, so option 2 gives 3; at the custom 500, between 453 and 555, only size 2
    // is left.
    short chosen, resizeOption;
    short expected;
  };
  const Case cases[] = {
      {"640 x 480 takes extra large down to regular", "64", 4, 1, 2},
      {"800 x 600 takes it to large", "80", 4, 1, 3},
      {"per window size: one below the largest that fits", "10", 2, 2, 3},
      {"largest possible", "12", 2, 3, 4},
      {"a custom height of 500", "Cu", 3, 1, 2},
      {"a custom height of 500, largest possible", "Cu", 1, 3, 2},
  };
  Options.CustomHeight = 500;
  Config.Visible = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Config.ChosenCardSize = c.chosen;
    Config.optCardResize = c.resizeOption;
    CheckCardSizes(c.prefix);
    EXPECT_EQ(Config.ChosenCardSize, c.expected);
    EXPECT_EQ(CurrentCardSize(), c.expected);
  }

  Config.ScreenSizeFilling = true;  // the list being filled: the fits only
  Config.ChosenCardSize = 4;
  CheckCardSizes("64");
  EXPECT_EQ(Config.ChosenCardSize, 4);
  EXPECT_EQ(Fits(), "1100");

  Config.Visible = false;
  // A height of 600 would give "1110", so the unchanged "1100" shows that the call did nothing.
  CheckCardSizes("80");
  EXPECT_EQ(Fits(), "1100") << "nothing while the dialog is not shown";
}

}  // namespace
