/*
 * Brings the table, music, colours and speech into line with preferences just changed in the
 * dialog. Boxes that differ from their snapshot, then the other settings, either act at once or
 * raise a flag in a RefreshRequests; CarryOut then works through the flags in a fixed order. Flags
 * influence one another: a new layout takes over most of the single redraws, and new cards bring
 * both hands and the back with them. The steps share Options, Layout and Config, whose held values
 * are partly renewed on the way, so that the same change isn't asked for twice.
 */
#include "shell/preferences/apply_refresh.h"

#include <QDir>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/preferences_io.h"
#include "foundation/settings/rule_mask.h"
#include "platform/desktop/picture_box.h"
#include "records/accounting.h"
#include "records/turn_files.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/shuffle.h"
#include "shell/app/colours.h"
#include "shell/app/entry.h"
#include "shell/commands/commands_state.h"
#include "shell/commands/toolbar.h"
#include "shell/preferences/card_pages.h"
#include "shell/preferences/colors_page.h"
#include "shell/preferences/config_selector.h"
#include "shell/preferences/config_state.h"
#include "shell/window/main_form.h"
#include "table/audio/audio_state.h"
#include "table/cards/card_size.h"
#include "table/cards/card_strip.h"
#include "table/cards/cards_state.h"
#include "table/cards/peg_board.h"
#include "table/display/backgrounds.h"
#include "table/display/card_geometry.h"
#include "table/display/claim_buttons.h"
#include "table/display/display_state.h"
#include "table/display/go_marker.h"
#include "table/display/hands.h"
#include "table/display/icons_form.h"
#include "table/display/redraw.h"
#include "table/display/rules_panel.h"
#include "table/display/status_bar.h"
#include "table/display/status_layout.h"
#include "table/display/table_cards.h"
#include "table/display/table_layout.h"
#include "table/display/table_services.h"
#include "table/display/window_size.h"
#include "table/scoresheet/banners.h"
#include "table/scoresheet/scoresheet.h"

