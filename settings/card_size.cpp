/*
 * Chooses, switches and stores the size of the cards and of the window. Card sizes run from 1
 * (small) to 4 (huge), and each has a pitch that is handed to LoadCards. The flags in CardSizes
 * hold which size is in use and which ones fit the window's height. At start the window size is
 * settled first, because the stored card size is then lowered to fit it, and a size from 1 to 4 is
 * built through the same path as a later switch. The save functions write the codes that the start
 * reads back.
 */
#include "settings/card_size.h"

#include "app/app_state.h"
#include "app/errors.h"
#include "cards/card_strip.h"
#include "cards/cards_state.h"
#include "display/backgrounds.h"
#include "display/display_state.h"
#include "display/redraw.h"
#include "display/window_size.h"
#include "platform/registry_store.h"
#include "records/records_state.h"
#include "settings/option_set.h"
#include "settings/options_ini.h"
#include "settings/card_size_shell.h"
#include "settings/preferences_io.h"
#include "settings/settings_state.h"

CardSizeFlags CardSizes;

void ResetCardSizeFlags() { CardSizes = CardSizeFlags{}; }

namespace {

// At most one flag is left on. A size outside 1 to 4 clears all four, and CurrentCardSize then
// gives 0.
void SetInUse(short size) {
  CardSizes.SmallCardsOn = size == 1;
  CardSizes.RegularCardsOn = size == 2;
  CardSizes.LargeCardsOn = size == 3;
  CardSizes.HugeCardsOn = size == 4;
}

// A maximised window is stored as maximised; during start-up the maximise
// chosen by the preferences is applied only after they are all read.
bool MaximisedNow() { return MainWindowState() == 2 || (!App.StartupComplete && Layout.CurrentRes == -1); }

void SwitchCards(const char* location, short size, bool redraw) {
  TrapVoid(Loc(location, redraw), [&] {
    // A re-reading of the preferences redraws once at its end.
    const bool draw = redraw && !(size == 2 && Settings.PrefsReloading);
    if (draw) ClearDisplay(kClearTableAreas);
    short pitch = PitchOfCardSize(size);
    // Under either automatic sizing a successful load leaves the preferred pitch and the size
    // marks alone. After a failed load both design names go back to Standard and are stored, but
    // the load is not repeated here.
    if (LoadCards(pitch)) {
      if (!Options.AutoSizePerWindow && !Options.AutoSizeLargest) {
        Layout.PreferredCardPitch = pitch;
        // The size actually built: a design without this size is built regular.
        CheckmenuCards(CardSizeOfPitch(pitch));
        CheckAutoSaveConfig();
      }
    } else {
      Options.CardDeckDesign = "Standard";
      Options.CardBackDesign = "Standard";
      IniWriteString(Records.PlayerName, "CardDeckDesign", Options.CardDeckDesign, "");
      IniWriteString(Records.PlayerName, "CardBackDesign", Options.CardBackDesign, "");
    }
    if (draw) RedrawDisplay();
  });
}

}  // namespace

short PitchOfCardSize(short size) {
  switch (size) {
    case 1:
      return 58;
    case 2:
      return 72;
    case 3:
      return 90;
    case 4:
      return 112;
    default:
      return 0;
  }
}

// The reverse of PitchOfCardSize, by trying each size: 90 passes 58 and 72 and gives 3. A pitch of
// no size gives 0.
short CardSizeOfPitch(short pitch) {
  for (short size = 1; size <= 4; ++size)
    if (PitchOfCardSize(size) == pitch) return size;
  return 0;
}

// With offsets of 40, size 3 needs a height of 555 + 40 = 595. Size 1 has no minimum of its own
// and needs only the offsets.
bool CardSizeFits(short size, double height) {
  // The tool bar's and a wrapped menu bar's share of the window's height are
  // measured afresh at each comparison.
  return height >= CardSizeMinHeight(size) + SizeShell().WindowOffsets();
}

int CardSizeMinHeight(short size) {
  switch (size) {
    case 2:
      return 453;
    case 3:
      return 555;
    case 4:
      return 685;
    default:
      return 0;
  }
}

// The size in use also counts as fitting, whatever SetCardLimits found. Size 1 needs no such line,
// since SetCardLimits never clears its flag.
void CheckmenuCards(short size) {
  TrapVoid(Loc("Oppnent:CheckmenuCards", size), [&] {
    SetInUse(size);
    if (size == 2) CardSizes.RegularCardsFit = true;
    if (size == 3) CardSizes.LargeCardsFit = true;
    if (size == 4) CardSizes.HugeCardsFit = true;
  });
}

// Moves only the mark of the size in use; unlike CheckmenuCards it leaves the fitting flags as
// they are.
void SelectCardSize(short size) {
  TrapVoid(Loc("Options:SelectCardSize", size), [&] { SetInUse(size); });
}

