/*
 * Moves preferences between the stored Options and the working values in Config that the
 * preferences window shows. SetConfigSelector fills the controls and then takes held copies;
 * ApplyConfigOptions writes the working values back, refreshes the program and takes the held
 * copies anew. The Revert and Recover functions put held values back, so they return to the last
 * opening or apply, whichever came later. Two flags, ConfigBusy and ScreenSizeFilling, mark the
 * times when controls are being changed by code.
 */
#include "shell/preferences/config_selector.h"

#include "online/online_state.h"

#include <algorithm>
#include <cmath>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/preferences_io.h"
#include "foundation/settings/settings_state.h"
#include "online/online_state.h"
#include "shell/app/colours.h"
#include "shell/commands/commands_state.h"
#include "shell/preferences/apply_refresh.h"
#include "shell/preferences/audio_pages.h"
#include "shell/preferences/card_pages.h"
#include "shell/preferences/colors_page.h"
#include "shell/preferences/config_controls.h"
#include "shell/preferences/config_state.h"
#include "shell/preferences/screen_page.h"
#include "shell/preferences/speech_page.h"
#include "shell/window/main_form.h"
#include "table/audio/audio_state.h"
#include "table/cards/card_size.h"
#include "table/cards/cards_state.h"
#include "table/display/card_geometry.h"
#include "table/display/display_state.h"
#include "table/display/status_bar.h"
#include "table/display/window_size.h"
#include "table/scoresheet/banners.h"

namespace {

// The colour preferences behind each colour target of the Colors page: the
// back colour and the text colour (nullptr: that half means nothing).
struct ColorTarget {
  // A null member pointer marks a half without a preference; HoldColors and SetColorPreferences
  // test for it before each access.
  Colour OptionSet::*back;
  Colour OptionSet::*text;
};
// The position in this table is the index into HeldColors and WorkColors, so entries must keep the
// order of the colour targets. Entry 4, for instance, has a text colour alone, and its Back half
// is never copied.
constexpr ColorTarget kColorTargetsTable[kColorTargets] = {
    {&OptionSet::MainTableColor, nullptr},
    {&OptionSet::MatColor, nullptr},
    {&OptionSet::ErrorBackColor, &OptionSet::ErrorTextColor},
    {&OptionSet::ScoresheetBackColor, &OptionSet::ScoresheetTextColor},
    {nullptr, &OptionSet::ScoreWinColor},
    {nullptr, &OptionSet::ScoreLossColor},
    {&OptionSet::PegBoardColor, nullptr},
    {&OptionSet::DialogBackColor, nullptr},
    {&OptionSet::CardHiliteColor, nullptr},
    {&OptionSet::PlayerPegColor, nullptr},
    {&OptionSet::OpponentPegColor, nullptr},
};

// The sound preferences in the Sound page's order.
QString OptionSet::*const kSounds[kSoundCount] = {
    &OptionSet::SoundGameWin, &OptionSet::SoundGameLose, &OptionSet::SoundRoundWin, &OptionSet::SoundRoundLose,
    &OptionSet::SoundEntry,   &OptionSet::SoundExit,     &OptionSet::SoundShuffle,  &OptionSet::SoundCardPlace,
    &OptionSet::SoundWelcome, &OptionSet::SoundGoodbye,
};

// Highest sequence count. The scroll value runs the other way: count 1 gives 100 and count 100
// gives 1.
constexpr int kTournamentMax = 100;

// A stored value outside what a control can show is brought into its range,
// so that the filling never stops half-way and the next apply stores sound values.
int Clamped(int value, int low, int high, int outside) { return value < low || value > high ? outside : value; }

// The stored code packs two things: its sign is the on/off box and its size is the count. For
// example, -30 clears the box, shows "30" and sets the scroll to 101 - 30 = 71; 250 ticks the box
// and is cut to 100, with the scroll at 1.
void LoadTournament() {
  int code = Options.TournamentSequenceCode;
  // A code of 0 says neither on nor off: it reads as off, with the first sequence.
  if (code == 0) code = -1;
  const int magnitude = std::min(std::abs(code), kTournamentMax);
  Config.optnum[kBoxTournament] = code > 0 ? 1 : 0;
  Config.CountLabel = QString::number(magnitude);
  Config.CountScroll = static_cast<short>(kTournamentMax + 1 - magnitude);
}

// Reverses LoadTournament, reading the count from the label and not from the scroll value.
// Fractions are cut off, so "12.7" gives 12, and text that is no number gives 1.
void StoreTournament() {
  bool ok = false;
  const double shown = Config.CountLabel.trimmed().toDouble(&ok);
  const int n = ok ? std::clamp(int(std::trunc(shown)), 1, kTournamentMax) : 1;
  // Switching off stores the count as a negative number, so the count is still there at the next
  // opening. As n is at least 1, 0 is never written.
  Options.TournamentSequenceCode = static_cast<std::int16_t>(Config.optnum.ticked(kBoxTournament) ? n : -n);
}

// Adds to the list without clearing it, so the caller must empty it first or the names would
// appear twice.
void SetSkillControl() {
  TrapVoid(Loc("Options:SetSkillControl"), [] {
    for (const char* name : SkillNames) Config.cboSkill.AddItem(name);
    // A skill outside 0 to 5 becomes 2, not the nearest end: a stored 7 selects row 2.
    Config.cboSkill.ListIndex = Clamped(Options.OpponentSkill, 0, 5, 2);
    Config.WorkSkill = static_cast<short>(Config.cboSkill.ListIndex);
  });
}

void SetAnimateSpeedControl() {
  TrapVoid(Loc("Options:SetAnimateSpeedControl"), [] {
    for (const char* entry : {"100 milliseconds", "200 milliseconds", "300 milliseconds", "400 milliseconds",
                              "500 milliseconds", "600 milliseconds", "800 milliseconds", "1 Second"})
      Config.cboAnimateSpeed.AddItem(entry);
    // Rates count from 1 and rows from 0. A stored 0 selects the first row and a stored 12 the
    // last; rate 7 is the row for 800 milliseconds. ApplyConfigOptions adds the 1 back.
    Config.cboAnimateSpeed.ListIndex = std::clamp<int>(Options.AnimationRate, 1, 8) - 1;
  });
}

}  // namespace

