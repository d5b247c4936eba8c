/*
 * Checks how the option record is filled from the stored settings, repaired on the way in and
 * prepared for saving. A table drives much of it: an entry ties a stored name to a variable of
 * Options and carries its type, default rule and repair, and the functions that get, set or look
 * up a value work through that entry. A typical test stores texts under the player's key, reads
 * the record afresh and compares its variables. Safe mode, the device flags and the display depth
 * are shared state that a read consults, so they have to be set before it.
 */
#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "foundation/settings/registry.h"
#include "foundation/settings/settings_state.h"
#include "platform/core/registry_store.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "table/audio/audio_state.h"
#include "tests/support/test_support.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSet>

namespace {

class OptionSetTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    App.ContinueMode = true;
    // Missing devices and a low colour depth switch options off during a read. The set-up
    // therefore gives the machine both devices and 32 bits, and a test that wants them missing
    // changes this itself.
    App.WaveDevicePresent = true;
    App.MidiDevicePresent = true;
    App.DisplayBitsOverride = 32;
    Records.PlayerName = "Andy";
    Options.MasterFontName = "DejaVu Sans";  // the master font in use
  }
  // Stores a value as text in the player's key (which so exists).
  static void Store(const QString& name, const QString& text, const QString& section = "Andy") {
    platform::RegistryStore::instance().writeValue(QString(kMakerKey) + "\\" + ResolveSection(kAppName, section), name,
                                                   text);
  }
  // Reads the record afresh; the store is tested for the player's key again.
  static void ReadAll() {
    Settings.LastRegSect.clear();
    ReadOptionRecord();
  }
  // Creates the file and returns its path. The argument starts with a slash, since the folder is
  // joined to it without one.
  QString Install(const QString& file) { return touch(App.InstallFolder + file); }
};

TEST_F(OptionSetTest, TheTableNamesEveryValueOnceWithItsType) {
  QSet<QString> names;
  QSet<QString> members;
  for (const OptionEntry& e : OptionTable()) {
    // Compared in lower case because FindOption ignores case, so two names differing in case alone
    // would hide one another.
    EXPECT_FALSE(names.contains(QString(e.name).toLower())) << e.name;
    names.insert(QString(e.name).toLower());
    // The address of the variable serves as its identity. The entries hold member pointers of
    // several types, which cannot be compared with each other directly, and two entries on one
    // variable would overwrite each other on a read.
    const QString member =
        std::visit([](auto m) { return QString::number(quintptr(static_cast<const void*>(&(Options.*m)))); }, e.member);
    EXPECT_FALSE(members.contains(member)) << e.name << " shares its variable";
    members.insert(member);
    // The kind of variable must agree with the declared type: a string for Text, Path and Sound, a
    // 32-bit integer for Int32 and Colour, and neither of these for the other types.
    const bool text = std::holds_alternative<QString OptionSet::*>(e.member);
    const bool isTextType = e.type == OptionType::Text || e.type == OptionType::Path || e.type == OptionType::Sound;
    EXPECT_EQ(text, isTextType) << e.name;
    const bool wide = std::holds_alternative<std::int32_t OptionSet::*>(e.member);
    EXPECT_EQ(wide, e.type == OptionType::Int32 || e.type == OptionType::Colour) << e.name;
  }
  // Adding an option to the table or taking one out means changing this count.
  EXPECT_EQ(OptionTable().size(), 173u) << "every stored value of the record";
  EXPECT_NE(FindOption("showopponent"), nullptr) << "names are found without regard to case";
  EXPECT_EQ(FindOption("ShowOpponentFaceUp"), nullptr) << "the variable's name is not its stored name";
}