void SetCardLimits() {
  TrapVoid(Loc("Options:SetCardLimits"), [] {
    CardSizes.SmallCardsFit = CardSizes.RegularCardsFit = CardSizes.LargeCardsFit = CardSizes.HugeCardsFit = true;
    // Without a main window to measure, every size counts as fitting.
    if (!SizeShell().MainWindowExists()) return;
    if (!CardSizeFits(2, MainOuterSize().height())) CardSizes.RegularCardsFit = false;
    if (!CardSizeFits(3, MainOuterSize().height())) CardSizes.LargeCardsFit = false;
    if (!CardSizeFits(4, MainOuterSize().height())) CardSizes.HugeCardsFit = false;
  });
}

short CurrentCardSize() {
  if (CardSizes.SmallCardsOn) return 1;
  if (CardSizes.RegularCardsOn) return 2;
  if (CardSizes.LargeCardsOn) return 3;
  if (CardSizes.HugeCardsOn) return 4;
  return 0;
}

// Loads the cards without clearing or redrawing the table, and leaves the size marks and the
// stored designs alone. A size outside 1 to 4 has pitch 0 and loads nothing.
void LoadCardSize(short size) {
  TrapVoid(Loc("Options:LoadCardSize", size), [&] {
    short pitch = PitchOfCardSize(size);
    // The size chosen in the preferences is the player's own: a window made
    // smaller and then larger again brings the cards back to it, never beyond.
    if (pitch != 0 && LoadCards(pitch) && !Options.AutoSizePerWindow && !Options.AutoSizeLargest)
      Layout.PreferredCardPitch = pitch;
  });
}

void SwitchToSmallCards(bool redraw) { SwitchCards("Options:SwitchToSmallCards", 1, redraw); }
void SwitchToRegularCards(bool redraw) { SwitchCards("Options:SwitchToRegularCards", 2, redraw); }
void SwitchToLargeCards(bool redraw) { SwitchCards("Options:SwitchToLargeCards", 3, redraw); }
void SwitchToHugeCards(bool redraw) { SwitchCards("Options:SwitchToHugeCards", 4, redraw); }

void SwitchRes(short code) {
  TrapVoid(Loc("Options:SwitchRes", code), [&] {
    ClearDisplay(kClearWholeWindow);
    // The hold spans the whole size change and ends before the single redraw. An unknown code
    // changes no size but still clears and redraws.
    Layout.HoldDisplay = true;
    switch (code) {
      case 1:
        SwitchToRes640();
        break;
      case 2:
        SwitchToRes800();
        break;
      case 3:
        SwitchToRes1024();
        break;
      case 4:
        SwitchToRes1280();
        break;
      case 5:
        SwitchToResCustom();
        break;
      case 6:
        SwitchToResMax();
        break;
      default:
        break;
    }
    Layout.HoldDisplay = false;
    RedrawDisplay();
  });
}

void CheckCardSizes(const QString& prefix) { SizeShell().CheckCardSizes(prefix); }

void SaveCardSize() {
  TrapVoid(Loc("Options:SaveCardSize"), [] {
    // The tens carry the automatic mode: size 3 is stored as 3, as 13 when sized per window and as
    // 23 when the largest is chosen. ChooseSizesAtStart takes them apart again.
    short s = CurrentCardSize();
    if (Options.AutoSizePerWindow)
      s += 10;
    else if (Options.AutoSizeLargest)
      s += 20;
    if (Records.PlayerName == kFinishingName) return;
    // Written as text, which never equals the numeric skip value: the size is always stored.
    IniWrite(Records.PlayerName, "CardSize", QString(" %1").arg(s), 2);
  });
}

void SaveWindowSize(short skip) {
  TrapVoid(Loc("Options:SaveWindowSize", skip), [&] {
    if (Records.PlayerName == kFinishingName) return;
    // Stays 0 when the window is neither maximised nor one of the four fixed sizes; the start then
    // relies on the custom height and width stored below.
    short size = 0;
    if (MaximisedNow())
      size = -1;
    else if (Layout.ResIs640)
      size = 480;
    else if (Layout.ResIs800)
      size = 600;
    else if (Layout.ResIs1024)
      size = 768;
    else if (Layout.ResIs1280)
      size = 1024;
    platform::RegistryStore::Batch batch;
    IniWrite(Records.PlayerName, "Resolution", size, skip);
    IniWrite(Records.PlayerName, "CustomHeight", Options.CustomHeight, 0);
    IniWrite(Records.PlayerName, "CustomWidth", Options.CustomWidth, 0);
  });
}

