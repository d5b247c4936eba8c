/*
 * Checks how layout files on disk become the lists of card designs and card backs in the
 * preferences dialog. A scan of the installed folder and the player's own folder collects the
 * designs; the design lists then show those of one size, and the back list is read from the chosen
 * design's file. Which file that is depends on Cards.CardLayout.SheetSizeCode, so tests that check
 * back names set it first. The tests write small files, call the loaders and read the lists in
 * Config.
 */
#include "shell/preferences/card_designs.h"

#include <QDir>

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "shell/preferences/config_state.h"
#include "table/cards/cards_state.h"
#include "tests/support/test_support.h"

namespace {

class CardDesignsTest : public GameTest {
 protected:
  QString Installed(const QString& name) { return App.InstallFolder + "/Cards/Layouts/" + name; }
  // Designs from this folder carry " *" after their name in the lists, which keeps them apart from
  // installed ones of the same name.
  QString Users(const QString& name) { return App.UserFilesFolder + "/CustomCards/Layouts/" + name; }
};

TEST_F(CardDesignsTest, DesignInBothFoldersIsListedTwice) {
  touch(Installed("Standard3.txt"), "BackName1 = Blue\r\n");
  touch(Users("Standard3.txt"), "BackName1 = Mine\r\n");
  touch(Installed("Parlour3.txt"), "");
  // Has size 2 while the list is loaded for size 3, so "Parlour" must come up once, from
  // Parlour3.txt. That file is empty and still listed, as the file name alone makes a design.
  touch(Installed("Parlour2.txt"), "");
  Options.CardDeckDesign = "Standard *";
  Options.CardBackDesign = "Standard";
  Cards.CardLayout.SheetSizeCode = 3;
  LoadCardDesignCombo(3);
  EXPECT_EQ(Config.cboCardDesign.Items, QStringList({"Parlour", "Standard", "Standard *"}));
  EXPECT_EQ(Config.cboCardBack.Items, Config.cboCardDesign.Items);
  EXPECT_EQ(Config.cboCardDesign.Text(), "Standard *");
  EXPECT_EQ(Config.cboCardBack.Text(), "Standard");
  // The back design is "Standard" without the star, so the names come from the installed file:
  // "Blue", not "Mine".
  EXPECT_EQ(Config.Combo1.Items, QStringList({"Blue"}));
  EXPECT_FALSE(Config.ConfigBusy);
}

TEST_F(CardDesignsTest, SizeComesFromTheLastDigitOfTheName) {
  touch(Installed("Deck5.txt"), "");
  // Only the last digit is the size: Test12 becomes design "Test1" of size 2. A name with no digit
  // at its end, like notes, is passed over.
  touch(Installed("Test12.txt"), "");
  touch(Installed("notes.txt"), "not a design");
  LoadCardDesignNames();
  ASSERT_EQ(Cards.CardDesigns.size(), 2u);
  EXPECT_EQ(Cards.CardDesigns[0].Name, "Deck");
  EXPECT_EQ(Cards.CardDesigns[0].SizeCode, 5);
  EXPECT_EQ(Cards.CardDesigns[1].Name, "Test1");
  EXPECT_EQ(Cards.CardDesigns[1].SizeCode, 2);
  EXPECT_EQ(Cards.CardDesigns[1].Source, 2);
  EXPECT_EQ(Cards.CardDesigns[1].Path, Installed("Test12.txt"));
  EXPECT_TRUE(Cards.CardDesignsLoaded);
  // Deck5 is kept by the scan with size 5, but no list for sizes 1 to 4 may offer it.
  for (short size : {1, 2, 3, 4}) {
    LoadCardDesignCombo(size);
    EXPECT_FALSE(Config.cboCardDesign.Items.contains("Deck"));
  }
  EXPECT_TRUE(systemBoxes.isEmpty());
}

TEST_F(CardDesignsTest, DesignsAreScannedOncePerRun) {
  touch(Installed("Standard2.txt"), "");
  LoadCardDesignCombo(2);
  // Added after the first load has scanned the folders, so the second load does not see it.
  touch(Installed("Later2.txt"), "");
  LoadCardDesignCombo(2);
  EXPECT_EQ(Config.cboCardDesign.Items, QStringList({"Standard"}));
}

TEST_F(CardDesignsTest, BackNamesAreTheSixKeysInFileOrder) {
  // The spaces around key and value are dropped, and the line starting with an apostrophe is
  // skipped. The key must match in case and end in 1 to 6, so backname2 and BackName7 are left
  // out. A repeated key adds a second entry: Third, First, Again.
  touch(Installed("Backs2.txt"),
        "' backs\r\n  BackName3 = Third  \r\nBackName1=First\r\nbackname2 = lower\r\nBackName7 = Seventh\r\n"
        "PipSuitX = 3\r\nBackName3 = Again\r\n");
  Cards.CardLayout.SheetSizeCode = 2;
  LoadCardBackCombo("Backs");
  EXPECT_EQ(Config.Combo1.Items, QStringList({"Third", "First", "Again"}));
  EXPECT_EQ(Config.Combo1.ListIndex, -1);
  touch(Installed("None2.txt"), "PipSuitX = 3\r\n");
  // The list still holds three names from the load before, so this also shows that it is emptied
  // first.
  LoadCardBackCombo("None");
  EXPECT_TRUE(Config.Combo1.Items.isEmpty());
}

TEST_F(CardDesignsTest, LineWithoutEqualsEndsTheBackListWithAMessage) {
  // One is read before the bad line and stays in the list; Two comes after it and is never
  // reached.
  touch(Users("Mine2.txt"), "BackName1 = One\r\nnonsense\r\nBackName2 = Two\r\n");
  Cards.CardLayout.SheetSizeCode = 2;
  LoadCardBackCombo("Mine *");
  EXPECT_EQ(Config.Combo1.Items, QStringList({"One"}));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("Invalid Card Design|"));
  EXPECT_TRUE(systemBoxes.isEmpty());
}