namespace {

// The requests as gathered by the latest refresh, kept apart because CarryOut changes its own copy
// while working.
RefreshRequests gLast;

// The sound preferences that the Sound page's working paths go to, in its order.
QString OptionSet::*const kSoundPrefs[kSoundCount] = {
    &OptionSet::SoundGameWin, &OptionSet::SoundGameLose, &OptionSet::SoundRoundWin, &OptionSet::SoundRoundLose,
    &OptionSet::SoundEntry,   &OptionSet::SoundExit,     &OptionSet::SoundShuffle,  &OptionSet::SoundCardPlace,
    &OptionSet::SoundWelcome, &OptionSet::SoundGoodbye,
};

bool Changed(int box) { return Config.optnum[box] != Config.HeldBoxes[box]; }

// What a changed box asks for, and what it does at once.
void BoxRequests(int box, RefreshRequests& r) {
  OptionSet& o = Options;
  const bool ticked = Config.optnum.ticked(box);
  switch (box) {
    case kBoxTableEffect:
      r.MainPicture = true;
      break;
    case kBoxMatEffect:
      r.MatPicture = true;
      break;
    case kBoxNo3D:
      r.Effects3D = r.Pegboard = r.Scoresheet = true;
      break;
    case kBoxMusicEnabled:
      r.Music = true;
      break;
    case kBoxNoStatus:
    case kBoxOppShowDetail:
      r.StatusBar = true;
      break;
    case kBoxTrueCorners:
      // Cards raises CustomBack by itself only in CarryOut's card step, which a new layout skips.
      // Named here as well, it still gets the custom card reloaded before that layout.
      r.Cards = r.CustomBack = true;
      break;
    case kBoxHideDeadCards:
      r.Pile = true;
      break;
    case kBoxAutoPegShow:
    case kBoxAutoPegPlay:
    case kBoxNoScoreBar:
    case kBoxPlayFlush:
      r.ButtonRow = r.ScoreButtons = r.StatusBar = true;
      break;
    case kBoxOppPlayDetail:
      r.PlayerHand = true;
      break;
    case kBoxCardFrame:
    case kBoxNoAutoCard:
    case kBoxDialogResize:
      // CompareOthers builds the card strip when it finds this flag, so the boxes have to be gone
      // through before it runs.
      r.RebuildCardImages = r.Cards = true;
      break;
    case kBoxPegBoardEffect:
      r.Scoresheet = true;
      break;
    case kBoxShowOpponentFaceUp:
    case kBoxNoRulesPanel:
      r.OpponentHand = true;
      break;
    case kBoxQuickPeek:
      r.PlayerHand = r.OpponentHand = true;
      break;
    case kBoxShowMuggins:
    case kBoxPlayMuggins:
    case kBoxRightScoreBar:
      r.ScoreButtons = true;
      break;
    case kBoxGame61:
    case kBoxGame121:
    case kBoxGame181:
      ApplyPointsGoal();
      r.Scoresheet = r.StatusBar = true;
      break;
    case kBoxDealCrib:
    case kBoxDeal7:
    case kBoxDeal6:
    case kBoxDeal5:
      Config.DealChanged = true;
      break;
    case kBoxLeftToolbar: {
      QWidget* bar = FindSurface("Toolbar");
      // isHidden() tells whether the bar itself was hidden, whatever the state of its window. A
      // hidden bar takes no room, so changing its side needs no new layout.
      if (bar && !bar->isHidden()) r.Layout = true;
      if (Config.optnum.ticked(kBoxEnableToolbar)) MoveToolBarPosition();
      break;
    }
    case kBoxFullToolbar:
      LoadToolbarButtons();
      Layout.ToolbarShown = true;
      CheckToolBarDisplay();
      break;
    case kBoxNoPegboard:
      PositionScoresheet();
      r.Scoresheet = true;
      break;
    case kBoxNoPegAnimation:
      r.ButtonRow = true;
      break;
    case kBoxTitleBarScores:
    case kBoxStatusScores:
    case kBoxSheetScores:
      r.OpponentArea = r.StatusBar = true;
      break;
    case kBoxEnableToolbar:
      if (ticked) {
        LoadToolbarButtons();
        Layout.ToolbarShown = true;
        ShowToolbar();
        CheckToolBarDisplay();
      } else if (QWidget* bar = FindSurface("Toolbar")) {
        bar->hide();
      }
      // Wanted for both directions: the bar takes room from the table when it comes and gives it
      // back when it goes.
      r.Layout = true;
      break;
    case kBoxScoresheetYouMe:
    case kBoxScoresheetNames:
    case kBoxHandwriteScores:
      r.Scoresheet = true;
      break;
    case kBoxDoubleSpread:
      SetSlices();
      r.PlayerHand = r.OpponentHand = true;
      break;
    case kBoxNoScoreDetail:
      // Reads the preference, not the box, so the dialog must have stored NoScoreDetail in Options
      // before the refresh. Both sides follow it: -1 shows the detail, 0 leaves it out.
      o.OpponentScoreDetail = o.PlayerScoreDetail = o.NoScoreDetail ? 0 : -1;
      r.StatusBar = true;
      break;
    case kBoxNoGoes:
      r.GoMarker = true;
      break;
    case kBoxRoundPegs:
      r.Pegboard = true;
      break;
    case kBoxSkunks:
    case kBoxSkunk4:
      r.OpponentArea = true;
      break;
    case kBoxSpeechEnabled:
      // 1 announces speech, -1 announces silence. CompareOthers may still replace this when the
      // speech mode itself was switched on or off.
      r.SpeechRemark = ticked ? 1 : -1;
      break;
    case kBoxNoTurnSave:
      if (ticked) {
        ForgetSavedTurns();
        CleanupTurnBackups();
      }
      SetMenuItemVisible("menuReturnTurn", !ticked);
      r.StatusBar = true;
      break;
    case kBoxDealIndicator:
      ClearStatusBar();
      r.ButtonRow = r.StatusBar = true;
      break;
    case kBoxSortHighLow:
      // The hand is put in its new order now; the two requests draw it later, in CarryOut.
      SortOpponent();
      r.PlayerHand = r.OpponentHand = true;
      break;
    case kBoxSRCustTrain:
    case kBoxSRCustGram:
    case kBoxSpeechRecBeta:
      ResetSpeechRec();
      InitListen(2);
      break;
    case kBoxSRConfAct:
      o.SRConfActNow = ticked ? -1 : 0;
      break;
    case kBoxSRConfGame:
      o.SRConfGameNow = ticked ? -1 : 0;
      break;
    case kBoxSRConfDialog:
      o.SRConfDialogNow = ticked ? -1 : 0;
      break;
    default:
      // The rest take effect where their preferences are next read.
      break;
  }
}

// Compares what the dialog holds now with the snapshot.
void CompareOthers(RefreshRequests& r) {
  OptionSet& o = Options;
  HeldSettingValues& held = Config.HeldSettings;
  if (o.CardLang != held.CardLang || o.CardDeckDesign != held.CardDeckDesign) {
    // The back is recorded together with the deck, so a back that came with the new deck asks for
    // nothing more. Only a different choice in the back list, read next, raises CustomBack below.
    held.CardDeckDesign = o.CardDeckDesign;
    held.CardBackDesign = o.CardBackDesign;
    held.CardLang = o.CardLang;
    r.RebuildCardImages = r.Cards = true;
  }
  // The back list shows the back design only once the Card Backs page has filled it.
  if (Config.cboCardBack.ListIndex >= 0) o.CardBackDesign = Config.cboCardBack.Text();
  if (o.CardBackDesign != held.CardBackDesign) {
    held.CardBackDesign = o.CardBackDesign;
    r.CustomBack = true;
  }
  if (r.RebuildCardImages) {
    // The strip is built afresh at the size in force, even for the same
    // design and size (a notation put back to the standard one has no
    // corners of its own to draw over the old ones); nothing else of a
    // card-size change happens here.
    Cards.RebuildingDesign = true;
    // The destructor clears the flag on leaving the block, also when an exception passes through
    // on its way to a handler, so later card loads don't run as design rebuilds.
    struct Done {
      ~Done() { Cards.RebuildingDesign = false; }
    } done;
    // LoadCards is given a copy, so nothing it may do to its argument reaches Layout.CardPitch.
    short pitch = Layout.CardPitch;
    LoadCards(pitch);
  }
  // A block of its own, because the previews are to be drawn after RebuildingDesign has been
  // cleared.
  if (r.RebuildCardImages) {
    LoadStandardControl();
    ShowStandardBack(Config.WorkCardPicture);
  }
  ApplyAltCardbacks();

  // Speech is off at any mode below 1.
  const bool speaksNow = o.SpeechModeType > 0;
  const bool spokeBefore = Config.HeldSpeech.SpeechModeType > 0;
  // Only crossing the line between off and on counts: mode 0 to 2 gives 1, mode 2 to 0 gives -1,
  // while 1 to 2 leaves whatever the speech box asked for.
  if (!speaksNow && spokeBefore) r.SpeechRemark = -1;
  if (speaksNow && !spokeBefore) r.SpeechRemark = 1;

  // toInt() gives 0 for a held method that is no number, which then compares equal to method 0.
  if (Config.HeldMusicMethod.toInt() != Config.WorkMusicMethod || Config.WorkMusicFile != Config.HeldMusicFile)
    r.Music = true;
  // Compared with the live preference and stored at once, so a second refresh finds no difference.
  if (Config.WorkSkill != o.OpponentSkill) {
    o.OpponentSkill = Config.WorkSkill;
    r.Banners = true;
  }
  // The held colours are renewed by ApplyNewColors, when the request is carried out.
  if (Config.WorkColors != Config.HeldColors) r.Colors = true;
  if (o.MasterFontName != held.MasterFontName) {
    // The font is set before the layout asked for here, which CarryOut makes later.
    SetMasterFont();
    held.MasterFontName = o.MasterFontName;
    r.Layout = true;
  }
  if (o.PegBoardEffectFile != held.PegBoardEffectFile) {
    held.PegBoardEffectFile = o.PegBoardEffectFile;
    r.Pegboard = r.Scoresheet = true;
  }
  if (o.MatEffectFile != held.MatEffectFile) {
    held.MatEffectFile = o.MatEffectFile;
    r.MatPicture = true;
    r.ScoreButtons = false;  // the mat's redraw rebuilds the claim buttons itself
  }
  if (o.TableEffectFile != held.TableEffectFile) {
    held.TableEffectFile = o.TableEffectFile;
    r.MainPicture = true;
  }
  // The Adjust values are the dialog's, the Off values those in force. Copying them across makes
  // the pairs equal, so the next comparison is quiet until the back is moved again.
  if (o.CustomCardFile != held.CustomCardFile || o.CardPicture != held.CardPicture ||
      o.CustomBackAdjustX != o.CustomBackOffX || o.CustomBackAdjustY != o.CustomBackOffY) {
    held.CardPicture = o.CardPicture;
    held.CustomCardFile = o.CustomCardFile;
    o.CustomBackOffX = o.CustomBackAdjustX;
    o.CustomBackOffY = o.CustomBackAdjustY;
    r.CustomBack = true;
  }
  if (Config.ChosenScreenSize != Config.HeldScreenSize) r.Layout = true;
  // A chosen card size of 0 or less means no choice was made. Both held sizes are renewed in
  // RefreshLayout, not here.
  if (Config.ChosenCardSize > 0 && Config.ChosenCardSize != Config.HeldCardSize) r.Layout = true;
}

// The pictures whose files changed are read afresh by the next drawing,
// also when the whole table is laid out again instead of redrawing them one by one.
void ForgetChangedPictures(const RefreshRequests& r) {
  if (r.MainPicture) Layout.TableEffectLoaded = false;
  if (r.MatPicture) Layout.MatEffectLoaded = false;
  if (r.Pegboard) Layout.PegBoardEffectLoaded = false;
}

// Lays out the whole table for new sizes, font or tool bar. The cards are loaded first, since the
// layout depends on their size.
void RefreshLayout() {
  ClearDisplay(kClearWholeWindow);
  SetScoreButtons(true);
  LoadCardSize(Config.ChosenCardSize);
  // HeldBoxes still has the old state here, so this is true only in a refresh that switches the
  // tool bar on or off; the layout then allows for the bar before the window size is dealt with.
  if (Config.optnum[kBoxEnableToolbar] != Config.HeldBoxes[kBoxEnableToolbar]) {
    AdjustTableLayout();
    CheckResizeOK();
  }
  // Sizes above 5 come first and aren't compared with the held one: with 6 both held and chosen, a
  // new card size still goes through SwitchToResMax.
  if (Config.ChosenScreenSize > 5) {
    SwitchToResMax();
    RedrawDisplay();
  } else if (Config.ChosenScreenSize != Config.HeldScreenSize) {
    SwitchRes(Config.ChosenScreenSize);
  } else {
    // Only the cards changed size: the window stays where the player has it,
    // and the table is laid out again within it.
    AdjustTableLayout();
    CheckResizeOK();
    RedrawDisplay();
  }
  // From here on the sizes count as applied, and another refresh asks for no layout on their
  // account. Without a card choice the held card size stays.
  Config.HeldScreenSize = Config.ChosenScreenSize;
  if (Config.ChosenCardSize > 0) Config.HeldCardSize = Config.ChosenCardSize;
  SetScreenSizeControl();
}

// Loads the custom card, then redraws the places where a back can be seen. The deck box is cleared
// before the deck is drawn, and during the show the trump follows it; the crib is passed true
// while one is being shown.
void RefreshCustomBack() {
  LoadCustomCard();
  ShowOpponent(true);
  ClearDeckBox();
  ShowDeck();
  if (Game.RoundPhase == kPhaseShow) ShowTrump(Game.Stock[Game.StockSize], true);
  ShowDiscard();
  ShowCrib(Game.ShowingCrib != kNobody);
}

void RefreshScoreButtons(MainForm* f) {
  SetScoreButtons(true);
  // Shown during the discard the box would stay out of sight, holding no
  // button, and the opponent's first card would not bring it up.
  f->picScoreButts->setVisible(ClaimButtonsDue());
  // While the player's own hand is shown, the deck box is moved to stand clear of the score bar.
  // With the table's bottom at 640, cards 96 high and a bar of 30, the top is 640 - 30 - 96 = 514;
  // with no bar or one on the right it is 640 - 96 - 6 = 538.
  if (Game.RoundPhase == kPhaseShow && Game.ShowHandOwner == kPlayerSide && Game.ShowingCrib == kNobody) {
    const int bottom = f->Table->y() + f->Table->height();
    const int top = (Options.NoScoreBar || Options.RightScoreBar)
                        ? bottom - Layout.CardHeight - 6
                        : bottom - f->picScoreButts->height() - Layout.CardHeight;
    f->DeckBox->move(f->DeckBox->x(), top);
    f->Table->Refresh();
  }
}

// The order of the steps matters, because r changes on the way: a flag raised or dropped by one
// step only affects the steps after it.
void CarryOut(RefreshRequests& r) {
  MainForm* f = TheMainForm();
  if (!f) {
    // Without a main window only the music, the colours and the speech remain to be done.
    const RefreshRequests drawnNothing{.Music = r.Music, .Colors = r.Colors, .SpeechRemark = r.SpeechRemark};
    r = drawnNothing;
  }
  if (r.ButtonRow) {
    SetButtonPositions();
    // The status bar's redraw further down takes care of the counters when it was asked for too.
    if (!r.StatusBar) RedrawCounters();
  }
  if (r.Layout) {
    ForgetChangedPictures(r);
    // The CustomBack flag is dropped on the next line, so a custom picture, numbered above 6, must
    // be loaded now for the layout to draw it.
    if (r.CustomBack && Options.CardPicture > 6) LoadCustomCard();
    // The layout redraws all these. Music, Colors, SpeechRemark and RebuildCardImages are left
    // standing and are still handled below.
    r.MainPicture = r.MatPicture = r.Pegboard = r.Cards = r.CustomBack = r.PlayerHand = r.Pile = r.OpponentHand =
        r.Scoresheet = r.StatusBar = r.Banners = r.Effects3D = r.GoMarker = r.OpponentArea = r.ScoreButtons = false;
  }
  if (r.Cards) {
    ClearDiscard(false);
    ClearOpponent();
    ClearPlayer(false);
    ClearDeckBox();
    // The areas cleared above are filled again by the hand and back steps further down. The
    // discard is drawn right here, which is why Pile is dropped.
    r.PlayerHand = r.OpponentHand = r.CustomBack = true;
    ShowDiscard();
    f->DiscardArea->Refresh();
    r.Pile = false;
  }
  if (r.Pile) {
    ShowDiscard();
    f->DiscardArea->Refresh();
  }
  if (r.Layout) RefreshLayout();
  if (r.PlayerHand) {
    SortPlayer(kSortByRank);
    AdjustPlayerDisplay();
    ShowPlayer(true);
    ShowButtons(1);
    ShowButtons(2);
  }
  if (r.OpponentHand) {
    // Worked out afresh before drawing: with the preference off the hand is still face up (-1)
    // during the show, and 0 in other phases.
    Options.OpponentFaceUp = (Options.ShowOpponentFaceUp || Game.RoundPhase == kPhaseShow) ? -1 : 0;
    AdjustOpponentDisplay(kSpreadOnly);
    ShowOpponent(true);
  }
  if (r.CustomBack) RefreshCustomBack();
  if (r.Banners) CheckScoremasts(kMastsAndSheet);
  if (r.Pegboard) {
    // ForgetChangedPictures runs only for a new layout; a single redraw has to forget the old
    // picture itself. The mat and the main picture do the same below.
    Layout.PegBoardEffectLoaded = false;
    CheckPegBoardEffect(kEffectBackgroundOnly);
    DrawPegBoard(Game.PlayerBackPeg, Game.PlayerFrontPeg, Game.OpponentBackPeg, Game.OpponentFrontPeg);
  }
  if (r.Scoresheet) {
    RedrawScoresheet();
    if (Game.RoundNumber != 1) ShowGameCounters();
  }
  if (r.OpponentArea) {
    f->OpponentArea->hide();
    PositionOpponentArea();
    AdjustOpponentDisplay(kSpreadAndClear);
    ShowOpponent(true);
    CheckScoremasts(kMastsAndSheet);
  }
  if (r.StatusBar) {
    // If the score buttons were requested as well, RefreshScoreButtons later sets the visibility
    // again from ClaimButtonsDue().
    if (f->picScoreButts->isVisible() && Options.NoScoreBar) f->picScoreButts->hide();
    RedrawStatusBar(true);
  }
  if (r.Music) ApplyMusicRefresh();
  if (r.Colors) ApplyNewColors();
  if (r.MatPicture) {
    Layout.MatEffectLoaded = false;
    CheckTableEffect(kEffectWithHands);
    // The crib, discard and claim buttons lie on the mat and are put back once it has been drawn.
    ShowCrib(Game.ShowingCrib != kNobody);
    ShowDiscard();
    SetScoreButtons(true);
  }
  if (r.ScoreButtons) RefreshScoreButtons(f);
  if (r.MainPicture) {
    Layout.TableEffectLoaded = false;
    CheckMainEffect(kEffectWithHands, -1, -1);
    f->update();
  }
  if (r.Effects3D) Apply3DEffects();
  if (r.GoMarker) {
    // A marker is drawn again only if one was showing; otherwise allowing goes again changes
    // nothing on the table yet.
    if (Options.NoGoes)
      HideGo();
    else if (Layout.GoShowing > 0)
      ShowGo(Layout.GoShowing);
  }
  ShowRules();
  // The card pages' previews follow the card images just rebuilt.
  if (r.RebuildCardImages || r.Layout) {
    // CompareOthers has already shown this preview after a rebuild, but a layout since then may
    // have loaded the cards at another size.
    ShowStandardBack(Config.WorkCardPicture);
    ShowCustomBackPreview();
  }
  if (r.SpeechRemark == 1) {
    SpeakOut(0, "I will speak");
  } else if (r.SpeechRemark == -1) {
    const std::int16_t mode = Options.SpeechModeType;
    // The mode may already be off, and the farewell could then not be heard. Speech is switched on
    // for this one sentence and the player's mode put back after it.
    Options.SpeechModeType = 2;
    SpeakOut(0, "I will be silent");
    Options.SpeechModeType = mode;
  }
}

}  // namespace