TEST_F(OptionSetTest, TheRecordStartsAtTheDefaultsOfTheTable) {
  for (const OptionEntry& e : OptionTable()) {
    // These three rules give a default before anything is read. Entries with other rules are left
    // to the tests that perform a read.
    if (e.rule != DefaultRule::Number && e.rule != DefaultRule::Text && e.rule != DefaultRule::DefaultColour) continue;
    if (e.repair == Repair::BackupMark) continue;  // in memory only a flag
    EXPECT_EQ(OptionValue(e), OptionDefault(e)) << e.name;
  }
}

TEST_F(OptionSetTest, AnEmptyStoreReadsEveryValueAtItsDefault) {
  // Every value starts somewhere else, so that each one is seen to be read.
  for (const OptionEntry& e : OptionTable()) {
    // These entries keep what memory holds when nothing is stored, so junk put here would still be
    // there after the read.
    if (e.rule == DefaultRule::InMemory) continue;
    SetOptionValue(e, std::holds_alternative<QString OptionSet::*>(e.member) ? QVariant("junk") : QVariant(77));
  }
  // Two files are installed and the rest are not, so both outcomes of the test for a file's
  // existence occur in one read.
  const QString tarvin = Install("/CardBack/Tarvin.png");
  const QString entry = Install("/Sounds/lkenter.wav");
  ReadAll();

  for (const OptionEntry& e : OptionTable()) {
    QVariant expected = OptionDefault(e);
    // A sound or path whose default file is missing reads as empty. Paths with the DefaultPath
    // repair are the exception and keep the default name even without the file.
    if (e.type == OptionType::Sound || (e.type == OptionType::Path && e.repair != Repair::DefaultPath))
      expected = QFile::exists(expected.toString()) ? expected : QVariant(QString());
    if (e.repair == Repair::BackupMark) expected = 0;
    if (QString(e.name) == "CustomCardFile") expected = tarvin;
    // Compared as text, so that the same number held in integers of different width counts as
    // equal.
    EXPECT_EQ(OptionValue(e).toString(), expected.toString()) << e.name;
  }

  // The defaults as the player knows them.
  EXPECT_EQ(Options.Deal6, -1);
  EXPECT_EQ(Options.Game121, -1);
  // On is stored as -1 and off as 0, so the combined value is 0 only when each of these is off.
  EXPECT_EQ(Options.Deal5 | Options.Deal7 | Options.Deal3 | Options.Game31 | Options.Game61 | Options.Game181, 0);
  EXPECT_EQ(Options.OpponentSkill, 2);
  EXPECT_EQ(Options.TournamentSequenceCode, -1);
  EXPECT_EQ(Options.AutoPlaySpeed, 1000);
  EXPECT_EQ(Options.AnimationRate, 2);
  EXPECT_EQ(Options.ShowTipOfTheDay, -999);
  EXPECT_EQ(Options.CardLang, "Anglo-American (A/K/Q/J)");
  EXPECT_EQ(Options.CardDeckDesign, "Standard");
  EXPECT_EQ(Options.CardPicture, 1);
  EXPECT_EQ(Options.MainTableColor, 0x5E938E);
  // 0x8000000F has its top bit set, so as a signed 32-bit colour it is a negative number. The cast
  // gives the expected value that same form.
  EXPECT_EQ(Options.DialogBackColor, static_cast<Colour>(0x8000000F));
  EXPECT_EQ(Options.CardHiliteColor, 0xFF00);
  EXPECT_EQ(Options.MusicEnabled, -1);
  EXPECT_EQ(Options.MusicPlayMethod, 2);
  EXPECT_EQ(Options.SpeechModeType, 2);
  EXPECT_EQ(Options.SpeechEngine, -1);
  EXPECT_EQ(Options.OnlineName, "Name Withheld");
  EXPECT_EQ(Options.OnlineIPPort, 54001);
  EXPECT_EQ(Options.OnlinePrefs, 130);
  EXPECT_EQ(Options.LastNonMaxRes, -999);
  EXPECT_EQ(Options.CardSize, 2);
  EXPECT_EQ(Options.AutoResume, -1);
  EXPECT_EQ(Options.AutoSave, -1);
  EXPECT_EQ(Options.MasterFontName, "DejaVu Sans") << "the master font in use stays";
  EXPECT_EQ(Options.SoundEntry, entry);
  EXPECT_EQ(Options.SoundExit, "") << "a default sound that is not installed is no sound";
  EXPECT_EQ(Options.TableEffectFile, App.InstallFolder + "/Effects/Mahogany.png") << "never empty";

  // The machine's part of the defaults.
  EXPECT_EQ(Options.TableEffect, -1) << "more than 256 colours";
  const QScreen* screen = QGuiApplication::primaryScreen();
  // A screen 768 high gives 600, one 600 high gives 480, and so does having no screen.
  EXPECT_EQ(Options.Resolution, screen && screen->size().height() > 700 ? 600 : 480);
  EXPECT_EQ(Options.Music, FindAMidi());

  // And the working values derived from them.
  EXPECT_EQ(Options.PlayerScoreDetail, -1);
  EXPECT_EQ(Options.OpponentScoreDetail, -1);
  EXPECT_EQ(Options.SRConfActNow, -1);
  EXPECT_EQ(Options.OpponentFaceUp, 0);
  EXPECT_EQ(Options.AutoSizePerWindow | Options.AutoSizeLargest, 0);
}

