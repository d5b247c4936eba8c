// Reading the version directory: the fields, the placement of the items in
// the table's rows, the area's two failures and the grammar of the fields.

#include "programs/updater/version_directory.h"

#include <gtest/gtest.h>

#include "tests/programs/updater/area_server.h"

using namespace updater;

namespace {

// A record with a main file and no second one: the empty name and body leave the alternate fields
// blank. The build is 100 and the item code "adk" unless a test gives others.
QStringList Plain(const QString& name, int build = 100, const QString& code = "adk") {
  return ItemRecord(name, "1.0", build, "f/", "file.exe", "abc", "", {}, code);
}

// Reads the text with "Duravozo" as this game's name, so an item whose name contains it goes to
// row 3 unless the name also contains "Update". The speech kind matters for row 2 alone.
DirectoryOutcome Read(const QByteArray& text, ItemTable& items, const QString& speech = "t5s") {
  return ReadDirectoryText(text, "Duravozo", speech, items);
}

}  // namespace

// Row 0 is for the update manager and row 3 for this game; other items take the next number of a
// counter that starts at 1 and steps over 3, so A, B, C land in 1, 2, 4. The speech item that
// belongs in row 2 does not move the counter: with "A", "Speech v5", "Mary Voices" under t5s, A
// takes 1, the speech item takes 2, and the counter then gives 2 to the third name, which
// overwrites it.
TEST(VersionDirectory, EachItemTakesTheRowItsNameChooses) {
  struct Case {
    const char* what;
    QStringList names;
    QString speech;
    QList<int> rows;  // the row each name ends in (-1: replaced by a later one)
  };
  const QList<Case> cases = {
      {"update manager, this game, then the counter",
       {"Update Manager", "Duravozo", "Cards", "Voices", "Other"},
       "t5s",
       {0, 3, 1, 2, 4}},
      {"a name with both Update and the game's name goes to row 0", {"Duravozo Update"}, "t5s", {0}},
      {"the counter jumps over this game's row", {"A", "B", "C"}, "t5s", {1, 2, 4}},
      {"on a SAPI 5 kind the 'ch v5' item takes row 2", {"Speech v5", "Mary Voices"}, "t5s", {2, 1}},
      {"on XP the 'Mary Voices' item takes row 2", {"Speech v5", "Mary Voices"}, "mmv", {1, 2}},
      {"the counter's second item shares row 2, and the later one wins",
       {"A", "Speech v5", "Mary Voices"},
       "t5s",
       {1, -1, 2}},
      {"a second item with the game's name replaces the first", {"Duravozo", "Duravozo Gold"}, "t5s", {-1, 3}},
  };
  for (const Case& c : cases) {
    QList<QStringList> records;
    for (const QString& name : c.names) records << Plain(name);
    ItemTable items;
    ASSERT_EQ(Read(DirectoryText(records), items, c.speech), DirectoryOutcome::Read) << c.what;
    for (int i = 0; i < c.names.size(); ++i) {
      // A replaced item has no row of its own left to look at; the later name's entry checks the
      // row they shared.
      if (c.rows[i] < 0) continue;
      EXPECT_EQ(items[c.rows[i]].ItemName, c.names[i]) << c.what;
    }
  }
}

// A record is a flat list addressed by position: field 11 holds the main file's digest and field
// 15 the alternate file's. The bodies of 500 and 300 bytes differ in size and content, so checks
// swapped between the two files would show.
TEST(VersionDirectory, TheFieldsOfARecordReachTheirRow) {
  const QStringList record = ItemRecord("Duravozo", "2008", 71209, "cribbage/", "cbfull.exe", Body(500, 'a'),
                                        "cbupd.exe", Body(300, 'b'), "cb", 70000);
  ItemTable items;
  ASSERT_EQ(Read(DirectoryText({record}), items), DirectoryOutcome::Read);
  const ItemRow& row = items[3];
  EXPECT_EQ(row.ItemKey, "Duravozo");
  EXPECT_EQ(row.ItemVersion, "2008");
  EXPECT_EQ(row.ItemBuild, 71209);
  EXPECT_EQ(row.ServerFolder, "cribbage/");
  EXPECT_EQ(row.MainFile, "cbfull.exe");
  EXPECT_EQ(row.AltFile, "cbupd.exe");
  EXPECT_EQ(row.AltMinBuild, 70000);
  EXPECT_EQ(row.ItemCode, "cb");
  EXPECT_EQ(row.MainCheck.size, 500);
  EXPECT_EQ(row.MainCheck.hex(), record[11]);
  EXPECT_EQ(row.AltCheck.size, 300);
  EXPECT_EQ(row.AltCheck.hex(), record[15]);
  EXPECT_FALSE(row.Refused);
}

TEST(VersionDirectory, TheSyntaxOfTheSystemsTextFiles) {
  // Unquoted fields, blanks before a field, a quoted comma, bare line feeds.
  const QByteArray text =
      "Live\n   Card Pack,1.0, 101,addons/,a.exe,,\"a, b\",0,,0,3,"
      "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad,n,adk,,,\n";
  // The quoted comma must stay inside field 6; if it split the field, the size, digest and item
  // code after it would move one place on. The blank fields at the end leave the alternate check
  // invalid while the main one is valid.
  ItemTable items;
  ASSERT_EQ(Read(text, items), DirectoryOutcome::Read);
  EXPECT_EQ(items[1].ItemName, "Card Pack");
  EXPECT_EQ(items[1].ItemBuild, 101);
  EXPECT_EQ(items[1].ItemNote, "a, b");
  EXPECT_TRUE(items[1].MainCheck.valid());
  EXPECT_FALSE(items[1].AltCheck.valid());
}

