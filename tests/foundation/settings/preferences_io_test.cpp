/*
 * Drives the reading, saving, backing up and exporting of the preferences, with Store and Stored
 * going straight to the registry store to plant values and look at results. A test typically fills
 * the store or the global Options, calls ReadOptions, SaveOptions or a relative such as
 * BackupPrefs, and compares the two sides. The settings code works on global state, and
 * Records.PlayerName selects the player's key. A round trip needs a reset between the save and the
 * reading, or the values still in memory would satisfy the checks.
 */
#include "foundation/settings/preferences_io.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QStandardPaths>
#include <random>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "foundation/settings/registry.h"
#include "foundation/settings/safe_mode.h"
#include "foundation/settings/settings_host.h"
#include "foundation/settings/settings_state.h"
#include "platform/core/registry_store.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "shell/app/startup.h"
#include "shell/commands/commands_state.h"
#include "shell/window/main_form.h"
#include "table/audio/audio_state.h"
#include "table/cards/card_size.h"
#include "table/display/display_state.h"
#include "tests/support/test_support.h"

namespace {

// A section is a player's name, the program's own name for the program key, or a player's name
// with "-PreSafe" added for the backup.
QString KeyPath(const QString& section) { return QString(kMakerKey) + "\\" + ResolveSection(kAppName, section); }

// The values a section holds, by name.
QMap<QString, QString> Stored(const QString& section) {
  // The map compares by content, so a snapshot taken before a save can be held against a later
  // one. An absent name read with [] gives an empty text, so a check that a value is missing needs
  // contains() or value() with a default.
  QMap<QString, QString> out;
  for (const auto& [name, value] : platform::RegistryStore::instance().values(KeyPath(section))) out[name] = value;
  return out;
}

void Store(const QString& name, const QString& text, const QString& section = "Andy") {
  platform::RegistryStore::instance().writeValue(KeyPath(section), name, text);
}

// Whether a full save leaves the value out: it equals its skip value by the
// settings layer's comparison (numbers by value, texts trimmed in any case).
bool EqualsSkip(const OptionEntry& e) {
  const QVariant value = OptionValue(e), skip = OptionSkip(e);
  if (e.type == OptionType::Text || e.type == OptionType::Path || e.type == OptionType::Sound)
    return value.toString().trimmed().toLower() == skip.toString().trimmed().toLower();
  return value.toDouble() == skip.toDouble();
}

// Fixture that starts each test as player Andy, with both sound devices present, a fixed screen
// and an existing music file.
class Preferences : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    App.ContinueMode = true;
    App.WaveDevicePresent = App.MidiDevicePresent = true;
    App.DisplayBitsOverride = 32;
    Layout.ScreenOverride = QRect(0, 0, 1280, 1024);
    Records.PlayerName = "Andy";
    Options.MasterFontName = "DejaVu Sans";
    InstallStandardCards();
    music = touch(root() + "/music/theme.mid");
  }
  void TearDown() override {
    // An observer stays installed after the test that set it, so one that throws would break the
    // saves of later tests.
    SetFullSaveObserver({});
    // The file lies in the user's music folder, where a later test's music search would find it,
    // and the case with nothing to play would fail.
    QFile::remove(MusicFolderFile());
    GameTest::TearDown();
  }
  // A file in the user's music folder, where the music search looks.
  static QString MusicFolderFile() {
    return QStandardPaths::writableLocation(QStandardPaths::MusicLocation) + "/found.wma";
  }
  // Reads the record afresh, as at start-up.
  static void ReadAgain(const QString& font = "DejaVu Sans") {
    // The resets come before the font is set, since ResetOptionSet would overwrite it. With the
    // memory cleared, a value that matches afterwards has come from the store or is a default.
    ResetOptionSet();
    ResetCardSizeFlags();
    Options.MasterFontName = font;
    Settings.LastRegSect.clear();
    ReadOptions();
  }

  // Gives every saved value of the record a value of its kind, as a player might.
  void Seed(unsigned seed) {
    // A fixed seed repeats the same choices, so a failing seed can be run again.
    std::mt19937 rng(seed);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    auto flag = [&] { return QVariant(pick(0, 1) ? -1 : 0); };
    QStringList pictures;
    for (int i = 0; i < 3; ++i) pictures << touch(root() + QString("/pictures/p%1.png").arg(i));
    const QStringList sounds = {touch(root() + "/sounds/a.wav"), touch(root() + "/sounds/b.wav"), QString()};
    const QStringList languages = {"Anglo-American (A/K/Q/J)", "German (A/K/D/B)", "Dutch (A/H/V/B)"};
    const QMap<QString, std::pair<int, int>> ranges = {
        {"MinState", {0, 2}},          {"ExitMode", {0, 2}},      {"CustomBackOffX", {-20, 20}},
        {"CustomBackOffY", {-20, 20}}, {"CardPicture", {1, 6}},   {"AnimationRate", {1, 8}},
        {"OpponentSkill", {0, 5}},     {"SpeechEngine", {-1, 3}}, {"SpeechModeType", {0, 2}},
        {"OnlineMinDialog", {0, 1}},   {"OnlinePrivate", {0, 1}}, {"OnlineAutoPilotEnable", {0, 1}}};
    for (const OptionEntry& e : OptionTable()) {
      if (e.owner == OptionOwner::Reader || e.owner == OptionOwner::WindowSize) continue;
      const QString name = e.name;
      QVariant v;
      switch (e.type) {
        case OptionType::Flag:
          v = flag();
          break;
        case OptionType::Int16:
          // -999 means that the tip of the day is still undecided. AutoPlaySpeed moves in steps of
          // 200 from 0 to 2000, so its default of 1000, which a save leaves out, can come up as
          // well.
          if (name == "ShowTipOfTheDay")
            v = QList<int>{-999, -1, 0}[pick(0, 2)];
          else if (name == "TournamentSequenceCode")
            v = pick(0, 1) ? -1 : pick(1, 9);
          else if (name == "AutoPlaySpeed")
            v = 200 * pick(0, 10);
          else if (ranges.contains(name))
            v = pick(ranges[name].first, ranges[name].second);
          else
            v = pick(-900, 900);
          break;
        case OptionType::Int32:
          v = name == "OnlinePrefs" ? pick(0, 4095) : pick(0, 60000);
          break;
        case OptionType::Colour:
          v = pick(0, 0xFFFFFF);
          break;
        case OptionType::Text:
          if (name == "CardLang")
            v = languages[pick(0, 2)];
          else if (name == "CardDeckDesign" || name == "CardBackDesign")
            v = pick(0, 1) ? "Standard" : "Parlour";
          else if (name == "MasterFontName")
            v = pick(0, 1) ? "DejaVu Sans" : "DejaVu Serif";
          else
            v = QString("text %1").arg(pick(0, 99));
          break;
        case OptionType::Path:
          v = name == "Music" ? music : pictures[pick(0, 2)];
          break;
        case OptionType::Sound:
          v = sounds[pick(0, 2)];
          break;
        case OptionType::Music:
          // Two settings share this number: 10 is added when music is on, and the units hold the
          // play method. So 12 is on with method 2, and 3 is off with method 3.
          v = (pick(0, 1) ? 10 : 0) + pick(0, 3);
          break;
      }
      SetOptionValue(e, v);
    }
    // The one value a reading derives from another.
    if (Options.TournamentSequenceCode > 0) Options.NewGameDealCut = 0;
    CheckmenuCards(2);
  }

  QString music;
};