TEST_F(OptionSetTest, OnALowColourDisplayTheEffectsAreOffUnlessStored) {
  // 8 bits are 256 colours, too few for the effects and for a custom card back.
  App.DisplayBitsOverride = 8;
  Store("MatEffect", "-1");
  ReadAll();
  EXPECT_EQ(Options.TableEffect, 0);
  EXPECT_EQ(Options.PegBoardEffect, 0);
  EXPECT_EQ(Options.MatEffect, -1) << "a stored choice is kept whatever the display";
  EXPECT_EQ(Options.CustomCardFile, App.InstallFolder + "/CardBack/[none]") << "no custom back on 256 colours";
  EXPECT_EQ(Options.CardPicture, 1);

  // With enough colours the default is on again, which PegBoardEffect shows, while the 0 stored
  // for TableEffect wins over it.
  App.DisplayBitsOverride = 32;
  Store("TableEffect", "0");
  ReadAll();
  EXPECT_EQ(Options.TableEffect, 0);
  EXPECT_EQ(Options.PegBoardEffect, -1);
}

TEST_F(OptionSetTest, ValuesReadWithTheirOwnRepairs) {
  struct Case {
    const char* name;
    const char* stored;
    std::function<QVariant()> read;
    QVariant expected;
  };
  // Some rows pack two variables into one number, the first times ten plus the second.
  // MusicEnabled stored as "12" means on with method 2, so -1 * 10 + 2 is -8; stored as "3" it
  // means off with method 3, which gives 3. For CardSize, "23" sets AutoSizeLargest and gives -10,
  // and "12" sets AutoSizePerWindow and gives -1.
  const Case cases[] = {
      {"TournamentSequenceCode", "0", [] { return QVariant(Options.TournamentSequenceCode); }, -1},
      {"TournamentSequenceCode", "3", [] { return QVariant(Options.TournamentSequenceCode); }, 3},
      {"MusicEnabled", "3", [] { return QVariant(Options.MusicEnabled * 10 + Options.MusicPlayMethod); }, 3},
      {"MusicEnabled", "12", [] { return QVariant(Options.MusicEnabled * 10 + Options.MusicPlayMethod); }, -8},
      {"MusicEnabled", "10", [] { return QVariant(Options.MusicEnabled * 10 + Options.MusicPlayMethod); }, -10},
      {"Resolution", "1", [] { return QVariant(Options.Resolution); }, 480},
      {"Resolution", "2", [] { return QVariant(Options.Resolution); }, 600},
      {"Resolution", "768", [] { return QVariant(Options.Resolution); }, 768},
      {"MasterFontName", "No Such Font", [] { return QVariant(Options.MasterFontName); }, "DejaVu Sans"},
      {"MasterFontName", "DejaVu Serif", [] { return QVariant(Options.MasterFontName); }, "DejaVu Serif"},
      {"NoScoreDetail", "-1", [] { return QVariant(Options.PlayerScoreDetail + Options.OpponentScoreDetail); }, 0},
      {"CustomBackOffX", "5", [] { return QVariant(Options.CustomBackAdjustX); }, 5},
      {"SRConfGame", "0", [] { return QVariant(Options.SRConfGameNow); }, 0},
      {"ShowOpponent", "-1", [] { return QVariant(Options.OpponentFaceUp); }, -1},
      {"QuickDisplay", "-1", [] { return QVariant(Options.QuickDisplayNow); }, -1},
      {"CardSize", "23", [] { return QVariant(Options.AutoSizeLargest * 10 + Options.AutoSizePerWindow); }, -10},
      {"CardSize", "12", [] { return QVariant(Options.AutoSizeLargest * 10 + Options.AutoSizePerWindow); }, -1},
      {"SoundEntry", "[none]", [] { return QVariant(Options.SoundEntry); }, ""},
  };
  // With the default sound installed, "[none]" has to read as empty by its own meaning and not
  // because a file is missing.
  Install("/Sounds/lkenter.wav");
  for (const Case& c : cases) {
    // Several rows store the same name, and derived variables depend on other options. The key and
    // the record are both cleared so that no row sees what an earlier one left.
    platform::RegistryStore::instance().deleteKey(QString(kMakerKey) + "\\Duravozo\\Andy");
    ResetOptionSet();
    // The reset also covers the font, and an unknown stored font falls back to the one in use, so
    // there has to be one before the read.
    Options.MasterFontName = "DejaVu Sans";
    Store(c.name, c.stored);
    ReadAll();
    EXPECT_EQ(c.read().toString(), c.expected.toString()) << c.name << " = " << c.stored;
  }
}

