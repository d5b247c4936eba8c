// The main window's start-up: the load sequence run once while the window is
// still hidden, and the first tick of Timer2, which finishes it once the
// window's events flow.

#include <QMenuBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include "foundation/app/app_state.h"
#include "foundation/app/ending.h"
#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "foundation/app/message_box.h"
#include "foundation/app/pointers.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "foundation/settings/preferences_io.h"
#include "foundation/settings/registry.h"
#include "foundation/settings/safe_mode.h"
#include "foundation/settings/settings_state.h"
#include "platform/core/folders.h"
#include "platform/core/memory.h"
#include "platform/core/process_end.h"
#include "platform/core/registry_store.h"
#include "platform/desktop/espeak_synth.h"
#include "platform/desktop/picture_box.h"
#include "platform/desktop/sound_server_query.h"
#include "platform/desktop/window_frame.h"
#include "records/backups.h"
#include "records/records_state.h"
#include "records/saved_game.h"
#include "records/turn_files.h"
#include "rules/engine/busy_flags.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/session.h"
#include "rules/engine/shuffle.h"
#include "rules/scoring/muggins.h"
#include "rules/scoring/pegboard.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/colours.h"
#include "shell/app/entry.h"
#include "shell/app/fonts.h"
#include "shell/app/sleep.h"
#include "shell/app/startup.h"
#include "shell/app/update_advisory.h"
#include "shell/commands/commands_state.h"
#include "shell/commands/diagnostic.h"
#include "shell/commands/game_commands.h"
#include "shell/commands/help.h"
#include "shell/commands/menu_state.h"
#include "shell/commands/toolbar.h"
#include "shell/commands/update_commands.h"
#include "shell/preferences/config_selector.h"
#include "shell/record_windows/switch_players.h"
#include "shell/window/main_form.h"
#include "table/audio/audio_state.h"
#include "table/audio/speech_listen.h"
#include "table/cards/card_size.h"
#include "table/cards/card_strip.h"
#include "table/cards/cards_state.h"
#include "table/display/backgrounds.h"
#include "table/display/card_geometry.h"
#include "table/display/claim_buttons.h"
#include "table/display/display_state.h"
#include "table/display/redraw.h"
#include "table/display/rules_panel.h"
#include "table/display/status_layout.h"
#include "table/display/table_cards.h"
#include "table/display/table_layout.h"
#include "table/display/table_services.h"
#include "table/display/window_size.h"
#include "table/scoresheet/banners.h"
#include "table/scoresheet/scoresheet.h"