void SetTreeEquivs() {
  TrapVoid(Loc("Options:SetTreeEquivs"), [] { Config.PrefPanelNodes = kPrefPanelNodes; });
}

// Besides filling the page, this writes to Options.OnlinePrefs, so opening the preferences already
// changes that stored value.
void OnlineOptionsLoad() {
  TrapVoid(Loc("Commcode:OnlineOptionsLoad"), [] {
    OnlinePageValues& page = Config.Online;
    page.OLServer = Options.PrivateServer;
    page.OLName = Options.OnlineName;
    page.OLFavIP = Options.OnlineDirectHost;
    page.OLDefHostPort = QString::number(Options.OnlineIPPort);
    page.OLMinDiag = Options.OnlineMinDialog;
    page.olprivate = Options.OnlinePrivate;
    page.OLAutopilot = Options.OnlineAutoPilotEnable;
    // The rules offered online as last set become the stored ones.
    Options.OnlinePrefs = Online.OnlinePrefs;
  });
}

void OnlineOptionsApply() {
  TrapVoid(Loc("Commcode:OnlineOptionsApply"), [] {
    const OnlinePageValues& page = Config.Online;
    Options.PrivateServer = page.OLServer;
    Options.OnlineName = page.OLName;
    Options.OnlineDirectHost = page.OLFavIP;
    bool ok = false;
    const int port = page.OLDefHostPort.trimmed().toInt(&ok);
    // An empty or non-numeric port field leaves the stored port as it was.
    if (ok) Options.OnlineIPPort = port;
    Options.OnlineMinDialog = page.OLMinDiag;
    Options.OnlinePrivate = page.olprivate;
    Options.OnlineAutoPilotEnable = page.OLAutopilot;
    SetMenuItemVisible("menuAutoPilot", Options.OnlineAutoPilotEnable != 0);
    Options.OnlinePrefs = Online.OnlinePrefs;
  });
}

// Recognises an item by its first two characters, so either the whole text or those two will do:
// "1024x768" and "10" both give 3. An empty or unknown text gives 0, which callers take as no
// choice. New items need a distinct two-character start.
short ScreenSizeCode(const QString& item) {
  const QString two = item.left(2);
  const char* const prefixes[] = {"64", "80", "10", "12", "Cu", "Ma"};
  for (short code = 1; code <= 6; ++code)
    if (two == prefixes[code - 1]) return code;
  return 0;
}

// Works like ScreenSizeCode; "Standard" gives 2 through "St". The codes are the same numbers
// SelectCardSize is called with.
short CardSizeItemCode(const QString& item) {
  const QString two = item.left(2);
  const char* const prefixes[] = {"Sm", "St", "La", "Ex"};
  for (short code = 1; code <= 4; ++code)
    if (two == prefixes[code - 1]) return code;
  return 0;
}

