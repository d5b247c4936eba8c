/*
 * Checks the settings functions against the registry store from both sides. Raw texts are put
 * straight into the store and read back through the Ini and Registry functions, or written through
 * those and then looked up raw, so a mistake in reading cannot hide one in writing. Sections
 * resolve to keys below the maker's key, and a section without a key of its own falls back to an
 * older settings area filled through the legacy calls. The store and the global settings state are
 * shared by successive calls, so the table tests clear the player's key before each case.
 */
#include "foundation/settings/options_ini.h"
#include "foundation/settings/registry.h"
#include "foundation/settings/settings_state.h"

#include "foundation/app/app_state.h"
#include "platform/core/registry_store.h"
#include "platform/core/secrets.h"
#include "tests/support/test_support.h"

namespace {

// Both helpers go round the functions under test and take subkeys relative to the maker's key, so
// a player's section has to be spelled out as "Duravozo\\Andy".
class SettingsLayer : public GameTest {
 protected:
  // Stores a raw text as another program would have left it.
  static void Store(const QString& subkey, const QString& name, const QString& text) {
    platform::RegistryStore::instance().writeValue(QString(kMakerKey) + "\\" + subkey, name, text);
  }
  // An empty subkey means the maker's key itself, without a trailing backslash. A value that is
  // absent comes back as nullopt, which differs from a stored empty text.
  static std::optional<QString> Stored(const QString& subkey, const QString& name) {
    return platform::RegistryStore::instance().readValue(
        subkey.isEmpty() ? QString(kMakerKey) : QString(kMakerKey) + "\\" + subkey, name);
  }
};

// One stored text and what it reads as through the 16-bit and the 32-bit function; the two can
// differ for the same text.
struct ReadCase {
  const char* stored;  // nullptr: no value stored
  double defaultValue;
  short asInteger;
  int asLong;
};

// Halves round to the even neighbour: "2.5" gives 2 and "3.5" gives 4. A number too large for the
// result type yields the default, so 70000 reads as 5 in 16 bits but whole in 32. Text that is no
// number gives 0, not the default, and so does an empty value. Only the 16-bit read takes a text
// beginning with "True", in that exact case, as -1.
TEST_F(SettingsLayer, NumberReadsFollowTheConversionRules) {
  const ReadCase cases[] = {
      {" 12 ", 5, 12, 12},          {"2.5", 5, 2, 2},          {"3.5", 5, 4, 4},
      {"70000", 5, 5, 70000},       {"-32768", 5, -32768, -32768}, {"TrueType", 5, -1, 0},
      {"true", 5, 0, 0},            {"True", 5, -1, 0},        {"False", 5, 0, 0},
      {"", 5, 0, 0},                {"abc", 5, 0, 0},          {nullptr, 7, 7, 7},
      {"-1", 0, -1, -1},            {"99999999999", 3, 3, 3},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(absent)");
    platform::RegistryStore::instance().deleteKey(QString(kMakerKey) + "\\Duravozo\\Andy");
    // Deleting the key is not enough: the settings state can still hold what an earlier read found
    // out about the section.
    ResetSettingsState();
    // The absent case still needs the key, because a section without one would be looked up in the
    // older settings instead.
    if (c.stored) Store("Duravozo\\Andy", "Value", c.stored);
    else Store("Duravozo\\Andy", "Other", "x");  // the key exists, the value does not
    EXPECT_EQ(IniReadInteger("Andy", "Value", c.defaultValue), c.asInteger);
    EXPECT_EQ(IniReadLong("Andy", "Value", c.defaultValue), c.asLong);
  }
}

// Reads trim the stored text and the default alike, and a stored empty text wins over the default.
// For file names, a bare "[none]" means that no file is wanted and gives "", while a file that is
// gone gives the fallback, or "" if that is missing too. A path that merely ends in "[none]" is
// returned as it stands, though no such file was created here.
TEST_F(SettingsLayer, TextAndFileReads) {
  const QString existing = touch(root() + "/sounds/deal.wav");
  const QString fallback = touch(root() + "/sounds/default.wav");
  Store("Duravozo\\Andy", "Text", "  padded  ");
  Store("Duravozo\\Andy", "Empty", "");
  Store("Duravozo\\Andy", "None", "[none]");
  Store("Duravozo\\Andy", "Exists", " " + existing + " ");
  Store("Duravozo\\Andy", "Gone", root() + "/sounds/gone.wav");
  Store("Duravozo\\Andy", "NoneFile", root() + "/sounds/[none]");
  EXPECT_EQ(IniReadString("Andy", "Text", "d"), "padded");
  EXPECT_EQ(IniReadString("Andy", "Empty", "d"), "");
  EXPECT_EQ(IniReadString("Andy", "Absent", " d "), "d");
  EXPECT_EQ(IniReadFilename("Andy", "None", fallback), "");
  EXPECT_EQ(IniReadFilename("Andy", "Exists", fallback), existing);
  EXPECT_EQ(IniReadFilename("Andy", "Gone", fallback), fallback);
  EXPECT_EQ(IniReadFilename("Andy", "Gone", root() + "/missing.wav"), "");
  EXPECT_EQ(IniReadFilename("Andy", "NoneFile", fallback), root() + "/sounds/[none]");
}

// Only the exact program name stands for the program's own key. The match is case-sensitive, so
// "duravozo" is taken for a player's section and lands one level deeper. An empty section is the
// maker's key itself.
TEST_F(SettingsLayer, SectionsResolveBelowTheMakersKey) {
  EXPECT_EQ(ResolveSection("Duravozo", ""), "");
  EXPECT_EQ(ResolveSection("Duravozo", "Duravozo"), "Duravozo");
  EXPECT_EQ(ResolveSection("Duravozo", "duravozo"), "Duravozo\\duravozo");
  EXPECT_EQ(ResolveSection("Duravozo", "Andy-PreSafe"), "Duravozo\\Andy-PreSafe");
  // The skip value 99 differs from both values written here, so neither write is left out.
  IniWrite("", "RunState", 1, 99);
  IniWrite("Duravozo", "LastExitOK", 0, 99);
  EXPECT_EQ(Stored("", "RunState"), QString("1"));
  EXPECT_EQ(Stored("Duravozo", "LastExitOK"), QString("0"));
}

// A write with its skip value; nullopt in written means that nothing may reach the store.
struct WriteCase {
  const char* what;
  QVariant value;
  QVariant skip;
  std::optional<QString> written;
};

// Flags count as the numbers 0 and -1 when compared, so false equals 0 and true equals -1, and a
// flag is stored as "-1". Text never equals a number here, even "5" against 5, and texts compare
// with case. Integer widths play no part.
TEST_F(SettingsLayer, WritesSkipTheSkipValueComparedByType) {
  const WriteCase cases[] = {
      {"zero against false", 0, false, std::nullopt},
      {"true against -1", true, -1, std::nullopt},
      {"flag written as -1", true, 99, QString("-1")},
      {"text 5 against number 5", QString("5"), 5, QString("5")},
      {"equal texts", QString("abc"), QString("abc"), std::nullopt},
      {"texts differing in case", QString("abc"), QString("ABC"), QString("abc")},
      {"widths do not matter", qint64(1000), short(1000), std::nullopt},
      {"a number", 1200, 1000, QString("1200")},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.what);
    platform::RegistryStore::instance().deleteKey(QString(kMakerKey) + "\\Duravozo\\Andy");
    IniWrite("Andy", "V", c.value, c.skip);
    EXPECT_EQ(Stored("Duravozo\\Andy", "V"), c.written);
  }
}