// Each seed is saved, wiped from memory and read back. The key must hold a value exactly when it
// differs from its skip value, and the reading must return the compared values, stored or not.
TEST_F(Preferences, AFullSaveReadsBackAsItWasAndStoresOnlyDifferences) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    platform::RegistryStore::instance().deleteKey(KeyPath("Andy"));
    ResetOptionSet();
    Seed(seed);
    QMap<QString, QString> expected;
    // Taken before the save and kept as text, because ReadAgain resets the options that these
    // values come from.
    for (const OptionEntry& e : OptionTable())
      if (e.owner != OptionOwner::Reader && e.owner != OptionOwner::WindowSize)
        expected[e.name] = OptionValue(e).toString();

    SaveOptions();
    const QMap<QString, QString> player = Stored("Andy");
    for (const char* item : FullSaveOrder()) {
      const OptionEntry* e = FindOption(item);
      if (!e || e->home != OptionHome::Player) continue;
      EXPECT_EQ(player.contains(e->name), !EqualsSkip(*e))
          << e->name << " = " << OptionValue(*e).toString().toStdString();
    }
    EXPECT_FALSE(player.contains("AutoResume")) << "kept in the program key";
    EXPECT_TRUE(Stored(kAppName).contains("AutoResume"));

    // No seed uses this font name, so MasterFontName can only match if it was read from the store.
    ReadAgain("No Such Font");
    // The speech values are read by the speech settings' own rules, which
    // depend on the engines installed (tested with the speech settings).
    for (const OptionEntry& e : OptionTable()) {
      if (expected.contains(e.name) && e.owner != OptionOwner::Speech) {
        EXPECT_EQ(OptionValue(e).toString(), expected[e.name]) << e.name;
      }
    }
  }
}