TEST_F(OptionSetTest, ATournamentSequenceTakesTheCutForDealAway) {
  Store("TournamentSequenceCode", "3");
  Store("NewGameDealCut", "-1");
  ReadAll();
  EXPECT_EQ(Options.NewGameDealCut, 0);
  // -1 stands for no sequence. The cut for deal comes back without being stored again, which shows
  // that the first read changed the record and left the store alone.
  Store("TournamentSequenceCode", "-1");
  ReadAll();
  EXPECT_EQ(Options.NewGameDealCut, -1);
}

TEST_F(OptionSetTest, AMissingEffectPictureReadsAsTheDefaultPicture) {
  const QString mine = touch(root() + "/pictures/oak.png");
  Store("TableEffectFile", mine);
  Store("MatEffectFile", root() + "/pictures/gone.png");
  // For an effect "[none]" leads to the default picture, whereas for a sound it means no sound.
  Store("PegBoardEffectFile", "[none]");
  ReadAll();
  EXPECT_EQ(Options.TableEffectFile, mine);
  EXPECT_EQ(Options.MatEffectFile, App.InstallFolder + "/Effects/GreenCloth.png") << "even though it is missing too";
  EXPECT_EQ(Options.PegBoardEffectFile, App.InstallFolder + "/Effects/LightPine.png");
}