// Unlike IniWrite, the string write ignores case and outer spaces when it compares with the skip
// value: "Player " equals "player" and is not stored. An empty sound file that differs from its
// skip value is stored as "[none]", which IniReadFilename turns back into "".
TEST_F(SettingsLayer, StringAndSoundFileWrites) {
  IniWriteString("Andy", "Name", "Player ", "player");
  EXPECT_FALSE(Stored("Duravozo\\Andy", "Name"));
  IniWriteString("Andy", "Name", " Mo ", "");
  EXPECT_EQ(Stored("Duravozo\\Andy", "Name"), QString(" Mo ")) << "written untrimmed";
  IniWriteSoundFile("Andy", "SoundDeal", "", "");
  EXPECT_FALSE(Stored("Duravozo\\Andy", "SoundDeal"));
  IniWriteSoundFile("Andy", "SoundDeal", "", "/x/deal.wav");
  EXPECT_EQ(Stored("Duravozo\\Andy", "SoundDeal"), QString("[none]"));
}

// Skipping is not deleting: the next read still finds 1400, not 1000. A caller that wants the
// default to take effect must delete the old value first.
TEST_F(SettingsLayer, AWriteEqualToTheSkipValueLeavesAnOlderValueInPlace) {
  Store("Duravozo\\Andy", "AutoPlaySpeed", "1400");
  IniWrite("Andy", "AutoPlaySpeed", 1000, 1000);
  EXPECT_EQ(Stored("Duravozo\\Andy", "AutoPlaySpeed"), QString("1400"));
}

TEST_F(SettingsLayer, WritesToTheFinishingSectionAreRefusedExceptSoundFiles) {
  IniWrite("!!!FINISHING!!!", "A", 1, 0);
  IniWriteString("!!!Finishing!!!", "B", "x", "");
  EXPECT_FALSE(platform::RegistryStore::instance().keyExists(QString(kMakerKey) + "\\Duravozo\\!!!Finishing!!!"));
  IniWriteSoundFile("!!!FINISHING!!!", "C", "/x.wav", "");
  EXPECT_EQ(Stored("Duravozo\\!!!FINISHING!!!", "C"), QString("/x.wav"));
}