// Compares the save order with the table in both directions: no entry may be listed twice, and an
// entry owned by Preferences that the order leaves out would never reach the key.
TEST_F(Preferences, EverySavedValueIsInTheSaveOrderOnce) {
  QSet<QString> saved;
  for (const char* item : FullSaveOrder()) {
    const OptionEntry* e = FindOption(item);
    if (!e) continue;  // a marker
    EXPECT_FALSE(saved.contains(e->name)) << e->name;
    saved.insert(e->name);
  }
  for (const OptionEntry& e : OptionTable()) {
    if (e.owner == OptionOwner::Preferences) {
      EXPECT_TRUE(saved.contains(e.name)) << e.name << " is never saved";
    }
  }
  // The reading takes the record's own values in the table's order up to the
  // music file; the sizes, speech and online values after it have readers of their own.
  bool afterMusic = false;
  for (const OptionEntry& e : OptionTable()) {
    // The flag is raised at the end of the loop body, so the Music entry itself may still belong
    // to Preferences, while the ones after it may not.
    if (afterMusic) {
      EXPECT_NE(e.owner, OptionOwner::Preferences) << e.name;
    }
    if (QString(e.name) == "Music") afterMusic = true;
  }
}

// With no key for Andy, ReadOptions takes the defaults and then saves them, so the key shows which
// values are written even when nothing was changed.
TEST_F(Preferences, AFirstRunAtTheDefaultsStoresTheValuesThatAreAlwaysKept) {
  // An installation with its sounds, and a default music file to find.
  for (const char* sound :
       {"lkenter", "lkexit", "lkwngame", "lklsgame", "lkwnrnd", "lklsrnd", "shuffle", "card", "welcome", "goodbye"})
    touch(App.InstallFolder + "/Sounds/" + sound + ".wav");
  // With the sounds and this file in place the sound and music values stay at their defaults, and
  // none of them appears in the expected list.
  touch(MusicFolderFile());
  ReadOptions();  // no key and nothing from earlier versions: the defaults, then saved
  QStringList names = Stored("Andy").keys();
  // The map sorts by character code, which puts SRBeep before SheetScores. Sorting both lists
  // without regard to case lets the expected names stay grouped by the reason they are stored.
  names.sort(Qt::CaseInsensitive);
  QStringList expected = {
      // always stored
      "ButtonNavigator", "MinState", "ExitMode", "TableEffect", "MatEffect", "PegBoardEffect", "SheetScores",
      "TrueCorners", "ScoresheetNames", "ShrinkScoresheetNames", "AutoRestore", "SRConfAct", "SRConfGame",
      "SRConfDialog", "SRBeep", "SpeechRecBeta", "SRCustGram", "SRCustTrain", "SRSayAgain", "TournamentSequenceCode",
      // texts stored unless empty
      "CardLang", "CardDeckDesign", "CardBackDesign", "MasterFontName",
      // the sizes
      "Resolution", "CardSize",
      // the speech and online writers' own
      "SpeechEngine", "SpeechModeType", "SpeechHostNum", "SpeechOppNum", "SpeechHostSpeed", "SpeechHostPitch",
      "SpeechHostVol", "SpeechOppSpeed", "SpeechOppPitch", "SpeechOppVol", "PrivateServer", "OnlineName",
      "OnlineDirectHost", "OnlineIPPort", "OnlinePrefs"};
  expected.sort(Qt::CaseInsensitive);
  EXPECT_EQ(names, expected);
  EXPECT_EQ(Stored("Andy")["CardSize"], " 2");
  EXPECT_EQ(Stored(kAppName)["AutoResume"], "-1");
}