namespace {

// A missing sound facility is told on the terminal; the game goes on without it.
void SayPlainly(const char* text) { qInfo("duravozo: %s.", text); }

// Carries a value of the program key over from the settings of earlier versions.
void CarryOver(const char* name) {
  const QString value = IniReadString(kAppName, name, "");
  IniWriteString(kAppName, name, value, "");
}

// The master font: the preferred one the status bar can show, at the status
// bar's size, or the system's size when the font is not usable.
void ChooseMasterFont(platform::PictureBox* statusBar) {
  QFont font = statusBar->font();
  Options.MasterFontName = PreferredMasterFont(font.family());
  Layout.MasterFontSize = font.pointSizeF();
  if (!Options.MasterFontName.isEmpty()) {
    if (const QString family = FreeFontFor(Options.MasterFontName); !family.isEmpty()) font.setFamily(family);
    statusBar->setFont(font);
  }
  if (!LegalFontName(Options.MasterFontName) || Layout.MasterFontSize < 6) {
    Layout.MasterFontSize = GetSystemDefaultFontSize();
    font.setPointSizeF(Layout.MasterFontSize);
    statusBar->setFont(font);
  }
  App.DefaultFontName = Options.MasterFontName;
  App.DefaultFontSize = static_cast<float>(Layout.MasterFontSize);
}

// Every colour preference starts at its default; the player's preferences
// are read later.
void SetInitialColours() {
  OptionSet& o = Options;
  o.MainTableColor = o.DefaultMainTableColor;
  o.MatColor = o.DefaultMatColor;
  o.PegBoardColor = o.DefaultPegBoardColor;
  o.ScoresheetBackColor = o.DefaultScoresheetBackColor;
  o.ScoresheetTextColor = o.DefaultScoresheetTextColor;
  o.ErrorBackColor = o.DefaultErrorBackColor;
  o.ErrorTextColor = o.DefaultErrorTextColor;
  o.ScoreWinColor = o.DefaultScoreWinColor;
  o.ScoreLossColor = o.DefaultScoreLossColor;
  o.PlayerPegColor = o.DefaultPlayerPegColor;
  o.OpponentPegColor = o.DefaultOpponentPegColor;
  o.DialogBackColor = o.DefaultDialogBackColor;
  o.CardHiliteColor = o.DefaultCardHiliteColor;
  o.OpponentSkill = 2;
  o.AutoMouse = 0;
  o.CardPicture = 1;
  UseFullPack();
}

// A start that stalls or crashes inside the recognizer's probe leaves 2
// behind, so the next start skips the probe (and says so once).
void GuardedSpeechRecCheck() {
  App.SprecCheckState = IniReadLong("", "CheckSprec", 0);
  if (App.SprecCheckState >= 2) {
    Audio.SpeechRecAvailable = false;
    return;
  }
  IniWrite("", "CheckSprec", 2, 99);
  Logit("Checking Speech Recognition");
  CheckSpeechRec();
  IniWrite("", "CheckSprec", 1, 99);
}

// Restores the game in progress when AutoRestore is on: from the saved game,
// or from a newer turn file when the last session ended without its saves.
// A saved game that cannot be resumed is kept aside; safe mode resumes
// nothing and keeps the game aside too, and the next normal start offers
// it back.
void RestoreGameInProgress() {
  const QString backup = App.UserFilesFolder + "/" + Records.PlayerName.toLower() + ".cbk";
  // The status-bar buttons are not drawn until the game in progress is known.
  Layout.StatusBarHeld = true;
  const bool keptGameBack = !Settings.SafeMode && OfferGameKeptForSafeMode(false);
  if (Options.AutoRestore && Settings.SafeMode) {
    NoteSavedGameNotice(SafeModeKeptText(KeepGameAsideForSafeMode()));
  } else if (Options.AutoRestore || keptGameBack) {
    SetSplashText("Restoring game in progress...");
    const SavedGameResume outcome = ResumeNewestSave();
    NoteStartupRestore(outcome.result, SavedGameNeedsWord(outcome) ? SavedGameNotResumedText(outcome) : QString(),
                       outcome.turn != kNoTurnSaved ? ResumedFromTurnLine(outcome.turn) : QString());
    if (outcome.resumed) {
      Layout.StatusBarHeld = false;
      NoteResumedAtStart();
      // The window's first activation gives the keyboard to what it holds,
      // and a turn taken up may show its claim buttons: the first of them
      // would keep a keyboard mark the player never gave it.
      KeyboardOffTheClaims();
      StartMenusEnabled(true);
      SetPlayStatus(Game.PlayStatus);
      Layout.ResizeBusy = true;
      NoteTurnStart();
      return;
    }
  }
  // No round under way: the pegs stand as at the next deal. The front pegs
  // go to the scores first; a later redraw of the scoresheet that finds
  // them behind moves the back pegs up to where they were.
  PegsToRoundStart();
  // Without AutoRestore no game is resumed: the player chose so.
  if (!Options.AutoRestore && !keptGameBack) KillFile(backup);
}

// The Game menu offers a switch to each linked program of the suite that is
// installed beside this one.
void ShowLinkedPrograms() {
  for (int row = 1; row <= 7; ++row) {
    const QString program = SuiteProgram(row).program;
    if (program.isEmpty() || !FileExists(App.ProgramFolder + "/" + program)) continue;
    SetMenuItemVisible(QString("menuSwitchGame(%1)").arg(row), true);
    SetMenuItemVisible("dumdum111", true);
  }
}

// The start-up log starts afresh; the build, the system and its details.
void StartTheLog() {
  KillFile(StartupLogPath());
  Logit(QString("Build ") + kBuildNumber);
  Logit("System " + WindowsVersion());

  Logit("Getting System Details");
  GetSysDetails();
  Records.PlayerName = "Player";
  Options.MinState = 0;
}

// The master font, and the files and folders the start needs.
void PrepareFontsAndFolders(platform::PictureBox* statusBar) {
  Logit("Checking Fonts");
  Layout.HoldDisplay = true;
  ChooseMasterFont(statusBar);

  SetTrayNID();
  // The scoreboard and backup of an empty player name and of the shut-down
  // name; the first two are hidden here, their names beginning with a dot.
  for (const char* stray : {"/.cbs", "/.cbk", "/!!!finishing!!!.cbs", "/!!!finishing!!!.cbk"})
    KillFileEvenHidden(App.UserFilesFolder + stray);
  platform::MakeFolder(App.AppDataFolder + "/Turn Data");
}

// The sound outputs and the speakers' mixer, once the splash shows: each
// answer of the sound server is a round trip to it (slow on a busy machine),
// and nothing sounds before the player's preferences are read.
void FindSoundDevices() {
  GetSoundDevices();
  // A sound server that has stopped answering would hold the mixer's
  // opening (made through it) for half a minute before the window shows.
  if (!platform::SoundServerStalled()) InitMuteCheck();
  if (!Audio.MixerOpen) SayPlainly("No speaker mixer is available: the game cannot tell when the speakers are muted");
}

// The splash, and the settings store's trouble told; false when the program
// was closed from outside meanwhile.
bool ShowSplashAndCheckStore() {
  Logit("Displaying Intro Splash");
  ShowSplash();
  GoDoEvents();
  WaitAMoment(250);
  if (App.ShuttingDown) return false;

  Logit("Checking Registry");
  ReportStoreTrouble();
  return !App.ShuttingDown;
}

// The program key's values carried over from earlier versions and this
// start's information, in one write to the settings file.
void WriteStartInfo() {
  // Only a player named like the program has this key: normally the
  // values of the program key are carried over from the earlier versions.
  CheckWhichRegSect(QString(kAppName) + "\\" + kAppName);
  platform::RegistryStore::Batch together;
  if (Settings.LegacySettings) {
    CarryOver("FirstRun");
    CarryOver("LastExitOK");
    CarryOver("LastPlayer");
  }

  Logit("Writing Registry Start Info");
  IniWriteString(kAppName, "VersionNumber", kVersionNumber, "");
  IniWriteString(kAppName, "BuildNumber", kBuildNumber, "");
  IniWriteString(kAppName, "RunPath", App.ProgramFolder + "/", "");
  IniWriteString("", "LastGameRun", kAppName, "");
}

// The command line's marks (a sleeping start, a switch start and its
// scoreboard), the help, the Game menu's linked programs and the download area.
void TakeCommandLine() {
  CommandLineMarks marks = ReadCommandLine(ProgramCommandLine());
  Logit("Checking Help File");
  CheckCanDoHTMLHelp();
  App.SleepStart = marks.SleepStart;
  Logit("Setting Game Menu");
  ShowLinkedPrograms();
  SettleSwitchScoreboard(marks);
  App.StartedBySwitch = marks.StartedBySwitch;
  NoteCommandLine(marks.CommandLineFile, marks.NextPlayerName);
  Logit("Examining Download Area");
  DownloadAdmin(1);
}

// The standard design checked, the first values of the start (the game
// busy, the wait pointer), AutoResume and the default colours.
void SetFirstValues() {
  Logit("Checking Card Images");
  CheckPlusCards("Standard");
  ForgetSavedSeed();
  Layout.OnlineButton = 7;
  Layout.ButtonCount = 6;
  Layout.CounterCount = 4;
  Layout.ResizeBusy = true;
  NoteStepUnderWay(true);

  Logit("Defining Help Type");
  MouseInhibit(true);

  Logit("Checking AutoResume");
  int autoResume = IniReadInteger(kAppName, "AutoResume", 99);
  if (autoResume == 99) autoResume = IniReadString(kAppName, "LastPlayer", "").isEmpty() ? 0 : -1;
  Options.AutoResume = static_cast<Flag16>(autoResume);
  IniWrite(kAppName, "AutoResume", autoResume, 99);

  Logit("Setting Inital Colors");
  SetInitialColours();
}

// The first card images at pitch 72; without them the program cannot go on
// and ends with an installation error.
void LoadFirstCardImages() {
  Layout.CardPitch = 72;
  Layout.CardHeight = 96;
  Layout.CardWidth = 71;
  SetPlayerStagger(100);
  StartFromFirstRound();
  SetMousePointer(kPointerWait);
  Logit("Loading Card Images");
  SetSplashText("Checking installation integrity...");
  Cards.StartupCardCheck = true;
  // A design that cannot be used is told once, in the installation error.
  Cards.HoldDesignTrouble = true;
  Cards.DesignTrouble.clear();
  short pitch = 72;
  const bool cardsLoaded = LoadCards(pitch);
  Cards.StartupCardCheck = false;
  Cards.HoldDesignTrouble = false;
  if (!cardsLoaded) {
    CloseSplash();
    SetMousePointer(kPointerNormal);
    const QString why = Cards.DesignTrouble.isEmpty() ? QString("Cannot find card images") : Cards.DesignTrouble;
    ShowMessage(QString("INSTALLATION ERROR\n\n") + why + "\n\nReinstall " + kProgramName, 1, "OK", "", "", "", 1,
                QString(kProgramName) + " Installation Error");
    platform::EndProcessNow(1);
  }
  CheckCardBounds(CardSizeCode(72), CardSizeCode(72));
}

// Safe mode offered after an abnormal end, then the player chosen and the
// Player menu; false when the player step ended the program.
bool SetUpPlayer() {
  Logit("Checking Safe Mode Status");
  CheckSafeMode();
  Layout.HoldDisplay = true;

  Logit("Initializing Player");
  SwitchPlayers(1);
  if (App.ShutdownComplete) return false;
  SetPlayerMenu();
  if (!Commands.SplashShowing) ShowSplash();
  return true;
}

// The speech engines, the guarded recognizer check, the player's
// preferences, the button images and the game's own pointers.
void ReadPlayerOptions() {
  Logit("Examining Registry...");
  SetSplashText("Reviewing options...");

  Logit("Seeking Speech Engines");
  CheckEngines();
  if (!App.WaveDevicePresent)
    SayPlainly("No sound device is available: sound effects, speech and music are off");
  else if (!Audio.SpeechEngineAvailable[0])
    SayPlainly("No speech engine is available: the remarks are not spoken");
  GuardedSpeechRecCheck();

  Logit("Reading Preferences");
  {
    // What the reading stores (a first run's whole record, the speech
    // values, the sizes chosen) goes to the settings file in one write.
    platform::RegistryStore::Batch together;
    ReadOptions();
  }

  Logit("Loading Button Images");
  LoadButtons();

  Logit("Setting Mousepointer");
  if (!Options.StandardPointers) {
    App.ForcePointer = true;
    SetMousePointer(kPointerWait);
    App.ForcePointer = false;
  }
}

// The status bar, the tool bar, the backgrounds, the banners and scoresheet,
// the table, the rules panel and the stock; the maximised size when chosen.
void PrepareMainWindow(MainForm& form) {
  Logit("Preparing Main Window");
  form.picStatusBar->show();
  LoadToolBar();
  CheckMainEffect(kEffectWithHands, -1, -1);
  CheckTableEffect(kEffectWithHands);
  CheckPegBoardEffect(kEffectWithHands);
  CheckScoremasts(kMastsAndSheet);
  RedrawScoresheet();
  form.Table->show();
  Effect3D(form.Table, false, false);
  form.picScoresheet->show();
  ShowRules();
  if (!Options.NoAnimation) ShowDeckBack(999);
  Layout.ResizeBusy = false;

  if (Layout.CurrentRes == -1) {
    ClearDisplay(kClearWholeWindow);
    SwitchToResMax();
  } else {
    Layout.HoldDisplay = true;
  }
}

// Both voices speak once, so that the first remark of the game comes at once.
void WarmUpSpeech() {
  if (Options.SpeechModeType <= 0) return;
  SetSplashText("Initializing host speech...");
  SpeakOut(0, " ");
  SetSplashText("Initializing opponent speech...");
  SpeakOut(1, " ");
  WaitForSilence();
}

// The window, still hidden, gets its start sound, its look and its place.
void SettleHiddenWindow(MainForm& form) {
  SetSplashText("Completing initialization...");
  if (!App.StartedBySwitch) PlaySoundEffect(Options.SoundEntry, false, false);
  // The speech engine opens while the start sound plays, so that the
  // greeting follows the sound without a pause of its own.
  if (Options.SpeechModeType > 0) platform::EspeakReady();
  ClearDisplay(kClearWholeWindow);
  Layout.ResizeBusy = false;
  WaitForSilence();
  Logit("Displaying Main Window");
  Layout.HoldDisplay = true;
  // The first tick shows the tool bar when the player has it.
  if (QToolBar* bar = TheToolbar()) bar->hide();
  if (form.isMaximized()) CheckMainEffect(kEffectBackgroundOnly, -1, -1);
  Layout.StatusBarHeld = false;
  CheckScoremasts(kMastsAndSheet);
  Layout.StatusBarHeld = true;
  form.PlaceAtSavedPosition();
}

}  // namespace