// The fallback is decided section by section and leaves its trace in Settings.LegacySettings.
TEST_F(SettingsLayer, AMissingKeyReadsFromTheSettingsOfEarlierVersions) {
  LegacySaveSetting("Duravozo", "Andy", "OpponentSkill", "4");
  LegacySaveSetting("Duravozo", "Duravozo", "LastPlayer", "Andy");
  EXPECT_EQ(IniReadInteger("Andy", "OpponentSkill", 2), 4);
  EXPECT_TRUE(Settings.LegacySettings);
  EXPECT_EQ(IniReadString("Duravozo", "LastPlayer", ""), "Andy");
  EXPECT_EQ(IniReadInteger("Nobody", "OpponentSkill", 2), 2) << "neither key nor old section: the default";
}

// The first read finds no key and settles on the older area. The write then creates the key, and
// reads must notice that.
TEST_F(SettingsLayer, OnceAWriteCreatesTheKeyReadsAndDeletesUseIt) {
  LegacySaveSetting("Duravozo", "Andy", "OpponentSkill", "4");
  EXPECT_EQ(IniReadInteger("Andy", "OpponentSkill", 2), 4);
  // Saving moves the section: the old one is deleted, the values written anew.
  IniDelete("Andy");
  // With no new key present, the first IniDelete removed the section from the older area.
  EXPECT_EQ(LegacyGetSetting("Duravozo", "Andy", "OpponentSkill", "gone"), "gone");
  IniWrite("Andy", "OpponentSkill", 5, 2);
  EXPECT_EQ(IniReadInteger("Andy", "OpponentSkill", 2), 5) << "read from the new key, not the stale verdict";
  IniDelete("Andy");
  EXPECT_FALSE(platform::RegistryStore::instance().keyExists(QString(kMakerKey) + "\\Duravozo\\Andy"));
}

// "Old" has no key, so the delete goes to the older area; "New" has one, so it goes to the store.
TEST_F(SettingsLayer, DeleteValueWorksOnEitherArea) {
  LegacySaveSetting("Duravozo", "Old", "InheritPending", "1");
  IniDeleteValue("Duravozo", "Old", "InheritPending");
  EXPECT_EQ(LegacyGetSetting("Duravozo", "Old", "InheritPending", "gone"), "gone");
  Store("Duravozo\\New", "InheritPending", "1");
  IniDeleteValue("Duravozo", "New", "InheritPending");
  EXPECT_FALSE(Stored("Duravozo\\New", "InheritPending"));
}

// A missing value returns the default as a variant of its own type, here Int. Of two trailing NULs
// only one is cut, so "abc" keeps the other.
TEST_F(SettingsLayer, RegistryReadKeepsTheDefaultsTypeAndCutsOneTrailingNul) {
  EXPECT_EQ(RegistryRead("Duravozo", "Missing", 42).typeId(), QMetaType::Int);
  Store("Duravozo", "Nul", QString("abc") + QChar(0) + QChar(0));
  EXPECT_EQ(RegistryRead("Duravozo", "Nul", "").toString(), QString("abc") + QChar(0));
  Store("Duravozo", "Empty", "");
  EXPECT_EQ(RegistryRead("Duravozo", "Empty", "d").toString(), "");
}

// The path is matched with its case: the lower-case "voices\\tokens" bypasses the reader, finds
// nothing in the store and yields the default.
TEST_F(SettingsLayer, OnlyTheExactVoiceTokenPathGoesToTheSpeechLayer) {
  SetVoiceTokenReader([](const QString&, const QString& name) -> std::optional<QString> {
    return name == "VoiceData" ? std::optional<QString>("installed") : std::nullopt;
  });
  EXPECT_EQ(RegistryRead("SOFTWARE\\Speech\\Voices\\Tokens\\Anna", "VoiceData", "").toString(), "installed");
  EXPECT_EQ(RegistryRead("SOFTWARE\\Speech\\voices\\tokens\\Anna", "VoiceData", "none").toString(), "none");
  // An empty function takes the reader out again, so that it does not answer in later tests.
  SetVoiceTokenReader({});
}

TEST_F(SettingsLayer, RegistryDeleteRemovesAKeyWithSubkeys) {
  Store("Duravozo\\Andy", "A", "1");
  Store("Duravozo\\Andy\\Sub", "B", "2");
  RegistryDelete("Duravozo\\Andy");
  EXPECT_FALSE(RegistryExists("Duravozo\\Andy"));
}

// Masking goes by the secret's text as well as by the value's name: the password must also vanish
// from "Note", whose name gives no hint of it.
TEST_F(SettingsLayer, TheExportShowsSecretsAsStars) {
  IniWriteString("Duravozo", "ForumPassword", "hunter2", "");
  IniWriteString("Duravozo", "Note", "contains hunter2 too", "");
  const QString text = ExportMakerKey();
  EXPECT_TRUE(text.contains("[HKEY_CURRENT_USER\\Software\\Larkmoor Games\\Duravozo]"));
  EXPECT_TRUE(text.contains("\"ForumPassword\"=\"***\""));
  EXPECT_FALSE(text.contains("hunter2"));
}

}  // namespace