// Rebuilds the list from the screen width and selects the size in force. On a screen 1024 wide,
// the first three sizes are offered; if 1024x768 is in force, position is 3 and ListIndex becomes
// 2.
void SetScreenSizeControl() {
  TrapVoid(Loc("Options:SetScreenSizeControl"), [] {
    SetScreenRes();
    const int width = Layout.ScreenWidthPx;
    const bool customSet = Options.CustomWidth >= 1 && Options.CustomHeight >= 1;
    ListControl& list = Config.cboScreenSize;
    list.Clear();
    int position = 0;
    // Adds an item if it is offered, and remembers its place if it is in force. A later match
    // replaces an earlier one, so Maximized, added last, wins over a resolution. With no match,
    // position stays 0, nothing is selected and HeldScreenSize keeps its former value.
    auto add = [&](const QString& item, bool offered, bool inForce, short code) {
      if (!offered) return;
      list.AddItem(item);
      if (inForce) {
        Config.HeldScreenSize = code;
        position = int(list.Items.size());
      }
    };
    add("640x480", true, Layout.ResIs640, 1);
    add("800x600", width >= 800, Layout.ResIs800, 2);
    add("1024x768", width >= 1024, Layout.ResIs1024, 3);
    add("1280x1024", width >= 1280, Layout.ResIs1280, 4);
    // Must come before the next line, which reads the caption.
    if (customSet) SetmenuresCustomCaption();
    add(Layout.CustomResCaption, customSet, Layout.ResIsCustom, 5);
    add("Maximized", true, MainWindowState() == 2, 6);
    // While this is set, cboScreenSize_Click returns at once, so selecting a row from code is not
    // taken for the user's choice.
    Config.ScreenSizeFilling = true;
    list.ListIndex = position - 1;
    Config.ScreenSizeFilling = false;
    Config.ChosenScreenSize = Config.HeldScreenSize;
  });
}

void cboScreenSize_Click() {
  TrapVoid(Loc("Conf:cboScreenSize_Click"), [] {
    if (Config.ScreenSizeFilling) return;
    if (Config.Visible) EnableApply();
    const QString two = Config.cboScreenSize.Text().left(2);
    if (const short code = ScreenSizeCode(two)) Config.ChosenScreenSize = code;
    // The former value is put back afterwards instead of false, so a caller that had already set
    // the flag keeps it set.
    const bool busy = Config.ConfigBusy;
    Config.ConfigBusy = true;
    CheckCardSizes(two);
    // The card sizes on offer are listed anew after CheckCardSizes has run for the chosen window
    // size. This mode leaves HeldCardSize alone, so a revert still knows the size to return to.
    SetCardSizeControl(kCardSizeListOnly);
    Config.ConfigBusy = busy;
  });
}

// Fills the card size list and selects the size in use. If that size is not offered, code and
// position stay 0 and no row is selected.
void SetCardSizeControl(int mode) {
  TrapVoid(Loc("Options:SetCardSizeControl", mode), [&] {
    ListControl& list = Config.cboCardSize;
    list.Clear();
    int position = 0;
    short code = 0;
    if (!Cards.DesignComplete) {
      // A design that lacks a size is shown at the standard size only.
      list.AddItem("Standard");
      // This changes the card size itself and not just the list, so that what is shown and what is
      // in use agree.
      SelectCardSize(2);
      position = 1;
      code = 2;
    } else {
      auto add = [&](const char* item, bool offered, bool inUse, short size) {
        if (!offered) return;
        list.AddItem(item);
        if (inUse) {
          position = int(list.Items.size());
          code = size;
        }
      };
      add("Small", true, CardSizes.SmallCardsOn, 1);
      add("Standard", CardSizes.RegularCardsFit, CardSizes.RegularCardsOn, 2);
      add("Large", CardSizes.LargeCardsFit, CardSizes.LargeCardsOn, 3);
      add("Extra Large", CardSizes.HugeCardsFit, CardSizes.HugeCardsOn, 4);
    }
    list.ListIndex = position - 1;
    // In a visible window this makes the choice follow the newly selected row and enables Apply.
    // Before the window is shown the handler does nothing, and the mode test below sets the choice
    // instead.
    cboCardSize_Click();
    if (mode == kCardSizeTakeInForce) {
      Config.HeldCardSize = code;
      // The choice starts from the size in force at every opening, so that
      // an earlier opening's choice is never applied by mistake.
      Config.ChosenCardSize = code;
    }
  });
}