TEST_F(OptionSetTest, TheCustomCardBackFallsBackToAPictureThatExists) {
  const QString tarvin = App.InstallFolder + "/CardBack/Tarvin.png";
  const QString none = App.InstallFolder + "/CardBack/[none]";
  const QString altback2 = App.UserFilesFolder + "/altback2.png";
  struct Case {
    const char* what;
    short picture;
    QString stored;  // "" none stored
    bool tarvinExists, altbackExists, safeMode;
    short expectedPicture;
    QString expectedFile;
  };
  const QString mine = root() + "/backs/mine.png";
  // Picture 8 with no file stored takes altback2.png if it exists, even when Tarvin.png does too,
  // and Tarvin.png otherwise; with neither it falls back to picture 1 and no back. Picture 9 needs
  // its own file and falls back the same way once that is gone. Picture 3 is a design, so it keeps
  // its number, and the file named beside it need not exist.
  const Case cases[] = {
      {"custom back, no file, numbered picture missing, standard there", 8, "", true, false, false, 8, tarvin},
      {"custom back, no file, nothing there", 8, "", false, false, false, 1, none},
      {"custom back, no file, numbered picture there", 8, "", true, true, false, 8, altback2},
      {"design back, no file", 3, "", false, false, false, 3, tarvin},
      {"custom back with its own file", 9, mine, false, false, false, 9, mine},
      {"custom back whose file is gone", 9, root() + "/backs/gone.png", false, false, false, 1, none},
      {"safe mode", 9, mine, true, true, true, 1, none},
  };
  touch(mine);
  for (const Case& c : cases) {
    platform::RegistryStore::instance().deleteKey(QString(kMakerKey) + "\\Duravozo\\Andy");
    // Both pictures are removed first, because a file made for one case would otherwise still be
    // there in the next.
    QFile::remove(tarvin);
    QFile::remove(altback2);
    if (c.tarvinExists) Install("/CardBack/Tarvin.png");
    if (c.altbackExists) touch(altback2);
    Settings.SafeMode = c.safeMode;
    Store("CardPicture", QString::number(c.picture));
    // An empty text means that the value is absent from the store, which is not the same as
    // storing an empty one.
    if (!c.stored.isEmpty()) Store("CustomCardFile", c.stored);
    ReadAll();
    // Safe mode matters during the read alone, so it is switched off before the checks and cannot
    // reach the next case.
    Settings.SafeMode = false;
    EXPECT_EQ(Options.CardPicture, c.expectedPicture) << c.what;
    EXPECT_EQ(Options.CustomCardFile, c.expectedFile) << c.what;
  }
}

TEST_F(OptionSetTest, SafeModeAndMissingDevicesSwitchThingsOff) {
  for (const char* name : {"EnableToolbar", "SpeechRecBeta", "SoundEnabled"}) Store(name, "-1");
  // 13 is music on with play method 3. Safe mode clears the first part and leaves the second.
  Store("MusicEnabled", "13");
  Store("SpeechModeType", "1");
  Settings.SafeMode = true;
  ReadAll();
  Settings.SafeMode = false;
  EXPECT_EQ(Options.EnableToolbar, 0);
  EXPECT_EQ(Options.SpeechRecBeta, 0);
  EXPECT_EQ(Options.SoundEnabled, 0);
  EXPECT_EQ(Options.MusicEnabled, 0);
  EXPECT_EQ(Options.MusicPlayMethod, 3) << "the play method is kept";
  EXPECT_EQ(Options.SpeechModeType, 0);

  // The same store is read again without safe mode and the choices return, so switching them off
  // touched the record and not what is stored.
  ReadAll();
  EXPECT_EQ(Options.EnableToolbar, -1);
  EXPECT_EQ(Options.MusicEnabled, -1);
  App.WaveDevicePresent = false;
  App.MidiDevicePresent = false;
  ReadAll();
  EXPECT_EQ(Options.SoundEnabled, 0);
  EXPECT_EQ(Options.MusicEnabled, 0);
}

TEST_F(OptionSetTest, ValuesOutsideThePlayersKey) {
  Store("AutoResume", "0", kAppName);
  Store("PreSafeActive", "1", "Andy-PreSafe");
  Store("AutoResume", "-1");  // the player's key is not where it lives
  ReadAll();
  EXPECT_EQ(Options.AutoResume, 0);
  // Stored as "1" but read as -1, the form in which the record holds a flag that is on.
  EXPECT_EQ(Options.PreSafeActive, -1);
  Store("PreSafeActive", "0", "Andy-PreSafe");
  ReadAll();
  EXPECT_EQ(Options.PreSafeActive, 0);
}