// The greetings of a start: the host's welcome (or the welcome sound),
// the host saying that he listens, and the opponent's; a start by a linked
// program greets the switch instead.
void GreetThePlayer() {
  const bool speech = Options.SpeechModeType > 0;
  if (!App.StartedBySwitch) {
    if (speech)
      SpeakOut(0, GetRandomText(1));
    else
      PlaySoundEffect(Options.SoundWelcome, false, false);
  }
  SayListening();
  if (!speech) return;
  if (!App.StartedBySwitch)
    SpeakOut(1, GetRandomText(2));
  else if (Game.CommandLineFile == "newfilecreated")
    SpeakOut(0, "new scoreboard for " + Records.PlayerName);
  else
    SpeakOut(1, GetRandomText(22));
}

void MainForm::Form_Load() {
  TrapVoid(Loc("Duravozo:Form_Load"), [this] {
    if (mainLoadStarted_ || Game.PlayAnotherOpen || App.ShuttingDown || App.ShutdownComplete) return;
    mainLoadStarted_ = true;
    App.PlayerFilesPending = true;
    // The listener's notices of the start wait for the window (the first tick of Timer2).
    HoldListeningNotices();
    // From here on an error report carries the full dump.
    SetDiagnosticDumpWriter(WriteDiagnosticDump);

    StartTheLog();
    // The window and the running state go to disk at once, together: a
    // start that ends abnormally leaves them behind for the next.
    PublishRunningState(1);
    PrepareFontsAndFolders(picStatusBar);
    Logit("Main Loaded");
    Options.StandardPointers = -1;
    CheckInstallOK();
    if (App.ShutdownComplete) return;
    if (!ShowSplashAndCheckStore()) return;
    FindSoundDevices();
    // The height the card-size fitting scales from.
    Layout.StatusBarHeightExact = picStatusBar->height();
    WriteStartInfo();
    TakeCommandLine();
    SetFirstValues();

    Logit("Setting Window Dimensions");
    SetStartWindowSize();
    LoadFirstCardImages();
    if (!SetUpPlayer()) return;
    ReadPlayerOptions();
    PrepareMainWindow(*this);
    RestoreGameInProgress();
    App.PlayerFilesPending = false;
    // The speech is warmed up and the player greeted once the window shows
    // (the first tick of Timer2): the window comes up as the start sound
    // ends, not a greeting later.
    if (!isVisible()) SettleHiddenWindow(*this);
    if (App.ShuttingDown) return;

    // The closing values; the first tick of Timer2 finishes start-up.
    Layout.StatusBarHeld = false;
    ApplyPointsGoal();
    if (!Game.ResumedAtStart) {
      AwaitNewGame();
      SetPlayStatus(kStatusDealing);
    }
    timer2_->setInterval(1);
    timer2_->start();
    App.ContinueMode = true;
  });
}