// A layout file that cannot be opened (removed since it was listed, or a
// folder in its place) leaves the back list empty with a box that says why.
TEST_F(CardDesignsTest, ALayoutFileThatCannotBeOpenedIsToldWithItsReason) {
  struct Case {
    const char* what;
    bool folder;
    const char* reason;
  };
  Cards.CardLayout.SheetSizeCode = 2;
  for (const Case c : {Case{"removed since it was listed", false, "no such file"},
                       Case{"a folder in its place", true, "cannot be opened ("}}) {
    SCOPED_TRACE(c.what);
    messages.clear();
    // Clears whatever stands at this path, so the first case really finds nothing there.
    QDir(Installed("Gone2.txt")).removeRecursively();
    // A folder under the file's name exists but cannot be opened as a file, which leads to the
    // other reason.
    if (c.folder) QDir().mkpath(Installed("Gone2.txt"));
    LoadCardBackCombo("Gone");
    EXPECT_TRUE(Config.Combo1.Items.isEmpty());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Invalid Card Design|")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(Installed("Gone2.txt")));
    EXPECT_TRUE(messages[0].contains(c.reason)) << messages[0].toStdString();
    EXPECT_TRUE(systemBoxes.isEmpty()) << "no program error";
  }
}

TEST_F(CardDesignsTest, InstalledDesignsHaveSixBackNamesAtEverySize) {
  // Reads the real design files from the source tree in place of the test's own folder: two
  // designs at four sizes, eight files in all.
  App.InstallFolder = QString(DURAVOZO_SOURCE_DIR) + "/assets";
  for (const char* design : {"Standard", "Parlour"})
    for (short n = 1; n <= 4; ++n) {
      Cards.CardLayout.SheetSizeCode = n;
      LoadCardBackCombo(design);
      EXPECT_EQ(Config.Combo1.Items.size(), 6) << design << n;
    }
  LoadCardDesignCombo(2);
  EXPECT_EQ(Config.cboCardDesign.Items, QStringList({"Parlour", "Standard"}));
}

struct StripCase {
  const char* in;
  const char* out;
};

TEST_F(CardDesignsTest, StripNullsAndStripExt) {
  // The null is joined in as a QChar because a plain literal would end at it. Everything from the
  // null on is cut off.
  EXPECT_EQ(StripNulls(QString("abc") + QChar(0) + "def"), "abc");
  EXPECT_EQ(StripNulls("plain"), "plain");
  // An ending of a dot and three letters is removed, even when nothing stands before it; the four
  // letters of .jpeg leave the name whole.
  for (const StripCase c : {StripCase{"Standard2.txt", "Standard2"},
                            {"abc", "abc"},
                            {"a.txt", "a"},
                            {"photo.jpeg", "photo.jpeg"},
                            {".txt", ""}})
    EXPECT_EQ(StripExt(c.in), c.out) << c.in;
}

}  // namespace