TEST_F(OptionSetTest, AFirstRunReadsTheSettingsOfEarlierVersions) {
  // Store is not used here, because it would create the player's key. The earlier settings are
  // taken over when that key does not exist yet.
  LegacySaveSetting(kAppName, "Andy", "OpponentSkill", "5");
  LegacySaveSetting(kAppName, "Andy", "CardLang", "German (A/K/D/B)");
  ReadAll();
  EXPECT_EQ(Options.OpponentSkill, 5);
  EXPECT_EQ(Options.CardLang, "German (A/K/D/B)");
}

TEST_F(OptionSetTest, TheSkipValuesOfAFullSave) {
  struct Case {
    const char* name;
    QVariant skip;
  };
  // A skip value cannot be derived from the default. For Deal6 and AutoPlaySpeed the two are
  // equal, -1 and 1000, but TableEffect has 99 against a default of -1, and OnlineIPPort has -1
  // against 54001.
  const Case cases[] = {
      {"ButtonNavigator", 999},
      {"MinState", 99},
      {"ExitMode", 99},
      {"TableEffect", 99},
      {"AutoRestore", 99},
      {"SRBeep", 99},
      {"SpeechRecBeta", 99},
      {"AutoResume", 99},
      {"TournamentSequenceCode", 999},
      {"ShowTipOfTheDay", -999},
      {"CardLang", ""},
      {"MasterFontName", ""},
      {"AutoPlaySpeed", 1000},
      {"MusicEnabled", 12},
      {"Deal6", -1},
      {"MatColor", 0xB1CDCB},
      {"SoundShuffle", App.InstallFolder + "/Sounds/shuffle.wav"},
      {"CustomCardFile", App.InstallFolder + "/CardBack/Tarvin.png"},
      {"TableEffectFile", App.InstallFolder + "/Effects/Mahogany.png"},
      {"SpeechHostSpeed", -9999},
      {"OnlineIPPort", -1},
      {"OnlineMinDialog", 0},
  };
  for (const Case& c : cases) {
    const OptionEntry* e = FindOption(c.name);
    ASSERT_NE(e, nullptr) << c.name;
    EXPECT_EQ(OptionSkip(*e).toString(), c.skip.toString()) << c.name;
  }
  for (const char* carried : {"CustomHeight", "CustomWidth", "LastNonMaxRes", "InheritPending", "PreSafeActive"})
    EXPECT_FALSE(OptionSkip(*FindOption(carried)).isValid()) << carried << " is not written from memory";
  // This comes after the table, whose row for MatColor expects 0xB1CDCB. The skip value follows
  // DefaultMatColor at the time of the call, so changing it earlier would break that row.
  Options.DefaultMatColor = 0x123456;
  EXPECT_EQ(OptionSkip(*FindOption("MatColor")).toLongLong(), 0x123456) << "the default colour set at start-up";
}

TEST_F(OptionSetTest, MusicIsStoredAsOnePlusItsPlayMethod) {
  // One entry covers two variables. On adds 10 to the play method, so on with method 3 is 13 and
  // off with method 2 is plain 2. Setting 11 takes it apart again into on and method 1, so both
  // variables change together.
  const OptionEntry& music = *FindOption("MusicEnabled");
  Options.MusicEnabled = -1;
  Options.MusicPlayMethod = 3;
  EXPECT_EQ(OptionValue(music).toInt(), 13);
  Options.MusicEnabled = 0;
  Options.MusicPlayMethod = 2;
  EXPECT_EQ(OptionValue(music).toInt(), 2);
  SetOptionValue(music, 11);
  EXPECT_EQ(Options.MusicEnabled, -1);
  EXPECT_EQ(Options.MusicPlayMethod, 1);
}

}  // namespace