void cboCardSize_Click() {
  TrapVoid(Loc("Conf:cboCardSize_Click"), [] {
    // Filling the list before the window is shown must not enable Apply or count as a choice.
    if (!Config.Visible) return;
    EnableApply();
    if (const short code = CardSizeItemCode(Config.cboCardSize.Text())) Config.ChosenCardSize = code;
  });
}

// Fills the boxes from Options. The reset comes first because it wipes both values and enabled
// states; boxes with their own rules are set after the table loop, which copies the plain ones.
void LoadConfigOptions() {
  TrapVoid(Loc("Options:LoadConfigOptions"), [] {
    OptionSet& o = Options;
    SetPlayerStagger(100);
    // The window is loaded afresh at every opening: every box starts enabled.
    Config.optnum = OptionBoxes{};
    // An unknown mode falls back to 0, so one of the three choices is shown.
    Config.optAdvExit = static_cast<short>(Clamped(o.ExitMode, 0, 2, 0));
    Config.optAdvMin = static_cast<short>(Clamped(o.MinState, 0, 2, 0));
    OnlineOptionsLoad();
    for (const OptionBoxInfo& info : OptionBoxTable())
      if (info.copy == BoxCopy::Plain) Config.optnum[info.box] = OnOff(o.*info.member);
    // This box is derived as the opposite of the LoserStarts box, so that box must be filled
    // first.
    Config.optnum[kBoxAlternating] = Config.optnum.ticked(kBoxLoserStarts) ? 0 : 1;
    LoadTournament();
    // If both stored flags are set, AutoSizeLargest wins. ApplyConfigOptions turns the number back
    // into the two flags.
    Config.optCardResize = o.AutoSizeLargest ? 3 : o.AutoSizePerWindow ? 2 : 1;
    LoadCardDesignConfig();
    LoadCardLangConfig();
    LoadFontConfig();
    o.CustomBackAdjustX = o.CustomBackOffX;
    o.CustomBackAdjustY = o.CustomBackOffY;
    CheckEnabled(Config.optnum, kAllRules);
    // The speech box shows the sign of the speech mode.
    Config.optnum[kBoxSpeechEnabled] = o.SpeechModeType > 0 ? 1 : 0;
    // A mode of 0 or below counts as speech off, and the interrupt box is then disabled. This
    // comes after CheckEnabled so that the state set here is the one that remains.
    Config.optnum.enabled[kBoxSpeechInterrupt] = o.SpeechModeType > 0;
    InitSpeechConfig();
  });
}

// Prepares the window for an opening. Options are loaded first, then lists and working values, and
// the held copies are taken after that, because HoldOptions copies the box values that
// LoadConfigOptions filled in.
void SetConfigSelector() {
  TrapVoid(Loc("Options:SetConfigSelector"), [] {
    OptionSet& o = Options;
    Config.ConfigBusy = true;
    // However the filling ends, the handlers work again afterwards.
    struct Release {
      ~Release() { Config.ConfigBusy = false; }
    } release;
    LoadConfigOptions();
    Config.cboScreenSize.Clear();
    SetScreenSizeControl();
    SetCardSizeControl(kCardSizeTakeInForce);
    Config.cboSkill.Clear();
    SetSkillControl();
    Config.cboAnimateSpeed.Clear();
    SetAnimateSpeedControl();
    Config.WorkCardPicture = o.CardPicture;
    Config.WorkCustomCardFile = o.CustomCardFile;
    // Pictures up to 6 select choice 0 and higher ones choice 1: 6 gives 0, 7 gives 1.
    Config.optCardBack = o.CardPicture > 6 ? 1 : 0;

    // A stored method outside 0 to 3 is shown as 3. HeldMusicMethod below still keeps the stored
    // number as it was.
    const short method = static_cast<short>(Clamped(o.MusicPlayMethod, 0, 3, 3));
    Config.txtMusicFileName = o.Music.isEmpty() ? QString("[none]") : o.Music;
    Config.optMusic = method;
    Config.MusicTestEnabled = Config.txtMusicFileName != "[none]";
    Config.HeldMusicFile = Audio.CurrentMusicFile;
    Config.HeldMusicMethod = QString::number(o.MusicPlayMethod);
    LoadStandardControl();
    ShowStandardBack(Config.WorkCardPicture);
    ShowCustomBackPreview();
    InitSoundPanel();

    HoldOptions();
    HoldColors();
    HoldOthers();
    HoldSpeechData();
    InitConfigEngineList();
    // Runs a second time, after InitConfigEngineList; the first call came from LoadConfigOptions,
    // before that list was set up.
    InitSpeechConfig();
    SetSpeechSliders();
    for (int i = 0; i < kSoundCount; ++i) Config.WorkSounds[i] = CheckPath(o.*kSounds[i]);
    Config.WorkMusicMethod = method;
    Config.WorkMusicFile = o.Music;
  });
}