// Returns a reference, not a copy: its contents change with the next ApplyConfigRefresh.
const RefreshRequests& LastRefreshRequests() { return gLast; }

void ApplyConfigRefresh() {
  TrapVoid(Loc("Options:ApplyConfigRefresh"), [] {
    RefreshRequests r;
    // Emptied first, so that a refresh that fails while gathering doesn't leave the previous one's
    // requests behind.
    gLast = r;
    // Boxes go first: CompareOthers reads their RebuildCardImages and may overrule their
    // ScoreButtons and SpeechRemark.
    for (int box = 0; box < kBoxCount; ++box)
      if (Changed(box)) BoxRequests(box, r);
    CompareOthers(r);
    gLast = r;
    // Totals drawn half-way through the refresh would show values of neither
    // the old nor the new preferences: they stay blank (the counters' blank
    // state, which a counter reset inside the refresh also ends) until it has
    // finished, and are drawn then.
    Layout.CountersBlank = true;
    CarryOut(r);
    // Entry i of the table takes working path i, so path 6 becomes SoundShuffle. A new sound needs
    // the same place in both.
    for (int i = 0; i < kSoundCount; ++i) Options.*kSoundPrefs[i] = Config.WorkSounds[i];
    Options.QuickDisplayNow = Options.QuickDisplay;
    // Sound, music, speech or the microphone switched on or off show or hide their mute buttons.
    if (QWidget* bar = FindSurface("Toolbar"); bar && !bar->isHidden()) {
      // Visibility is settled after CarryOut, because ApplyMusicRefresh may have switched the
      // music off again. CheckMuteButtons ends with CheckOnlineButtons, so the online rules have
      // the last word.
      CheckSoundButts();
      CheckOnlineButtons();
      CheckMuteButtons();
    }
    Layout.CountersBlank = false;
    for (const int field : {kBarOpponentScore, kBarPlayerScore}) DrawButtonDown(field);
    // Encoded last, when the refresh has finished changing the preferences.
    Options.CurrentRuleMask = OnlinePrefsEncode();
  });
}

