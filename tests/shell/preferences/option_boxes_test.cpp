// The option boxes and their preferences: every box of the table mirrors its
// preference there and back, the conversions, the tournament code, the
// copies that are not plain, and stored values that no control can show.

#include "shell/preferences/option_boxes.h"

#include <QSet>
#include <map>
#include <vector>

#include "foundation/settings/option_set.h"
#include "shell/commands/commands_state.h"
#include "shell/preferences/config_pages.h"
#include "shell/preferences/config_selector.h"
#include "shell/preferences/config_state.h"
#include "tests/shell/preferences/preferences_support.h"

namespace {

class OptionBoxes : public PreferencesTest {};

using Member = std::int16_t OptionSet::*;
// What must hold beside a box's new value so that the rules between the
// boxes let it stand: one deal size and one game length are always ticked,
// and a box that means something only under another needs that other.
const std::map<int, std::vector<std::pair<Member, std::int16_t>>> kBeside = {
    {kBoxDeal6, {{&OptionSet::Deal5, -1}}},    {kBoxDeal7, {{&OptionSet::Deal6, 0}}},
    {kBoxDeal3, {{&OptionSet::Deal6, 0}}},     {kBoxGame121, {{&OptionSet::Game61, -1}}},
    {kBoxGame181, {{&OptionSet::Game121, 0}}}, {kBoxGame31, {{&OptionSet::Game121, 0}}},
    {kBoxSkunk4, {{&OptionSet::Skunks, -1}}},  {kBoxPlayerShowDetail, {{&OptionSet::AutoPegShow, -1}}},
};

TEST_F(OptionBoxes, EveryPlainBoxCarriesItsPreferenceThereAndBack) {
  int boxes = 0;
  for (const OptionBoxInfo& info : OptionBoxTable()) {
    if (info.copy != BoxCopy::Plain) continue;
    SCOPED_TRACE(QString("box %1 %2").arg(info.box).arg(info.preference).toStdString());
    ResetOptionSet();
    if (auto beside = kBeside.find(info.box); beside != kBeside.end())
      for (const auto& [member, value] : beside->second) Options.*member = value;
    // The value opposite to the default, stored as the registry holds it.
    const std::int16_t chosen = Options.*info.member ? 0 : -1;
    Options.*info.member = chosen;

    SetConfigSelector();
    EXPECT_EQ(Config.optnum[info.box], OnOff(chosen)) << "preference to box";

    // Taken back from the box, whatever the preference holds meanwhile.
    Options.*info.member = static_cast<std::int16_t>(chosen ? 0 : -1);
    ApplyConfigOptions();
    EXPECT_EQ(Options.*info.member, chosen) << "box to preference";
    ++boxes;
  }
  EXPECT_EQ(boxes, 104) << "every box but the tournament, Alternating, the own pointers and the speech boxes";
}

TEST_F(OptionBoxes, EachBoxNamesThePreferenceItCopies) {
  for (const OptionBoxInfo& info : OptionBoxTable()) {
    if (!info.member) continue;
    const OptionEntry* entry = FindOption(info.preference);
    ASSERT_NE(entry, nullptr) << info.preference;
    const auto* member = std::get_if<std::int16_t OptionSet::*>(&entry->member);
    ASSERT_NE(member, nullptr) << info.preference;
    EXPECT_EQ(*member, info.member) << "box " << info.box << " " << info.preference;
  }
}

TEST_F(OptionBoxes, EveryBoxStandsOnTheTablesPageInItsFrame) {
  QSet<int> placed;
  for (const PageFrame& f : PageFrames())
    for (short box : f.boxes) {
      if (box < 0) break;
      const OptionBoxInfo& info = OptionBoxAt(box);
      EXPECT_EQ(f.page, info.page) << box;
      EXPECT_STREQ(f.caption, info.frame) << box;
      EXPECT_FALSE(placed.contains(box)) << box << " placed twice";
      placed << box;
    }
  // The Dealing page and the window's own two boxes are laid out by hand.
  for (const OptionBoxInfo& info : OptionBoxTable()) {
    if (info.page == kPageDealing || info.page == kPageWindow) continue;
    EXPECT_TRUE(placed.contains(info.box)) << info.box;
  }
}

TEST_F(OptionBoxes, AnyTrueValueTicksAndIsStoredAsTrue) {
  Options.TwoForSeq = 12;
  Options.TwentyFive = 0;
  SetConfigSelector();
  EXPECT_EQ(Config.optnum[kBoxTwoForSeq], 1);
  ApplyConfigOptions();
  EXPECT_EQ(Options.TwoForSeq, -1);
  EXPECT_EQ(Options.TwentyFive, 0);

  // A grey box stores false.
  Config.optnum[kBoxNoTips] = 2;
  ApplyConfigOptions();
  EXPECT_EQ(Options.NoTips, 0);
  EXPECT_EQ(TrueFalse(1), -1);
  EXPECT_EQ(TrueFalse(2), 0);
  EXPECT_EQ(OnOff(-1), 1);
  EXPECT_EQ(OnOff(0), 0);
}

TEST_F(OptionBoxes, AlternatingIsTheOppositeOfLoserStartsAndIsNeverStored) {
  SetConfigSelector();
  EXPECT_EQ(Config.optnum[kBoxLoserStarts], 0);
  EXPECT_EQ(Config.optnum[kBoxAlternating], 1);
  // Only the loser's box decides.
  Config.optnum[kBoxAlternating] = 0;
  ApplyConfigOptions();
  EXPECT_EQ(Options.LoserStarts, 0);
  Options.LoserStarts = -1;
  SetConfigSelector();
  EXPECT_EQ(Config.optnum[kBoxAlternating], 0);
}

TEST_F(OptionBoxes, TheTournamentCodeShowsItsSignInTheBoxAndItsSizeInTheLabel) {
  struct Case {
    std::int16_t code;
    short box;
    const char* label;
    short scroll;
  } cases[] = {{-1, 0, "1", 100}, {37, 1, "37", 64}, {-100, 0, "100", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Options.TournamentSequenceCode = c.code;
    SetConfigSelector();
    EXPECT_EQ(Config.optnum[kBoxTournament], c.box);
    EXPECT_EQ(Config.CountLabel, c.label);
    EXPECT_EQ(Config.CountScroll, c.scroll);
  }
  Options.TournamentSequenceCode = 37;
  SetConfigSelector();
  Config.optnum[kBoxTournament] = 0;
  ApplyConfigOptions();
  EXPECT_EQ(Options.TournamentSequenceCode, -37);
}

TEST_F(OptionBoxes, StoredValuesNoControlCanShowAreBroughtIntoRangeAndTheFillingGoesOn) {
  Options.ExitMode = 7;
  Options.MinState = -3;
  Options.TournamentSequenceCode = 250;
  Options.AnimationRate = 0;
  Options.OpponentSkill = 9;
  Options.MusicPlayMethod = 8;
  Options.NoGoes = -1;  // a box filled after all of them
  SetConfigSelector();
  EXPECT_EQ(Config.optnum[kBoxNoGoes], 1);
  EXPECT_EQ(Config.CountLabel, "100");
  ApplyConfigOptions();
  EXPECT_EQ(Options.ExitMode, 0);
  EXPECT_EQ(Options.MinState, 0);
  EXPECT_FALSE(MenuItemVisible("menuTerminate"));
  EXPECT_EQ(Options.TournamentSequenceCode, 100);
  EXPECT_EQ(Options.AnimationRate, 1);
  EXPECT_EQ(Options.OpponentSkill, 2);
  EXPECT_EQ(Options.MusicPlayMethod, 3);
  EXPECT_EQ(Options.NoGoes, -1);

  Options.TournamentSequenceCode = 0;
  SetConfigSelector();
  ApplyConfigOptions();
  EXPECT_EQ(Options.TournamentSequenceCode, -1) << "a code of 0 reads as off, sequence 1";
}

TEST_F(OptionBoxes, TheOtherControlsCarryTheirPreferences) {
  Options.ExitMode = 2;
  Options.MinState = 1;
  Options.AutoSizeLargest = -1;
  Options.AnimationRate = 7;
  Options.OpponentSkill = 4;
  Options.CardPicture = 3;
  Options.OnlineIPPort = 4321;
  SetConfigSelector();
  EXPECT_EQ(Config.optAdvExit, 2);
  EXPECT_EQ(Config.optCardResize, 3);
  EXPECT_EQ(Config.cboAnimateSpeed.Text(), "800 milliseconds");
  EXPECT_EQ(Config.cboSkill.Text(), "Champion");
  EXPECT_EQ(Config.Online.OLDefHostPort, "4321");

  // The custom back with predefined back 3 chosen stores 9.
  Config.optCardBack = 1;
  Config.optCardResize = 2;
  Config.optAdvMin = -1;
  ApplyConfigOptions();
  EXPECT_EQ(Options.ExitMode, 2);
  EXPECT_TRUE(MenuItemVisible("menuTerminate"));
  EXPECT_EQ(Options.MinState, 0) << "no button selected";
  EXPECT_EQ(Options.AutoSizePerWindow, -1);
  EXPECT_EQ(Options.AutoSizeLargest, 0);
  EXPECT_EQ(Options.AnimationRate, 7);
  EXPECT_EQ(Options.OpponentSkill, 4);
  EXPECT_EQ(Options.CardPicture, 9);
  EXPECT_EQ(Options.OnlineIPPort, 4321);
}

}  // namespace