// Stores the window's values, refreshes the program, then makes the applied state the new point of
// return for the revert functions. Apply is disabled last, once nothing is left to store.
void ApplyConfigOptions() {
  TrapVoid(Loc("Options:ApplyConfigOptions"), [] {
    OptionSet& o = Options;
    // A choice below 0 is stored as 0.
    o.ExitMode = static_cast<std::int16_t>(std::max<short>(Config.optAdvExit, 0));
    o.MinState = static_cast<std::int16_t>(std::max<short>(Config.optAdvMin, 0));
    SetMenuItemVisible("menuTerminate", o.ExitMode != 0);
    OnlineOptionsApply();
    // Boxes that are not plain copies are skipped here, since their values need a conversion of
    // their own, as in StoreTournament.
    for (const OptionBoxInfo& info : OptionBoxTable())
      if (info.copy == BoxCopy::Plain) o.*info.member = TrueFalse(Config.optnum[info.box]);
    SetMenuItemVisible("menuenabletoolbar", o.EnableToolbar != 0);
    SetMenuItemVisible("dummy93", o.EnableToolbar != 0);
    StoreTournament();
    CheckGameMenu();
    CheckScoremasts(kMastsOnly);
    // Both flags are cleared first, so at most one is set afterwards; choice 1 leaves both at 0.
    o.AutoSizePerWindow = o.AutoSizeLargest = 0;
    if (Config.optCardResize == 2)
      o.AutoSizePerWindow = -1;
    else if (Config.optCardResize == 3)
      o.AutoSizeLargest = -1;
    // With no row selected, ListIndex is negative and the stored rate stays unchanged.
    if (Config.cboAnimateSpeed.ListIndex >= 0)
      o.AnimationRate = static_cast<std::int16_t>(Config.cboAnimateSpeed.ListIndex + 1);
    if (Config.cboSkill.ListIndex >= 0) Config.WorkSkill = static_cast<short>(Config.cboSkill.ListIndex);
    // Under choice 1 the picture is moved up by 6: working picture 2 is stored as 8, while under
    // choice 0 it stays 2.
    o.CardPicture = static_cast<std::int16_t>(Config.WorkCardPicture + (Config.optCardBack == 1 ? 6 : 0));
    o.CustomCardFile = Config.WorkCustomCardFile;
    // During a reload of the preferences the refresh is left out, but the values are still stored
    // and held.
    if (!Settings.PrefsReloading) ApplyConfigRefresh();
    HoldOptions();
    HoldColors();
    HoldOthers();
    HoldSpeechData();
    CheckAutoSaveConfig();
    Config.ApplyEnabled = false;
  });
}

void HoldOptions() {
  TrapVoid(Loc("Options:HoldOptions"), [] { Config.HeldBoxes = Config.optnum.value; });
}

// Takes the stored colours as the point of return. WorkColors is set equal as well, which is how
// RevertColors can tell that nothing has changed since.
void HoldColors() {
  TrapVoid(Loc("Options:HoldColors"), [] {
    for (int i = 0; i < kColorTargets; ++i) {
      const ColorTarget& t = kColorTargetsTable[i];
      ColorPair& held = Config.HeldColors[i];
      if (t.back) held.Back = Options.*t.back;
      if (t.text) held.Text = Options.*t.text;
    }
    Config.WorkColors = Config.HeldColors;
  });
}

void HoldOthers() {
  TrapVoid(Loc("Options:HoldOthers"), [] {
    const OptionSet& o = Options;
    // The values are matched by position, so their order must follow HeldSettingValues. Several
    // neighbours are file names or other texts, and a swap among them could go unnoticed until
    // RevertOthers puts them back.
    Config.HeldSettings = {o.TableEffectFile, o.MatEffectFile,  o.PegBoardEffectFile, o.MasterFontName, o.CardLang,
                           o.CardDeckDesign,  o.CardBackDesign, o.CardPicture,        o.CustomCardFile};
    Config.ColorsPreviewed = false;
    Config.MusicTested = false;
  });
}