void ApplyMusicRefresh() {
  TrapVoid(Loc("Options:ApplyMusicRefresh"), [] {
    OptionSet& o = Options;
    if (Config.WorkMusicFile != o.Music) {
      o.Music = Config.WorkMusicFile;
      StopMusic();
    }
    // Stored before the test below, so a new play method is kept even while music is off.
    o.MusicPlayMethod = Config.WorkMusicMethod;
    if (!o.MusicEnabled) {
      StopMusic();
      return;
    }
    if (o.Music.isEmpty()) {
      SoundBell();
      ShowMessage("You haven't defined your music file!", 1, "OK", "", "", "", 1, "Cannot Start Music");
      // Music can't stay enabled without a file. With this at 0, CheckSoundButts hides the Music
      // button later in the same refresh.
      o.MusicEnabled = 0;
      return;
    }
    // A loaded track is left alone, so changing only the play method doesn't restart it. A new
    // file starts here once StopMusic has left no current one.
    if (Audio.CurrentMusicFile.isEmpty()) StartMusic(o.Music);
    o.MusicFolderMultiple = MusicFolderHasSeveral(FilePath(o.Music)) ? -1 : 0;
  });
}

void ApplyNewColors() {
  TrapVoid(Loc("Options:ApplyNewColors"), [] {
    // Recorded as held first, so the next comparison finds these colours unchanged; the redraws
    // come after the new colours are set.
    Config.HeldColors = Config.WorkColors;
    SetColorPreferences(Config.WorkColors);
    DrawButtonDown(kBarPlayerScore);
    RedisplayTableColors();
  });
}

void Apply3DEffects() {
  TrapVoid(Loc("Options:Apply3DEffects"), [] {
    MainForm* f = TheMainForm();
    // CarryOut drops this request when there is no main window; the check serves callers that come
    // here directly.
    if (!f) return;
    Effect3D(f->Table, true, false);
    Effect3D(f->picScoresheet, false, false);
    Effect3D(f->picRules, false, false);
    Effect3D(f->Icons->picpegwork, false, false);
    Effect3D(f->picBanner[0], true, false);
    Effect3D(f->picBanner[1], true, false);
  });
}

void HaltMusic() {
  TrapVoid(Loc("Options:HaltMusic"), [] {
    // The caption goes back together with the stop, so it doesn't go on offering to end a test
    // that is over.
    Config.MusicTestCaption = "Test";
    StopMusic();
  });
}
