// The list of players and the player window: the names a player may take,
// the twelve slots, adding, renaming and removing, the skill offers, and
// the change of player at start-up and during a game.

#include <QCheckBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "records/player_list.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/scoring_state.h"
#include "shell/record_windows/record_windows.h"
#include "shell/record_windows/switch_form.h"
#include "shell/record_windows/switch_players.h"
#include "tests/records/records_support.h"

namespace {

// Checks the player list and the one window that serves for choosing, adding, renaming and
// removing players and for the skill offers. Most tests put scoreboard files and settings in
// place, set a driver that clicks through the window, and then call the function that opens it;
// the driver must be set first, because it acts while that call is running. Results are read from
// the files, the settings store, the global state and the recorded message boxes. In these tests
// SwitchPlayers takes 1 for start-up, 3 for a change during play and 99 for a rename.
class Players : public RecordsTest {
 protected:
  void SetUp() override {
    // The base comes first, since it sets the name to Bob and would overwrite the one chosen here.
    RecordsTest::SetUp();
    Records.PlayerName = "Player";
    Options.SpeechModeType = 0;
  }
  QString UserFile(const QString& name) const { return App.UserFilesFolder + "/" + name; }
  void Place(const QStringList& names) {
    // The separator alone makes a valid scoreboard of a player without games.
    for (const QString& n : names) touch(UserFile(n), "-1,-1,-1,-1,-1,-1,0,0\r\n");
  }
  // Every file below the test's folder but the settings store.
  QStringList AllFiles() const {
    QStringList files;
    QDirIterator it(root(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString f = it.next();
      if (!f.contains("/config/")) files << f.mid(root().size());
    }
    // Sorted, so that two listings compare equal whatever order the folders are walked in. They
    // hold paths only, so a changed content does not show.
    files.sort();
    return files;
  }
  // Drives the player window: types a name into the name frame and presses
  // the frame's OK, then leaves the window as the test says.
  static void TypeName(QDialog& window, const QString& text) {
    auto& form = static_cast<SwitchForm&>(window);
    // Emptied first, because a refused name may still stand there when a test types several into
    // one window.
    form.Text1->clear();
    QTest::keyClicks(form.Text1, text);
    QTest::mouseClick(form.cmdAddOK, Qt::LeftButton);
  }
};

TEST_F(Players, TheListHasTwelveSlotsInNameOrderAndOnlyPlayersFiles) {
  QStringList files;
  // Thirteen valid names, aname to mname, one more than there are slots. The five files placed
  // after them must not be counted: a capital, a blank, the program's own name, too long a name
  // and another extension.
  for (char c = 'a'; c <= 'm'; ++c) files << QString(c) + "name.cbs";
  Place(files);
  Place({"Upper.cbs", "two words.cbs", "duravozo.cbs", "toolongname.cbs"});
  touch(UserFile("ann.cbsoff"));
  const QStringList listed = ListedPlayers();
  ASSERT_EQ(listed.size(), 12);
  EXPECT_EQ(listed.front(), "Aname");
  EXPECT_EQ(listed.back(), "Lname") << "the thirteenth file has no slot";
  // The file names are not cut to the slots, so mname.cbs is still among them while the list of
  // players ends at Lname.
  EXPECT_EQ(ScoreboardFileNames().size(), 13);
  EXPECT_EQ(DisplayNameOf("fred.cbs"), "Fred");

  // The switch offer shows the twelve and refuses a thirteenth player.
  Records.PlayerName = "Aname";
  QStringList slotNames;
  SetRecordWindowDriver([&](QDialog& window) {
    auto& form = static_cast<SwitchForm&>(window);
    for (QRadioButton* o : form.Option1) slotNames << o->text();
    // With all slots taken, the button only brings up the box checked below, and the window stays
    // open for the Cancel.
    QTest::mouseClick(form.cmdAdd, Qt::LeftButton);
    QTest::mouseClick(form.cmdCancel, Qt::LeftButton);
  });
  SwitchPlayers(3);
  EXPECT_EQ(slotNames, listed);
  EXPECT_EQ(messages, QStringList{"Player List Full|Remove a player before adding another."});
  EXPECT_TRUE(Records.SwitchCancelled);
}

TEST_F(Players, WorkCopiesLeftByAnEndedSessionGoWhenThePlayerWindowListsThePlayers) {
  Place({"ann.cbs", "player.cbs"});
  // There is no scoreboard for bob, yet his copy has to go as well: a copy is known by its own
  // name, not by a listed player.
  const QStringList copies = {"ann.cbsoff", "ann.cbstmp", "ann.cbkoff", "ann.cbktmp", "bob.cbkoff"};
  const QString foreign = App.AppDataFolder + "/Notes.cbkoff";  // no copy this program writes
  SetRecordWindowDriver(
      [](QDialog& window) { QTest::mouseClick(static_cast<SwitchForm&>(window).cmdCancel, Qt::LeftButton); });
  // Both passes start from the same files. In the first every copy must survive, in the second
  // every copy must be gone, so the expected existence is simply selfPlaying.
  for (const bool selfPlaying : {true, false}) {
    SCOPED_TRACE(selfPlaying);
    for (const QString& copy : copies) touch(App.AppDataFolder + "/" + copy, "copy");
    touch(foreign, "kept");
    // A self-play session's copies are in use while it runs.
    Scoring.AutoPlayActive = selfPlaying;
    SwitchPlayers(3);
    // Put back at once, so that the flag does not outlast the call it is meant for.
    Scoring.AutoPlayActive = false;
    for (const QString& copy : copies)
      EXPECT_EQ(QFile::exists(App.AppDataFolder + "/" + copy), selfPlaying) << copy.toStdString();
    EXPECT_TRUE(QFile::exists(foreign));
  }
}

TEST_F(Players, ANewPlayersScoreboardHoldsTheSeparatorNeverNothing) {
  ASSERT_TRUE(AddPlayerFile("Zoe"));
  // The file name is the player's name in lower case, which is how Zoe finds zoe.cbs again.
  EXPECT_EQ(readAll(UserFile("zoe.cbs")), QByteArray("-1,-1,-1,-1,-1,-1,0,0\r\n"));
  EXPECT_FALSE(AddPlayerFile("Zoe")) << "an existing file stays as it is";
}

TEST_F(Players, TypedNamesAreCheckedInOrder) {
  Place({"fred.cbs"});
  struct Case {
    // Blanks at the ends are dropped and the case is set before the name is compared, so "  anna
    // " and "aNNA" both become Anna, and "FRED" collides with fred.cbs. A blank inside has a
    // result of its own, apart from other forbidden characters.
    const char* typed;
    NameCheck result;
    const char* stored;
  } cases[] = {
      {"  anna  ", NameCheck::Ok, "Anna"},  {"aNNA", NameCheck::Ok, "Anna"},    {"abcdefghi", NameCheck::TooLong, ""},
      {"   ", NameCheck::Empty, ""},        {"a b", NameCheck::HasSpace, ""},   {"../x", NameCheck::Invalid, ""},
      {"a/b", NameCheck::Invalid, ""},      {"..", NameCheck::Invalid, ""},     {"ann?", NameCheck::Invalid, ""},
      {"Duravozo", NameCheck::Invalid, ""}, {"FRED", NameCheck::InUse, "Fred"}, {"fred", NameCheck::InUse, "Fred"},
      {"x1", NameCheck::Ok, "X1"}};
  for (const Case& c : cases) {
    QString stored;
    EXPECT_EQ(CheckNewPlayerName(c.typed, &stored), c.result) << c.typed;
    // Only the Ok and InUse rows name a stored form; for the other refusals the content of stored
    // is left unchecked.
    if (*c.stored) {
      EXPECT_EQ(stored, c.stored) << c.typed;
    }
  }
  // The function that creates the file refuses a bad name itself, without relying on the window
  // having checked it.
  EXPECT_FALSE(AddPlayerFile("!!!Finishing!!!"));
}

TEST_F(Players, RenameMovesTheScoreboardTheBackupAndThePreferences) {
  touch(UserFile("player.cbs"), "-1,-1,-1,-1,-1,-1,0,0\r\n");
  touch(UserFile("player.cbk"), "saved game\r\n");
  Options.OpponentSkill = 5;
  IniWrite("Player", "OpponentSkill", 5, 99);
  // No click on cmdAdd is needed here, as a rename opens the window with the name frame ready. The
  // typed " fRED " has to arrive as Fred.
  SetRecordWindowDriver([](QDialog& window) { TypeName(window, " fRED "); });
  SwitchPlayers(99);
  EXPECT_EQ(Records.PlayerName, "Fred");
  EXPECT_FALSE(QFile::exists(UserFile("player.cbs")));
  EXPECT_FALSE(QFile::exists(UserFile("player.cbk")));
  EXPECT_TRUE(QFile::exists(UserFile("fred.cbs")));
  EXPECT_EQ(readAll(UserFile("fred.cbk")), "saved game\r\n");
  // The fallbacks differ from the stored 5, so a 5 can only come from the moved section, and -7
  // below only from a missing one.
  EXPECT_EQ(IniReadInteger("Fred", "OpponentSkill", 2), 5);
  EXPECT_EQ(IniReadInteger("Player", "OpponentSkill", -7), -7) << "the old section is gone";
  // Start-up looks for this name, so it has to follow the rename or the next session would look
  // for Player.
  EXPECT_EQ(IniReadString(kAppName, "LastPlayer", ""), "Fred");
  EXPECT_EQ(messages, QStringList{"Name Changed|Your new name is \"Fred\"."});
}

TEST_F(Players, RefusedNamesWriteNothingAnywhere) {
  Place({"player.cbs", "fred.cbs"});
  const QStringList before = AllFiles();
  QStringList boxes;
  SetRecordWindowDriver([&](QDialog& window) {
    // All seven names go into the same window, since a refusal leaves it open. "FRED" clashes with
    // another player, "Player" with the current one's own name.
    for (const char* typed : {"../x", "a/b", "..", "FRED", "Player", "abcdefghi", "a b"}) TypeName(window, typed);
  });
  SwitchPlayers(99);
  EXPECT_EQ(messages, QStringList({"|Invalid characters", "|Invalid characters", "|Invalid characters",
                                   "Duravozo|Name already in use", "Duravozo|Name already in use",
                                   "Duravozo|Too many characters, name ignored",
                                   "Invalid Player Name|Please use letters and numbers only (no spaces)"}));
  EXPECT_TRUE(Records.SwitchCancelled) << "the window closed without a name";
  EXPECT_EQ(Records.PlayerName, "Player");
  EXPECT_EQ(AllFiles(), before);
}

TEST_F(Players, ARenameOntoFilesThatExistMovesNothing) {
  touch(UserFile("player.cbs"), "mine\r\n");
  // Anna has a backup but no scoreboard. That one file is enough to refuse the whole move, so the
  // scoreboard is not moved ahead of a backup that cannot follow.
  touch(UserFile("anna.cbk"), "hers\r\n");
  EXPECT_FALSE(MovePlayerFiles("Player", "Anna"));
  EXPECT_EQ(readAll(UserFile("player.cbs")), "mine\r\n");
  EXPECT_EQ(readAll(UserFile("anna.cbk")), "hers\r\n");
  EXPECT_FALSE(QFile::exists(UserFile("anna.cbs")));
  // The move checks the new name too, so a path cannot lead the files out of the folder.
  EXPECT_FALSE(MovePlayerFiles("Player", "../x"));
  EXPECT_FALSE(MovePlayerFiles("Ghost", "Anna")) << "no scoreboard, nothing moves";
}

TEST_F(Players, AddCreatesTheScoreboardAndMayInheritPreferences) {
  Place({"player.cbs", "fred.cbs"});
  // The offer below names Fred, the last player in the settings, although the current player is
  // Player.
  IniWriteString(kAppName, "LastPlayer", "Fred", "@");
  QString doneCaption;
  SetRecordWindowDriver([&](QDialog& window) {
    auto& form = static_cast<SwitchForm&>(window);
    QTest::mouseClick(form.cmdAdd, Qt::LeftButton);
    EXPECT_EQ(form.Check1->text(), "Use Fred's preferences") << "no blank before the apostrophe";
    // Ticked before the name is confirmed, because the frame's OK is what creates the player.
    form.Check1->setChecked(true);
    TypeName(window, "anna");
    doneCaption = form.cmdCancel->text();
    // Anna sorts before Fred and Player, so the new slot is the first one, and the OK that follows
    // makes her the current player.
    EXPECT_TRUE(form.Option1[0]->isChecked()) << "the new player's slot";
    QTest::mouseClick(form.cmdOK, Qt::LeftButton);
  });
  SwitchPlayers(3);
  EXPECT_EQ(doneCaption, "Done");
  EXPECT_EQ(Records.PlayerName, "Anna");
  // The tick leaves a note in Anna's section that names the player to inherit from.
  EXPECT_EQ(IniReadString("Anna", "InheritPending", ""), "Fred");
  EXPECT_TRUE(QFile::exists(UserFile("anna.cbs")));
}

TEST_F(Players, RemoveDeletesAnotherPlayersFiles) {
  Place({"player.cbs", "fred.cbs"});
  touch(UserFile("fred.cbk"));
  IniWrite("Fred", "OpponentSkill", 4, 99);
  // Starts as true, so the check fails if the driver never ran.
  bool removeOnOwnSlot = true;
  SetRecordWindowDriver([&](QDialog& window) {
    auto& form = static_cast<SwitchForm&>(window);
    // Read before any click, while the window still stands on the current player's slot.
    removeOnOwnSlot = form.cmdRemove->isEnabled();
    QTest::mouseClick(form.Option1[0], Qt::LeftButton);  // Fred
    QTest::mouseClick(form.cmdRemove, Qt::LeftButton);
    // The removal is done as soon as the box is answered; leaving by Cancel does not bring Fred
    // back.
    QTest::mouseClick(form.cmdCancel, Qt::LeftButton);
  });
  // The box comes up inside SwitchPlayers, so its answer has to be set before the call.
  messageAnswer = 1;
  SwitchPlayers(3);
  EXPECT_FALSE(removeOnOwnSlot) << "the current player cannot be removed";
  EXPECT_EQ(messages, QStringList{"Delete Scoreboard|Are you sure that you want to remove Fred?"});
  EXPECT_FALSE(QFile::exists(UserFile("fred.cbs")));
  EXPECT_FALSE(QFile::exists(UserFile("fred.cbk")));
  EXPECT_EQ(IniReadInteger("Fred", "OpponentSkill", -7), -7);
  EXPECT_EQ(Records.PlayerName, "Player");
}

TEST_F(Players, StartUpTakesTheOnlyPlayerOrTheLastOneOrAsks) {
  SwitchPlayers(1);
  EXPECT_EQ(Records.PlayerName, "Player") << "no scoreboard: Player is made";
  EXPECT_TRUE(QFile::exists(UserFile("player.cbs")));
  EXPECT_TRUE(recordWindows.isEmpty());

  // There are now three scoreboards with the player.cbs made above, so start-up has to choose by
  // LastPlayer, and does so without a window.
  Place({"anna.cbs", "fred.cbs"});
  Options.AutoResume = -1;
  IniWriteString(kAppName, "LastPlayer", "Fred", "@");
  SwitchPlayers(1);
  EXPECT_EQ(Records.PlayerName, "Fred");
  EXPECT_TRUE(recordWindows.isEmpty());

  IniWriteString(kAppName, "LastPlayer", "fred", "@");  // case differs: no match
  SetRecordWindowDriver([](QDialog& window) {
    auto& form = static_cast<SwitchForm&>(window);
    EXPECT_EQ(form.windowTitle(), "Select Player");
    QTest::mouseClick(form.Option1[0], Qt::LeftButton);  // Anna
    QTest::mouseClick(form.cmdOK, Qt::LeftButton);
  });
  SwitchPlayers(1);
  EXPECT_EQ(Records.PlayerName, "Anna");
}

TEST_F(Players, SelectWithoutAChosenSlotLoadsNobody) {
  Place({"anna.cbs", "fred.cbs"});
  // Zed has no scoreboard and no slot, so the name can only survive if nobody was loaded.
  Records.PlayerName = "Zed";
  SetRecordWindowDriver([](QDialog& window) {
    auto& form = static_cast<SwitchForm&>(window);
    QTest::mouseClick(form.cmdOK, Qt::LeftButton);  // nothing selected: the bell, the window stays
    EXPECT_TRUE(form.isVisible());
    // The window has to be closed by hand here, since OK without a selection does not end it.
    form.done(QDialog::Rejected);
  });
  SwitchPlayers(1);
  EXPECT_EQ(Records.PlayerName, "Zed");
  EXPECT_TRUE(Records.SwitchCancelled);
}

TEST_F(Players, TheSkillOffersSetTheSkills) {
  Options.OpponentSkill = 2;
  SetRecordWindowDriver([](QDialog& window) {
    auto& form = static_cast<SwitchForm&>(window);
    EXPECT_EQ(form.windowTitle(), "Opponent Skill Level");
    // The index of an option is the skill itself: skill 2 shows as Option1[2], and choosing
    // Option1[4] stores 4.
    EXPECT_TRUE(form.Option1[2]->isChecked());
    QTest::mouseClick(form.Option1[4], Qt::LeftButton);
    QTest::mouseClick(form.cmdOK, Qt::LeftButton);
  });
  ShowSkillWindow();
  EXPECT_EQ(Options.OpponentSkill, 4);

  SetRecordWindowDriver([](QDialog& window) {
    auto& form = static_cast<SwitchForm&>(window);
    EXPECT_EQ(form.windowTitle(), "AutoPlayer");
    EXPECT_FALSE(form.cmdOK->isEnabled()) << "no skill chosen yet";
    QTest::mouseClick(form.Option1[3], Qt::LeftButton);
    // Only the quiet box is ticked, so the quick flag must stay false; the two are stored apart.
    form.chkQuietAutoDisplay->setChecked(true);
    QTest::mouseClick(form.cmdOK, Qt::LeftButton);
  });
  ShowAutoPlayerSelector();
  EXPECT_EQ(Scoring.AutoPlayerSkill, 3);
  EXPECT_TRUE(Scoring.AutoPlayQuietly);
  EXPECT_FALSE(Scoring.AutoPlayQuickly);

  SetRecordWindowDriver(
      [](QDialog& window) { QTest::mouseClick(static_cast<SwitchForm&>(window).cmdCancel, Qt::LeftButton); });
  ShowAutoPlayerSelector();
  // Cancel resets the skill to -1 and does not leave the 3 of the previous pass in place.
  EXPECT_EQ(Scoring.AutoPlayerSkill, -1);
}

}  // namespace