void HoldSpeechData() {
  const OptionSet& o = Options;
  Config.HeldSpeech = {o.SpeechEngine,   o.SpeechModeType, o.SpeechHostNum,   o.SpeechOppNum,
                       o.SpeechHostName, o.SpeechOppName,  o.SpeechHostSpeed, o.SpeechHostPitch,
                       o.SpeechOppSpeed, o.SpeechOppPitch, o.SpeechHostVol,   o.SpeechOppVol};
}

// The counterpart of HoldSpeechData. A speech option added to one must be added to the other, or
// it would not be restored.
void RecoverSpeechConfig() {
  OptionSet& o = Options;
  const HeldSpeechValues& h = Config.HeldSpeech;
  o.SpeechEngine = h.SpeechEngine;
  o.SpeechModeType = h.SpeechModeType;
  o.SpeechHostNum = h.SpeechHostNum;
  o.SpeechOppNum = h.SpeechOppNum;
  o.SpeechHostName = h.SpeechHostName;
  o.SpeechOppName = h.SpeechOppName;
  o.SpeechHostSpeed = h.SpeechHostSpeed;
  o.SpeechHostPitch = h.SpeechHostPitch;
  o.SpeechOppSpeed = h.SpeechOppSpeed;
  o.SpeechOppPitch = h.SpeechOppPitch;
  o.SpeechHostVol = h.SpeechHostVol;
  o.SpeechOppVol = h.SpeechOppVol;
}

void RevertColors() {
  TrapVoid(Loc("Options:RevertColors"), [] {
    // Equal sets mean there is nothing to undo, and the redrawing is spared.
    if (Config.WorkColors == Config.HeldColors) return;
    Config.WorkColors = Config.HeldColors;
    // The stored colours must be back in place before the redrawing below.
    SetColorPreferences(Config.HeldColors);
    DrawButtonDown(kBarPlayerScore);
    RedisplayTableColors();
  });
}

// Stops what is playing before the held file is started; with music switched off in Options it
// stays silent.
void RevertMusic() {
  TrapVoid(Loc("Options:RevertMusic"), [] {
    HaltMusic();
    if (Options.MusicEnabled) StartMusic(Config.HeldMusicFile);
  });
}

// Puts the values back in Options without redrawing anything itself.
void RevertOthers() {
  TrapVoid(Loc("Options:RevertOthers"), [] {
    OptionSet& o = Options;
    const HeldSettingValues& h = Config.HeldSettings;
    o.CardPicture = h.CardPicture;
    o.CustomCardFile = h.CustomCardFile;
    o.TableEffectFile = h.TableEffectFile;
    o.MatEffectFile = h.MatEffectFile;
    o.PegBoardEffectFile = h.PegBoardEffectFile;
    o.MasterFontName = h.MasterFontName;
    o.CardLang = h.CardLang;
    o.CardDeckDesign = h.CardDeckDesign;
    o.CardBackDesign = h.CardBackDesign;
    // No alternate card backs wait to be copied any more.
    Cards.AltBacksPending = -1;
  });
}

void RevertCardSizeChoice() {
  TrapVoid(Loc("Options:RevertCardSizeChoice"), [] {
    // The held size is 0 if the size in use was not on offer when the list was filled; there is
    // then no size to return to. A size that is already right is not selected again.
    if (Config.HeldCardSize >= 1 && Config.HeldCardSize <= 4 && CurrentCardSize() != Config.HeldCardSize)
      SelectCardSize(Config.HeldCardSize);
    SetCardLimits();
  });
}

void ReviseMusicSettings() {
  TrapVoid(Loc("Options:ReviseMusicSettings"), [] {
    // A value outside 0 to 3 is no choice, and the former working method stays.
    if (Config.optMusic >= 0 && Config.optMusic <= 3) Config.WorkMusicMethod = Config.optMusic;
    // Turns the display text "[none]" back into an empty name, so that it is never taken for a
    // file. SetConfigSelector does the reverse.
    Config.WorkMusicFile = Config.txtMusicFileName == "[none]" ? QString() : Config.txtMusicFileName;
  });
}

// Writes straight into Options and redraws nothing. Halves without a preference are ignored,
// whatever the given pair holds there.
void SetColorPreferences(const std::array<ColorPair, kColorTargets>& colours) {
  for (int i = 0; i < kColorTargets; ++i) {
    const ColorTarget& t = kColorTargetsTable[i];
    if (t.back) Options.*t.back = colours[i].Back;
    if (t.text) Options.*t.text = colours[i].Text;
  }
}