// Runs values with a storage rule of their own through a save and a reading. Each case changes its
// setting on a common base, checks the text in the key, and then checks that the reading restores
// the setting even when nothing was stored.
TEST_F(Preferences, ValuesStoredByTheirOwnRules) {
  struct Case {
    const char* what;
    std::function<void()> set;
    const char* name;
    const char* stored;  // nullptr: absent
    std::function<bool()> readBack;
  };
  // Music on with method 2 makes 10 + 2 = 12, the default, and is left out; method 3 makes 13, and
  // music off with method 2 makes 2. An empty shuffle sound is written as [none], because an
  // absent value would read back as the default sound.
  const Case cases[] = {
      {"AutoPlaySpeed at its default", [] { Options.AutoPlaySpeed = 1000; }, "AutoPlaySpeed", nullptr,
       [] { return Options.AutoPlaySpeed == 1000; }},
      {"AutoPlaySpeed faster", [] { Options.AutoPlaySpeed = 1200; }, "AutoPlaySpeed", "1200",
       [] { return Options.AutoPlaySpeed == 1200; }},
      {"AutoPlaySpeed slower", [] { Options.AutoPlaySpeed = 500; }, "AutoPlaySpeed", "500",
       [] { return Options.AutoPlaySpeed == 500; }},
      {"music on, cycling", [] { Options.MusicEnabled = -1, Options.MusicPlayMethod = 2; }, "MusicEnabled", nullptr,
       [] { return Options.MusicEnabled == -1 && Options.MusicPlayMethod == 2; }},
      {"music on, random", [] { Options.MusicEnabled = -1, Options.MusicPlayMethod = 3; }, "MusicEnabled", "13",
       [] { return Options.MusicEnabled == -1 && Options.MusicPlayMethod == 3; }},
      {"music off, cycling", [] { Options.MusicEnabled = 0, Options.MusicPlayMethod = 2; }, "MusicEnabled", "2",
       [] { return Options.MusicEnabled == 0 && Options.MusicPlayMethod == 2; }},
      {"no shuffle sound", [] { Options.SoundShuffle = ""; }, "SoundShuffle", "[none]",
       [] { return Options.SoundShuffle.isEmpty(); }},
      {"tip of the day undecided", [] { Options.ShowTipOfTheDay = -999; }, "ShowTipOfTheDay", nullptr,
       [] { return Options.ShowTipOfTheDay == -999; }},
      {"tip of the day decided", [] { Options.ShowTipOfTheDay = 0; }, "ShowTipOfTheDay", "0",
       [] { return Options.ShowTipOfTheDay == 0; }},
      {"the standard custom back", [] { Options.CustomCardFile = StandardCustomBack(); }, "CustomCardFile", nullptr,
       [] { return Options.CustomCardFile == StandardCustomBack(); }},
  };
  touch(StandardCustomBack());
  touch(App.InstallFolder + "/Sounds/shuffle.wav");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty key and default options, so one case cannot leave a value for
    // the next.
    platform::RegistryStore::instance().deleteKey(KeyPath("Andy"));
    ResetOptionSet();
    Options.MasterFontName = "DejaVu Sans";
    Options.Music = music;
    Options.SoundShuffle = App.InstallFolder + "/Sounds/shuffle.wav";
    Options.CustomCardFile = StandardCustomBack();
    c.set();
    SaveOptions();
    const QMap<QString, QString> player = Stored("Andy");
    if (c.stored)
      EXPECT_EQ(player.value(c.name, "(absent)"), c.stored);
    else
      EXPECT_FALSE(player.contains(c.name));
    ReadAgain();
    EXPECT_TRUE(c.readBack());
  }
}

// A full save must not lose values in the key that it has nothing newer for, yet InheritPending
// has to go. The window and size values are planted in the store only, so the save has to carry
// them over from there.
TEST_F(Preferences, SizesAndThePositionStoredElsewhereSurviveAFullSave) {
  Store("CustomHeight", "600");
  Store("CustomWidth", "800");
  Store("LastNonMaxRes", "768");
  Store("LastMainLeft", "1500");
  Store("LastMainTop", "45000");  // more than a 16-bit number of twips
  Store("InheritPending", "Bob");
  SaveOptions();
  // The second save works on what the first one wrote, so a value that is carried only once would
  // be lost here.
  SaveOptions();
  QMap<QString, QString> player = Stored("Andy");
  EXPECT_EQ(player["CustomHeight"], "600") << "carried while the current size is 0";
  EXPECT_EQ(player["CustomWidth"], "800");
  EXPECT_EQ(player["LastNonMaxRes"], "768");
  EXPECT_EQ(player["LastMainLeft"], "1500") << "the window's position is not lost";
  EXPECT_EQ(player["LastMainTop"], "45000");
  EXPECT_FALSE(player.contains("InheritPending"));

  Options.CustomHeight = 700;
  Options.CustomWidth = 900;
  SaveOptions();
  player = Stored("Andy");
  EXPECT_EQ(player["CustomHeight"], "700") << "a current custom size replaces the carried one";
  EXPECT_EQ(player["CustomWidth"], "900");
  EXPECT_EQ(player["LastNonMaxRes"], "768");
}

// A save must take effect as a whole or not at all. The raw bytes of the store file are kept
// beside the values, since a rewrite of the file need not show in the values.
TEST_F(Preferences, ASaveThatFailsHalfWayLeavesTheOldValues) {
  Options.OpponentSkill = 4;
  Options.CardLang = "German (A/K/D/B)";
  SaveOptions();
  const QMap<QString, QString> before = Stored("Andy");
  const QByteArray file = readAll(platform::RegistryStore::instance().file());

  Options.OpponentSkill = 1;
  Options.CardLang = "Dutch (A/H/V/B)";
  // The observer is called with an item's name during a full save; throwing at MusicEnabled breaks
  // the save off while it is under way.
  SetFullSaveObserver([](const QString& item) {
    if (item == "MusicEnabled") throw std::runtime_error("disk trouble");
  });
  // The exception does not come out of SaveOptions, which turns it into a raised App.ErrorState.
  SaveOptions();
  EXPECT_GT(App.ErrorState, 0) << "the failure is reported";
  EXPECT_EQ(Stored("Andy"), before);
  EXPECT_EQ(readAll(platform::RegistryStore::instance().file()), file) << "the store file is untouched";

  // The same save now goes through, so the failed one leaves nothing behind that blocks a later
  // save.
  SetFullSaveObserver({});
  SaveOptions();
  EXPECT_EQ(Stored("Andy")["OpponentSkill"], "1");
}