void MainForm::PublishRunningState(int state) {
  platform::RegistryStore::Batch together;
  IniWrite("", "RunningHwnd", QVariant::fromValue<qlonglong>(qlonglong(winId())),
           QVariant::fromValue<qlonglong>(qlonglong(winId()) - 1));
  IniWrite("", "RunState", state, 99);
}

void MainForm::PlaceAtSavedPosition() {
  if (isMaximized()) return;
  const QSize outer = MainOuterSize().isEmpty() ? platform::OuterGeometry(this).size() : MainOuterSize();
  const double width = outer.width() * double(App.TwipsPerPixelX);
  const double height = outer.height() * double(App.TwipsPerPixelY);
  const QRect usable = UsableScreenRectPx();
  const double left = IniReadInteger(Records.PlayerName, "LastMainLeft", -999);
  const double top = IniReadInteger(Records.PlayerName, "LastMainTop", -999);
  if (!Options.HoldWindowPos || left + width / 2 > RealScreenWidth() || top + height / 2 > RealScreenHeight() ||
      left < 0) {
    const double centredLeft = (RealScreenWidth() - width) / 2 + usable.x() * App.TwipsPerPixelX;
    const double centredTop = (RealScreenHeight() - height) / 2 + usable.y() * App.TwipsPerPixelY;
    App.MainWindowLeft = centredLeft;
    MoveWindowTw(this, centredLeft, centredTop, width, height);
  } else {
    App.MainWindowLeft = left;
    MoveWindowTw(this, left, top, width, height);
  }
  // A "/S" start loads beyond the screen's right edge, out of sight.
  if (App.SleepStart) {
    const QRect screen = ScreenRectPx();
    App.MainWindowLeft = (screen.x() + screen.width()) * double(App.TwipsPerPixelX) + 1;
    MoveWindowTw(this, App.MainWindowLeft, top < 0 ? 0 : top, width, height);
  }
}