// A screen 768 high gives 600; one of exactly 700 still gives 480.
short DefaultWindowSize() { return ScreenRectPx().height() > 700 ? 600 : 480; }

void ChooseSizesAtStart(const std::function<void()>& afterCardSizeRead) {
  // A step of reading the preferences: a failure ends that reading.
  struct Release {
    // Runs on every way out, also when a failure leaves the function early, so the hold on
    // automatic saving cannot outlast it.
    ~Release() { Settings.HoldAutoSave = false; }
  } release;

  ReadOption(*FindOption("CustomHeight"));
  ReadOption(*FindOption("CustomWidth"));
  const bool custom = Options.CustomHeight > 0 && Options.CustomWidth > 0;
  if (custom) {
    SetmenuresCustomCaption();
  } else {
    Layout.CustomResOffered = false;
    Layout.CustomResCaption = "Custom Size";
  }

  const short defaultSize = DefaultWindowSize();
  ReadOption(*FindOption("Resolution"));
  int size = Settings.SafeMode ? defaultSize : Options.Resolution;
  if (size == 1) size = 480;
  if (size == 2) size = 600;

  Settings.HoldAutoSave = true;
  if (Layout.ScreenWidthPx <= 0) SetScreenRes();
  if (size > Layout.ScreenWidthPx) size = Layout.ScreenWidthPx;
  Layout.ResIsCustom = false;
  SizeShell().SetSplashText("Setting window size...");
  // Size 0 stands for the custom size and is kept only when both measures are there; otherwise the
  // default size replaces it.
  const bool customMissing = Options.CustomHeight == 0 || Options.CustomWidth == 0;
  if (size == 0 && customMissing) size = defaultSize;
  if (size == -1) {
    ReadOption(*FindOption("LastNonMaxRes"));
    int restore = Options.LastNonMaxRes;
    if (restore == 0 && customMissing) restore = defaultSize;
    // At -999 no normal size is applied and the window's left position is not taken over.
    if (restore != -999) {
      // The normal size comes first, so that leaving the maximised state returns to it.
      ApplyResolution(restore);
      if (int x = 0; SizeShell().MainWindowX(&x)) App.MainWindowLeft = x * double(App.TwipsPerPixelX);
    }
  }
  // MaximisedNow reads this -1 as maximised until start-up is complete, so a save in between still
  // stores the maximised state.
  if (size == -1)
    Layout.CurrentRes = -1;  // maximised once all preferences are read
  else
    ApplyResolution(size);

  SizeShell().SetSplashText("Loading card images...");
  ReadOption(*FindOption("CardSize"));
  int code = Options.CardSize;
  // An incomplete design forces regular cards and drops the automatic mode. Safe mode keeps the
  // mode but makes the size regular: 23 becomes 22, 14 becomes 12 and 4 becomes 2.
  if (!Cards.DesignComplete)
    code = 2;
  else if (Settings.SafeMode)
    code = code >= 21 ? 22 : (code >= 11 && code <= 20) ? 12 : 2;
  Options.CardSize = static_cast<std::int16_t>(code);
  // The callback sees the code with its tens still on and before any lowering to fit the window.
  if (afterCardSizeRead) afterCardSizeRead();

  // Both modes must be settled before the switch below, because SwitchCards consults them when
  // deciding whether to record the preferred pitch.
  Options.AutoSizePerWindow = Options.AutoSizeLargest = 0;
  if (code > 20) {
    Options.AutoSizeLargest = -1;
    code -= 20;
  } else if (code > 10) {
    Options.AutoSizePerWindow = -1;
    code -= 10;
  }

  // The stored size stays when it fits and is otherwise lowered; never raised.
  double height = Layout.CurrentRes;
  // CurrentRes is only the marker -1 here, so the height is worked out from the screen, turned
  // from twips into pixels, plus the frame at both edges.
  if (Layout.CurrentRes == -1) height = RealScreenHeight() / App.TwipsPerPixelY + 2.0 * MainFrameWidth();
  // Tested from the smallest need upwards. With a height of 600 and offsets of 40, code 4 passes
  // 493 and 595 but fails 725, and becomes 3.
  if (code >= 2 && code <= 4 && !CardSizeFits(2, height))
    code = 1;
  else if (code >= 3 && code <= 4 && !CardSizeFits(3, height))
    code = 2;
  else if (code == 4 && !CardSizeFits(4, height))
    code = 3;

  if (Options.CardPicture > 6) LoadCustomCard();
  switch (code) {
    case 1:
      SwitchToSmallCards(true);
      break;
    case 2:
      SwitchToRegularCards(true);
      break;
    case 3:
      SwitchToLargeCards(true);
      break;
    case 4:
      SwitchToHugeCards(true);
      break;
    default:
      break;  // the regular cards built at start stay
  }
}