TEST_F(Preferences, NoFullSaveDuringTheShutDownAndNoAutomaticOneWhenHeld) {
  Store("OpponentSkill", "4");
  // The store says 4 and memory says 1, so a save into Andy's key would show at once.
  Options.OpponentSkill = 1;
  for (const char* name : {"!!!Finishing!!!", "!!!FINISHING!!!"}) {
    Records.PlayerName = name;
    SaveOptions();
  }
  Records.PlayerName = "Andy";
  EXPECT_EQ(Stored("Andy")["OpponentSkill"], "4");

  // The conditions are tried one at a time: AutoSave off, then AutoSave on but held, then on and
  // free. Only the last writes the 1, so HoldAutoSave outranks the player's AutoSave.
  Options.AutoSave = 0;
  CheckAutoSaveConfig();
  EXPECT_EQ(Stored("Andy")["OpponentSkill"], "4") << "changes are kept only when the player asked for it";
  Options.AutoSave = -1;
  Settings.HoldAutoSave = true;
  CheckAutoSaveConfig();
  EXPECT_EQ(Stored("Andy")["OpponentSkill"], "4");
  Settings.HoldAutoSave = false;
  CheckAutoSaveConfig();
  EXPECT_EQ(Stored("Andy")["OpponentSkill"], "1");
}

// Andy has no key yet, so the reading turns to the earlier settings, stores what it finds in the
// new key and removes the old one.
TEST_F(Preferences, TheFirstReadingMovesTheEarlierSettingsIntoTheKey) {
  for (const auto& [name, value] : {std::pair{"OpponentSkill", "5"},
                                    {"CardLang", "German (A/K/D/B)"},
                                    {"SpeechEngine", "3"},
                                    {"SpeechModeType", "1"},
                                    {"OnlineName", "Zed"}})
    LegacySaveSetting(kAppName, "Andy", name, value);
  // The speech values are read only for an engine that is installed.
  Audio.SpeechEngineAvailable[0] = Audio.SpeechEngineAvailable[kEngineSapi5] = true;
  Audio.BestSpeechEngine = kEngineSapi5;
  Audio.MS5VoiceNames = {"", "Voice A", "Voice B"};
  Audio.MS5VoiceNumbers = {0, 0, 1};
  ReadOptions();
  EXPECT_EQ(Options.OpponentSkill, 5);
  EXPECT_EQ(Options.CardLang, "German (A/K/D/B)");
  EXPECT_EQ(Options.SpeechModeType, 1) << "read from the earlier settings though the card size was stored meanwhile";
  EXPECT_EQ(Options.OnlineName, "Zed");
  EXPECT_FALSE(platform::RegistryStore::instance().keyExists(QString(kLegacyRoot) + "\\Duravozo\\Andy"));
  const QMap<QString, QString> player = Stored("Andy");
  EXPECT_EQ(player["OpponentSkill"], "5");
  EXPECT_EQ(player["SpeechModeType"], "1");
  EXPECT_EQ(player["OnlineName"], "Zed");

  // The next reading finds the key.
  ReadAgain();
  // The old key is gone and memory was reset, so these values can only come from the new key.
  EXPECT_EQ(Options.OpponentSkill, 5);
  EXPECT_EQ(Options.OnlineName, "Zed");
}

// InheritPending in Bob's key names the player to copy from. Ann's values reach both memory and
// Bob's key, except for speech, where Bob's own 0 stays against Ann's 1.
TEST_F(Preferences, ANewPlayerTakesOverAnotherPlayersPreferences) {
  Store("OpponentSkill", "5", "Ann");
  Store("CardLang", "German (A/K/D/B)", "Ann");
  Store("CardSize", "13", "Ann");
  Store("SpeechModeType", "1", "Ann");
  Store("InheritPending", "Ann", "Bob");
  Records.PlayerName = "Bob";
  Options.SpeechModeType = 0;  // Bob's speech values are those in memory
  Settings.SafeMode = true;
  ReadOptions();
  Settings.SafeMode = false;

  EXPECT_EQ(Records.PlayerName, "Bob");
  EXPECT_EQ(Options.OpponentSkill, 5);
  EXPECT_EQ(Options.CardLang, "German (A/K/D/B)");
  EXPECT_EQ(Options.AutoSizePerWindow, -1) << "the card size mode read from Ann's key";
  const QMap<QString, QString> bob = Stored("Bob");
  EXPECT_FALSE(bob.contains("InheritPending"));
  EXPECT_EQ(bob["OpponentSkill"], "5");
  EXPECT_EQ(bob["SpeechModeType"], "0");
  EXPECT_EQ(Stored("Ann")["OpponentSkill"], "5") << "Ann's own key is left alone";
  EXPECT_EQ(Stored("Bob-PreSafe")["PreSafeActive"], "1") << "the safe-mode mark goes to Bob's own backup";
  EXPECT_FALSE(platform::RegistryStore::instance().keyExists(KeyPath("Ann-PreSafe")));
}