void MainForm::Timer2_Timer() {
  TrapVoid(Loc("Duravozo:Timer2_Timer"), [this] {
    timer2_->stop();
    if (timer2_->interval() != 1) return;
    Layout.HoldDisplay = false;
    if (Options.EnableToolbar) {
      ShowToolbar();
      Layout.ToolbarShown = true;
    }

    AdjustTableLayout();
    SetButtonPositions();
    SetCardLimits();
    ColorButtons();
    SetSplashText("Rendering display...");

    // The window shows before the session's start: the first run's welcome
    // and a saved game's report then stand over the table, not over
    // nothing. Without a game, the finishing step puts up the start button.
    const bool maximised = Layout.CurrentRes == -1;
    ClearDisplay(kClearWholeWindow);
    if (!maximised) Layout.HoldDisplay = true;
    show();
    Layout.HoldDisplay = false;
    if (!maximised) RedrawDisplay();
    if (QWidget* bar = FindSurface("Toolbar"); bar && !bar->isHidden()) RecoverBar();
    CloseSplash();
    if (App.ShutdownComplete) {
      close();
      platform::EndProcessNow(0);
    }
    // The greeting is heard over the table, before the session's start.
    WarmUpSpeech();
    GreetThePlayer();
    if (App.ShuttingDown || App.ShutdownComplete) return;
    // What the start found wrong with the microphone or the speech grammar
    // is told now, over the table.
    TellHeldListeningNotices();
    if (App.ShuttingDown || App.ShutdownComplete) return;

    // The preferences' pages and their tree nodes, before anything can open them.
    SetTreeEquivs();
    FinishLoading();
    // Closed while a box of the finishing step was up: nothing more to start.
    if (App.ShuttingDown || App.ShutdownComplete) return;
    App.StartupComplete = true;
    // What the start read and built for a while (pictures, the grammar's
    // dictionary) goes back to the system.
    platform::ReturnFreedMemory();

    PublishRunningState(2);

    if (App.SprecCheckState == 2) {
      App.SprecCheckState = 3;
      IniWrite("", "CheckSprec", 3, 99);
      const QString notice = QString("Your previous attempt to run this program unexpectedly stalled\r\n") +
                             "while detecting speech recognition capabilities.\r\n\r\n" +
                             "Therefore, this detection process has been deactivated.\r\n\r\n" +
                             "If you upgrade your system, or otherwise resolve the problem\r\n" +
                             "with speech recognition on this system, you may reactivate the\r\n" +
                             "detection check via the Admin menu.";
      ShowMessage(notice, 3, "OK", "", "", "", 1, "Speech System Recognition Error");
    }
    if (App.SprecCheckState > 1) {
      SetMenuItemVisible("menuspreccheck", true);
      SetMenuItemVisible("dumspeechin", true);
    }

    if (Scoring.ClaimingMuggins && ShowMessage("You were claiming Muggins.\r\n\r\nDo you wish to cancel this claim?", 2,
                                               "Yes", "No", "", "", 2, "Processing Muggins") == 1)
      CancelMuggins();

    // A "/S" start goes to sleep through the Exit command, which asks nothing
    // then; any other start may remind the player of updates.
    if (App.SleepStart)
      clickmenuQuit();
    else if (CheckUpdateAdvisory())
      ClickMenuUpdate();
  });
}

void MainForm::SetStartWindowSize() {
  // 640 x 480 pixels' worth of the screen, centred in its usable part.
  const double heightFactor = SetScreenRes();
  const double width = RealScreenWidth() * Layout.ScreenScale;
  double height = RealScreenHeight() * heightFactor;
  const QMenuBar* bar = findChild<QMenuBar*>();
  const int chrome = style()->pixelMetric(QStyle::PM_TitleBarHeight) + (bar ? bar->sizeHint().height() : 0);
  if (chrome > 38) height += chrome * App.TwipsPerPixelY;
  const QRect usable = UsableScreenRectPx();
  const double top = (RealScreenHeight() - height) / 2;
  const double left = (RealScreenWidth() - width) / 2;
  App.MainWindowLeft = left + usable.x() * App.TwipsPerPixelX;
  MoveWindowTw(this, App.MainWindowLeft, top + usable.y() * App.TwipsPerPixelY, width, height);
}