// The first field decides first: it must be "Live", letter for letter, or the area counts as
// closed, whatever follows. After that a record that is cut short or has a malformed number gives
// NotFound, as a wholly empty reply does. "Live" with no record is a good reading of an empty
// list.
TEST(VersionDirectory, TheAreaIsClosedNotFoundOrEmpty) {
  struct Case {
    const char* what;
    QByteArray text;
    DirectoryOutcome outcome;
  };
  // A whole reply of one item; cut at its last comma it lacks the final field, although what
  // remains still looks like a record.
  const QByteArray one = DirectoryText({Plain("A")});
  const QList<Case> cases = {
      {"only Live", "Live\r\n", DirectoryOutcome::Read},
      {"another first field", DirectoryText({Plain("A")}, "Closed"), DirectoryOutcome::Closed},
      {"live in other letters", DirectoryText({Plain("A")}, "live"), DirectoryOutcome::Closed},
      {"an error page", "<html><body>Not Found</body></html>", DirectoryOutcome::Closed},
      {"an empty reply", "", DirectoryOutcome::NotFound},
      {"a record cut before its last field", one.left(one.lastIndexOf(',')), DirectoryOutcome::NotFound},
      {"a build that is not a number", DirectoryText({Plain("A").replaceInStrings("100", "1x0")}),
       DirectoryOutcome::NotFound},
  };
  for (const Case& c : cases) {
    ItemTable items;
    EXPECT_EQ(Read(c.text, items), c.outcome) << c.what;
  }
}

// "B" follows the nameless record and must not reach row 2, the place the counter would give it.
TEST(VersionDirectory, AnEmptyNameEndsTheList) {
  QStringList empty = Plain("");
  ItemTable items;
  ASSERT_EQ(Read(DirectoryText({Plain("A"), empty, Plain("B")}), items), DirectoryOutcome::Read);
  EXPECT_EQ(items[1].ItemName, "A");
  EXPECT_TRUE(items[2].ItemName.isEmpty());
}

// Twelve plain items fill rows 1, 2 and 4 to 13, since rows 0 and 3 are kept for the update
// manager and this game. The thirteenth finds no row, and the whole reading fails rather than
// dropping that item.
TEST(VersionDirectory, MoreItemsThanRowsMakeTheAreaNotFound) {
  QList<QStringList> records;
  for (int i = 0; i < 12; ++i) records << Plain(QString("Item %1").arg(i));
  ItemTable items;
  EXPECT_EQ(Read(DirectoryText(records), items), DirectoryOutcome::Read);
  records << Plain("One too many");
  EXPECT_EQ(Read(DirectoryText(records), items), DirectoryOutcome::NotFound);
}

// Each case spoils one field of a good record, given by its position. The reading may still
// succeed, and then the item must be marked as refused; one bad field does not have to fail the
// whole directory.
TEST(VersionDirectory, FieldsThatFailTheirGrammarRefuseTheRow) {
  struct Case {
    const char* what;
    int field;
    QString value;
  };
  const QList<Case> cases = {
      {"an unknown item code", 13, "zz"},          {"a folder that climbs out of the area", 3, "../"},
      {"an absolute folder", 3, "/etc/"},          {"a file name with a path", 4, "../../x.exe"},
      {"a file name with a wildcard", 4, "*.exe"}, {"a file name with a query", 5, "a.exe?x=1"},
      {"a name with a quote", 0, "Evil\"Name"},    {"a name with a line end", 0, "Evil\r\nEND"},
  };
  for (const Case& c : cases) {
    QStringList record = Plain("Cards");
    record[c.field] = c.value;
    // Quoting cannot carry a double quote: the name case is written raw.
    QByteArray text = DirectoryText({record});
    if (c.value.contains('"')) text = "Live\r\n" + record.join(',').toLatin1() + "\r\n";
    ItemTable items;
    const DirectoryOutcome outcome = Read(text, items);
    if (outcome != DirectoryOutcome::Read) continue;  // a broken record ends the reading instead
    bool refused = false;
    for (const ItemRow& row : items) refused = refused || row.Refused;
    EXPECT_TRUE(refused) << c.what;
  }
  // The same record unspoiled is accepted, so the refusals above come from the changed field and
  // not from the rest of the record.
  ItemTable items;
  ASSERT_EQ(Read(DirectoryText({Plain("Cards")}), items), DirectoryOutcome::Read);
  EXPECT_FALSE(items[1].Refused);
}

// Names may hold inner blanks, hyphens and brackets, but no blank at either end and no comma,
// quote, slash, backslash or tab.
TEST(VersionDirectory, NameGrammars) {
  EXPECT_TRUE(IsValidItemName("Card Back Add-On Pack (v2)"));
  for (const char* bad : {"", " Lead", "Trail ", "A,B", "A\"B", "A\\B", "A/B", "Tab\tName"})
    EXPECT_FALSE(IsValidItemName(bad)) << bad;
  // A folder may be empty or relative, and each of its parts ends in a slash: "cribbage/v2/"
  // passes while "a" and "a//" do not. Parts that begin with a dot are refused, which covers "..".
  EXPECT_TRUE(IsValidServerFolder(""));
  EXPECT_TRUE(IsValidServerFolder("cribbage/v2/"));
  for (const char* bad : {"..", "../", "a/../", "/a/", "a", "a//", ".hidden/", "a b/"})
    EXPECT_FALSE(IsValidServerFolder(bad)) << bad;
  // A file name is a single part: no slash either way, no leading dot, no blank and no percent
  // sign, so an encoded slash such as "%2f" is refused too.
  EXPECT_TRUE(IsValidAreaFileName("cb_full-2008.exe"));
  for (const char* bad : {"", ".", "..", ".x", "a/b", "a\\b", "a b", "a%2f"})
    EXPECT_FALSE(IsValidAreaFileName(bad)) << bad;
}