// The backslash separates the levels of a key path, so this name would lead to a key that is not a
// player's. The mark is removed, and the reading goes on with Andy's own values.
TEST_F(Preferences, AnInheritanceFromANameThatCannotBeAPlayerIsDropped) {
  Store("OpponentSkill", "3");
  Store("InheritPending", "..\\Other");
  ReadOptions();
  EXPECT_EQ(Records.PlayerName, "Andy");
  EXPECT_EQ(Options.OpponentSkill, 3);
  EXPECT_FALSE(Stored("Andy").contains("InheritPending"));
}

// The planted values are ones that safe mode has to override: toolbar, sound, music and speech on,
// and a card picture and back of the player's choice. The reading marks the backup key, puts safe
// values into Options and writes them to Andy's key.
TEST_F(Preferences, SafeModeReadsSafeValuesAndSavesThem) {
  const QString back = touch(App.UserFilesFolder + "/altback2.png");
  for (const char* name : {"EnableToolbar", "SoundEnabled", "SpeechRecBeta"}) Store(name, "-1");
  // 12 is music on with method 2; the key holds 2 at the end, so only the 10 for on is dropped and
  // the play method survives.
  Store("MusicEnabled", "12");
  Store("Music", music);
  Store("SpeechModeType", "1");
  Store("Resolution", "768");
  // 13 is size 3 plus 10 for the resize mode; safe mode goes down to size 2 and keeps the mode,
  // which is stored as 10 + 2 with a leading blank.
  Store("CardSize", "13");
  Store("CardPicture", "8");
  Store("CustomCardFile", back);
  Settings.SafeMode = true;
  ReadOptions();

  EXPECT_EQ(Stored("Andy-PreSafe")["PreSafeActive"], "1");
  EXPECT_EQ(Options.PreSafeActive, -1);
  EXPECT_TRUE(MenuItemVisible("menusaferestore"));
  EXPECT_EQ(Options.EnableToolbar, 0);
  EXPECT_FALSE(MenuItemVisible("menuenabletoolbar"));
  EXPECT_EQ(Options.MusicEnabled, 0);
  EXPECT_EQ(Options.SoundEnabled, 0);
  EXPECT_EQ(Options.SpeechModeType, 0);
  EXPECT_EQ(Options.SpeechRecBeta, 0);
  EXPECT_EQ(Options.CardPicture, 1);
  EXPECT_EQ(Options.CustomCardFile, App.InstallFolder + "/CardBack/[none]");
  EXPECT_EQ(Layout.CurrentRes, DefaultWindowSize()) << "the stored window size is passed over";
  EXPECT_EQ(Options.AutoSizePerWindow, -1);
  EXPECT_EQ(CurrentCardSize(), 2) << "regular cards, the resize mode kept";
  EXPECT_TRUE(Audio.CurrentMusicFile.isEmpty());
  const QMap<QString, QString> player = Stored("Andy");
  EXPECT_EQ(player["EnableToolbar"], "0") << "the safe values are saved";
  EXPECT_EQ(player["SpeechModeType"], "0");
  EXPECT_EQ(player["MusicEnabled"], "2");
  EXPECT_EQ(player["CardSize"], " 12");
}

TEST_F(Preferences, TheMusicFileAndTheDevices) {
  struct Case {
    const char* what;
    const char* storedMusic;  // "mine": the test's file; "gone": a missing one
    bool midi, other;         // a MIDI device; another file the music search finds
    QString plays;            // "" nothing
    const char* storedEnabled;
    int bells;
  };
  const QString found = MusicFolderFile();
  // Without a MIDI device the music is off in memory only, so the player's choice outlives the
  // missing device. When the file is gone and the search finds nothing, the off state is stored:
  // method 2 without the 10 gives "2".
  const Case cases[] = {
      {"the file plays", "mine", true, false, music, nullptr, 0},
      {"no MIDI device", "gone", false, false, "", nullptr, 0},
      {"missing, the search finds another", "gone", true, true, found, nullptr, 0},
      {"missing, nothing anywhere", "gone", true, false, "", "2", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::RegistryStore::instance().deleteKey(KeyPath("Andy"));
    Store("Music", QString(c.storedMusic) == "mine" ? music : root() + "/music/gone.mid");
    Store("SpeechModeType", "0");  // the bell rings only without speech
    // A case before may have left the file, and the search would find it where nothing is meant to
    // be found.
    QFile::remove(found);
    if (c.other) touch(found);
    App.MidiDevicePresent = c.midi;
    ResetAudioState();
    Options.SpeechModeType = 0;
    messages.clear();
    ReadOptions();
    EXPECT_EQ(Audio.CurrentMusicFile, c.plays);
    EXPECT_EQ(Options.MusicEnabled != 0, !c.plays.isEmpty()) << "music is off in memory when nothing can play";
    EXPECT_EQ(Stored("Andy").value("MusicEnabled", "(absent)"), c.storedEnabled ? c.storedEnabled : "(absent)");
    EXPECT_EQ(Audio.BellsRung, c.bells);
    // A music file of the player's that is gone is told as any music file
    // that cannot be played, with why; the others are silent.
    if (c.bells > 0) {
      EXPECT_EQ(messages, QStringList({"Background Music|The music file \"gone.mid\" cannot be played: "
                                       "the specified file cannot be found.\r\n\r\nThe game goes on without music."}));
    } else {
      EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    }
  }
}

// The same key is read twice, first with PrefsReloading set and then without. Only the plain
// reading sets the play status back to 0, clears AwaitingStart and starts the music; the menus
// follow the stored values in the first one too.
TEST_F(Preferences, ARereadingLeavesThePlayAndTheMusicAlone) {
  Store("Music", music);
  Store("ExitMode", "1");
  Store("NoTurnSave", "-1");
  Game.PlayStatus = static_cast<PlayStatusCode>(4);
  Layout.AwaitingStart = true;
  Settings.PrefsReloading = true;
  ReadOptions();
  Settings.PrefsReloading = false;
  EXPECT_EQ(int(Game.PlayStatus), 4);
  EXPECT_TRUE(Layout.AwaitingStart);
  EXPECT_TRUE(Audio.CurrentMusicFile.isEmpty()) << "the music stopped for the reading stays stopped";
  EXPECT_TRUE(MenuItemVisible("menuTerminate"));
  EXPECT_FALSE(MenuItemVisible("menuReturnTurn"));

  ReadOptions();
  EXPECT_EQ(int(Game.PlayStatus), 0);
  EXPECT_FALSE(Layout.AwaitingStart);
  EXPECT_EQ(Audio.CurrentMusicFile, music);
}

// The backup left from before holds a set mark and a value that a full save does not write.
// BackupPrefs must drop the value, put the mark to 0 and write the current Options there without
// changing the player's name or key.
TEST_F(Preferences, TheBackupIsAFullSaveMarkedAsOrdinary) {
  Options.OpponentSkill = 4;
  Store("PreSafeActive", "1", "Andy-PreSafe");
  Store("Stale", "x", "Andy-PreSafe");
  BackupPrefs();
  const QMap<QString, QString> backup = Stored("Andy-PreSafe");
  EXPECT_EQ(backup["PreSafeActive"], "0");
  EXPECT_EQ(backup["OpponentSkill"], "4");
  EXPECT_FALSE(backup.contains("Stale")) << "made afresh";
  EXPECT_EQ(Records.PlayerName, "Andy");
  EXPECT_FALSE(platform::RegistryStore::instance().keyExists(KeyPath("Andy"))) << "the player's own key is not written";
}

TEST_F(Preferences, StartUpReadsTheLastPlayersPreferences) {
  touch(ForumServerProgram(), "#!");
  QFile::setPermissions(ForumServerProgram(), QFile::ReadOwner | QFile::ExeOwner);
  IniWriteString(kAppName, "LastPlayer", "Ann", "");
  Store("OpponentSkill", "4", "Ann");
  touch(App.UserFilesFolder + "/ann.cbs", "-1,-1,-1,-1,-1,-1,0,0\r\n");
  touch(App.UserFilesFolder + "/player.cbs", "-1,-1,-1,-1,-1,-1,0,0\r\n");
  // LastPlayer has to win over this name, which is in memory when the form loads.
  Records.PlayerName = "Player";
  MainForm form;
  form.Form_Load();
  EXPECT_EQ(Records.PlayerName, "Ann");
  EXPECT_EQ(Options.OpponentSkill, 4);
  const QStringList log = QString::fromUtf8(readAll(StartupLogPath())).split("\r\n", Qt::SkipEmptyParts);
  const QStringList steps = {"Setting Window Dimensions", "Checking Safe Mode Status", "Initializing Player",
                             "Examining Registry...",     "Reading Preferences",       "Preparing Main Window"};
  // Each step has to stand as a whole line after the step before it. For a missing step indexOf
  // gives -1, which is never greater than at, so that fails too.
  qsizetype at = -1;
  for (const QString& step : steps) {
    const qsizetype next = log.indexOf(step);
    EXPECT_GT(next, at) << step.toStdString() << " in its place";
    at = next;
  }
}

TEST_F(Preferences, AStartWithAnUnusableLastPlayerNameFallsBackToTheDefaultPlayer) {
  touch(ForumServerProgram(), "#!");
  QFile::setPermissions(ForumServerProgram(), QFile::ReadOwner | QFile::ExeOwner);
  // As with the inheritance above, a name with a path separator is refused, and the start goes on
  // as Player.
  IniWriteString(kAppName, "LastPlayer", "..\\Ann", "");
  MainForm form;
  form.Form_Load();
  EXPECT_EQ(Records.PlayerName, "Player");
}

TEST_F(Preferences, TheForumAccountNeverShowsInAnExport) {
  // The text after the last colon is what the export must hold back, while SaveOptions keeps the
  // whole value in the key.
  Options.PrivateServer = "ftp.forum.example/hosts:anna:s3cret";
  SaveOptions();
  EXPECT_EQ(Stored("Andy")["PrivateServer"], Options.PrivateServer) << "stored as it is";
  ExportReg(kExportForDiagnostic);
  const QByteArray text = readAll(App.UserFilesFolder + "/cribdiag.tmp");
  // The value's line has to be in the export, so that the next check cannot pass merely because
  // the whole value was left out.
  EXPECT_TRUE(text.contains("\"PrivateServer\"="));
  EXPECT_FALSE(text.contains("s3cret"));
}

// The game's settings host, failing where the reading asks for the screen's
// colours (the default of the table's background effect): an unexpected
// failure in the reading of one value.
class FailingColoursHost : public SettingsHost {
 public:
  // Keeps a reference to the host it wraps, which has to outlive it. Calls other than SysColors
  // are passed on, so the reading runs as usual up to the first request for colours.
  explicit FailingColoursHost(SettingsHost& game) : game_(game) {}
  QString PlayerName() override { return game_.PlayerName(); }
  void SetPlayerName(const QString& name) override { game_.SetPlayerName(name); }
  double SysColors() override { throw ProgramError(6, "Overflow"); }
  short DefaultWindowSize() override { return game_.DefaultWindowSize(); }
  bool LegalFontName(const QString& name) override { return game_.LegalFontName(name); }
  QString FindAMidi() override { return game_.FindAMidi(); }
  int DefaultSpeechSpeed() override { return game_.DefaultSpeechSpeed(); }
  int DefaultSpeechPitch() override { return game_.DefaultSpeechPitch(); }
  int DefaultSpeechVolume() override { return game_.DefaultSpeechVolume(); }
  bool InShowPhase() override { return game_.InShowPhase(); }
  void Logit(const QString& text) override { game_.Logit(text); }
  void CloseSplash() override { game_.CloseSplash(); }
  void SoundBell() override { game_.SoundBell(); }
  void SaveWindowAndCardSize() override { game_.SaveWindowAndCardSize(); }
  void WriteSpeechRegistry() override { game_.WriteSpeechRegistry(); }
  void OnlineOptionsSave() override { game_.OnlineOptionsSave(); }
  void ReadOptions() override { game_.ReadOptions(); }

 private:
  SettingsHost& game_;
};

// A value that fails to read is the reading's own failure: it is reported
// once under the reading's location, the values read before it stay, and
// nothing after it is read or brought in line (here, as at a change of
// player, the game goes on).
TEST_F(Preferences, AValueThatFailsToReadEndsTheReadingUnderItsOwnLocation) {
  Store("NoStartReminder", "-1");  // read before the background effects
  Store("NoTurnSave", "-1");       // and these after them
  Store("OpponentSkill", "4");
  Store("Music", music);
  Store("MusicEnabled", "10");
  const std::int16_t skill = Options.OpponentSkill;
  // If the skill were 4 already, a reading that went on past the failure would go unnoticed here,
  // so the test stops.
  ASSERT_NE(skill, 4);
  SetMenuItemVisible("menuReturnTurn", true);  // as the last reading left it

  // The failing host lives on this test's stack, so the game's host is put back as soon as the
  // reading returns.
  SettingsHost& game = Host();
  FailingColoursHost failing(game);
  InstallSettingsHost(&failing);
  ReadOptions();
  InstallSettingsHost(&game);

  // An ASSERT, because first() below must not be called on an empty list.
  ASSERT_EQ(systemBoxes.filter("Unexpected Program Error|").size(), 1) << systemBoxes.join("\n").toStdString();
  const QString report = systemBoxes.filter("Unexpected Program Error|").first();
  EXPECT_TRUE(report.contains("\r\nLocation: Options:ReadOptions\r\n")) << report.toStdString();
  EXPECT_TRUE(report.contains("Error: \"Overflow\" (6)")) << report.toStdString();
  EXPECT_EQ(Options.NoStartReminder, -1) << "read before the failure";
  EXPECT_EQ(Options.NoTurnSave, 0) << "not read";
  EXPECT_EQ(Options.OpponentSkill, skill) << "not read";
  EXPECT_TRUE(MenuItemVisible("menuReturnTurn")) << "not brought in line";
  EXPECT_TRUE(Audio.CurrentMusicFile.isEmpty()) << "no music started";
  EXPECT_EQ(Records.PlayerName, "Andy");
}

}  // namespace
