#pragma once
// The preference record of the player at the computer: every setting that
// the game keeps per player, each under the registry value name it is stored
// by. Every subsystem reads and writes the values directly.
//
// Stored values keep their stored form: flags are -1/0, codes and numbers
// are 16- or 32-bit integers, colours are 32-bit values in the layout
// 0x00BBGGRR (0x80000000 + n names system colour n), files are full paths
// ("" = no file). The working values at the end are derived on each reading
// and changed by the subsystems for a temporary setting; they are never
// stored.
//
// One table (OptionTable) lists every stored value with its name, type,
// default, repair on reading and skip value for saving; the reading, the
// saving and the tests all go through it.

#include <QString>
#include <QVariant>
#include <cstdint>
#include <span>
#include <variant>

using Flag16 = std::int16_t;  // -1 true, 0 false
using Colour = std::int32_t;  // 0x00BBGGRR, or 0x80000000 + a system colour number

struct OptionSet {
  // Rule options.
  Flag16 Deal3 = 0, Deal5 = 0, Deal6 = -1, Deal7 = 0, DealCrib = 0;
  Flag16 Game31 = 0, Game61 = 0, Game121 = -1, Game181 = 0;
  Flag16 Play31 = 0, PlayMuggins = 0, SuppressMakeDialogs = 0, ElderPegs = 0, RestrictHeels = 0, RestrictLast = 0,
         ShowFirst = 0, TwentyFive = 0, TwoForSeq = 0, PlayFlush = 0;

  // Game settings.
  std::int16_t OpponentSkill = 2;
  Flag16 AutoStart = 0, LoserStarts = 0, NewGameDealCut = 0;
  std::int16_t TournamentSequenceCode = -1;
  Flag16 Skunks = 0, Skunk4 = 0;

  // Play aids.
  Flag16 AutoPegPlay = 0, AutoPegShow = 0, PlayerShowDetail = 0, OppPlayDetail = -1, OppShowDetail = -1,
         ScoreConfirmation = 0, OpportunityTrap = 0, ConfirmPlay = 0, NoAutoCard = 0, QuickPeek = 0;
  Flag16 ShowOpponentFaceUp = 0;  // stored as "ShowOpponent"
  Flag16 NoTurnSave = 0, SortHighLow = 0, NoDragDrop = 0, AutoMouse = 0, AutoDialog = 0, NoRUSure = 0, AutoRestore = -1;
  std::int16_t AutoPlaySpeed = 1000;
  Flag16 DoubleAutoStep = 0;

  // Display, table and animation.
  Flag16 QuickDisplay = 0, QuickDeal = 0, NoAnimation = 0, NoFlip = 0, NoCardDrag = 0, NoSuperSlide = 0, TrueSlide = 0,
         ConstantSpeed = 0;
  std::int16_t AnimationRate = 2;
  Flag16 NoPegAnimation = 0, HideDeadCards = 0, DoubleSpread = 0, No3D = 0, RoundPegs = 0, NoPegboard = 0,
         NoRulesPanel = 0;
  Flag16 TableEffect = 0, MatEffect = 0, PegBoardEffect = 0;
  QString TableEffectFile, MatEffectFile, PegBoardEffectFile;

  // Display, scores and messages.
  Flag16 NoScoreBar = 0, RightScoreBar = 0, NoScoreDetail = 0, HandwriteScores = 0, ScoresheetYouMe = 0,
         ScoresheetNames = -1, ShrinkScoresheetNames = -1, SheetScores = -1, TitleBarScores = 0, StatusScores = 0,
         DealIndicator = -1, NoStatus = 0, NoStartReminder = 0, NoGoes = 0, NoErrorDialogs = 0, NoTips = 0;
  std::int16_t ShowTipOfTheDay = -999;  // -1 yes, 0 no, -999 not decided yet

  // Display, window furniture.
  QString MasterFontName;
  Flag16 DialogResize = 0, MonoMouse = 0, NoOnlineMouse = 0, StandardPointers = 0, EnableToolbar = -1, FullToolbar = 0,
         LeftToolbar = 0, ButtonNavigator = 0;

  // Colours.
  Colour MainTableColor = 0x5E938E, MatColor = 0xB1CDCB, PegBoardColor = 0x91CEDD, PlayerPegColor = 0xFFFFFF,
         OpponentPegColor = 0xFF, ScoresheetBackColor = 0xDAFBFE, ScoresheetTextColor = 0x0, ErrorBackColor = 0xFF,
         ErrorTextColor = 0x0, ScoreWinColor = 0x800000, ScoreLossColor = 0x80,
         DialogBackColor = static_cast<Colour>(0x8000000F), CardHiliteColor = 0xFF00;

  // Cards and backs.
  QString CardLang = "Anglo-American (A/K/Q/J)";
  QString CardDeckDesign = "Standard";
  QString CardBackDesign = "Standard";
  Flag16 AutoCardBack = -1;
  std::int16_t CardPicture = 1;  // 1..6 a back of the back design, 7 and above CustomCardFile
  QString CustomCardFile;
  std::int16_t CustomBackOffX = 0, CustomBackOffY = 0;
  Flag16 CardFrame = -1, TrueCorners = -1;

  // Sounds.
  Flag16 SoundEnabled = -1, QuietDeal = 0, NoBell = 0;
  QString SoundEntry, SoundExit, SoundGameWin, SoundGameLose, SoundRoundWin, SoundRoundLose, SoundShuffle,
      SoundCardPlace, SoundWelcome, SoundGoodbye;

  // Music: stored together as 10 x on + MusicPlayMethod.
  Flag16 MusicEnabled = -1;
  QString Music;

  // Speech.
  Flag16 SpeechInterrupt = 0, SpeechRecBeta = 0, SRConfAct = -1, SRConfGame = -1, SRConfDialog = -1, SRCustGram = 0,
         SRCustTrain = 0, SRSayAgain = 0, SRBeep = -1;
  std::int16_t SpeechEngine = -1;   // 0 none, 1..3 an engine, -1 the best one installed
  std::int16_t SpeechModeType = 2;  // below 1 no speech, 1 terse, 2 standard
  std::int16_t SpeechHostNum = -999, SpeechOppNum = -999;
  QString SpeechHostName, SpeechOppName;
  std::int16_t SpeechHostSpeed = 0, SpeechHostPitch = 0, SpeechOppSpeed = 0, SpeechOppPitch = 0;
  std::int32_t SpeechHostVol = 100, SpeechOppVol = 100;

  // Online.
  QString PrivateServer;
  QString OnlineName = "Name Withheld";
  QString OnlineDirectHost;
  std::int32_t OnlineIPPort = 54001;
  std::int16_t OnlineMinDialog = 0, OnlinePrivate = 0, OnlineAutoPilotEnable = 0;
  std::int32_t OnlinePrefs = 130;

  // Window and size.
  std::int16_t MinState = 0, ExitMode = 0;
  Flag16 HoldWindowPos = 0;
  std::int16_t Resolution = 480, CustomHeight = 0, CustomWidth = 0, LastNonMaxRes = -999, CardSize = 2;

  // Player and record.
  QString InheritPending;
  Flag16 PreSafeActive = 0;  // in memory: -1 when the backup key holds 1
  Flag16 AutoResume = -1;    // kept in the program key
  Flag16 AutoSave = -1;

  // ---- Working values, derived on each reading, never stored. ----
  Flag16 QuickDisplayNow = 0;
  std::int16_t CustomBackAdjustX = 0, CustomBackAdjustY = 0;
  Flag16 OpponentScoreDetail = -1, PlayerScoreDetail = -1;
  Flag16 SRConfActNow = -1, SRConfGameNow = -1, SRConfDialogNow = -1;
  std::int16_t MusicPlayMethod = 2;  // 0 single, 1 repeat, 2 cycle, 3 random
  Flag16 MusicFolderMultiple = 0;
  Flag16 OpponentFaceUp = 0;
  std::int32_t CurrentRuleMask = 0;
  Flag16 AutoSizePerWindow = 0, AutoSizeLargest = 0;

  // ---- The default colours, set by the main window before any reading. ----
  Colour DefaultMainTableColor = 0x5E938E, DefaultMatColor = 0xB1CDCB, DefaultPegBoardColor = 0x91CEDD,
         DefaultPlayerPegColor = 0xFFFFFF, DefaultOpponentPegColor = 0xFF, DefaultScoresheetBackColor = 0xDAFBFE,
         DefaultScoresheetTextColor = 0x0, DefaultErrorBackColor = 0xFF, DefaultErrorTextColor = 0x0,
         DefaultScoreWinColor = 0x800000, DefaultScoreLossColor = 0x80,
         DefaultDialogBackColor = static_cast<Colour>(0x8000000F), DefaultCardHiliteColor = 0xFF00;
};

extern OptionSet Options;
void ResetOptionSet();

// ---- The table of stored values ----

enum class OptionType {
  Flag,    // 16-bit -1/0, IniReadInteger
  Int16,   // IniReadInteger
  Int32,   // IniReadLong
  Colour,  // IniReadLong
  Text,    // IniReadString
  Path,    // IniReadFilename, written as text
  Sound,   // IniReadFilename, written as a sound file ("[none]" for no sound)
  Music,   // MusicEnabled: stored as 10 x on + MusicPlayMethod
};

// Where the value is kept.
enum class OptionHome {
  Player,   // the player's key (section PlayerName)
  Program,  // the program key "Duravozo"
  Backup,   // the backup key PlayerName + "-PreSafe"
};

// Who reads and writes the value when the whole record is read or saved.
enum class OptionOwner {
  Preferences,  // the preference reader and the full save
  WindowSize,   // the window- and card-size choice and its own writers
  Speech,       // the speech settings' reader and writer
  Online,       // the online settings' reader and writer
  Reader,       // read by the preference reader only, never saved by it
};

enum class DefaultRule {
  Number,         // the number
  Text,           // the text
  InstallFile,    // the install folder followed by the text
  DefaultColour,  // the matching default colour
  ColourDepth,    // -1 on a display of more than 256 colours, else 0
  ScreenHeight,   // 600 on a screen more than 700 pixels high, else 480
  MusicSearch,    // the default music file the music layer finds
  InMemory,       // the value in memory stays
  SpeechSpeed,    // the speech engine's default settings
  SpeechPitch,
  SpeechVolume,
};

enum class Repair {
  None,
  ZeroIsOff,       // a stored 0 reads as -1
  ColourDepth,     // read with the default 99, which becomes the colour-depth default
  DefaultPath,     // a file that does not exist gives the default path, existing or not
  UsableFont,      // taken only when it is a usable font; otherwise the value in memory stays
  BackupMark,      // true only when the stored value is 1
  ResolutionCode,  // the older codes 1 and 2 read as 480 and 600
};

enum class SkipRule {
  Default,       // the read default
  Number,        // the number given (99 or 999: always stored; -999: stored once decided)
  EmptyText,     // stored unless empty
  StandardBack,  // the standard custom back picture
  Carried,       // kept across the full save's deletion; never written from memory by it
  OwnWriter,     // written by its owner by rules of its own (the window and card size, the online texts: always)
  NotSaved,      // never written by the full save
};

using OptionMember = std::variant<std::int16_t OptionSet::*, std::int32_t OptionSet::*, QString OptionSet::*>;

struct OptionEntry {
  const char* name;  // the registry value name
  OptionType type;
  OptionMember member;
  DefaultRule rule;
  double number = 0;      // the default number (Number), or the default colour's member below
  const char* text = "";  // the default text, or the file below the install folder ("/...")
  Colour OptionSet::*defaultColour = nullptr;
  Repair repair = Repair::None;
  SkipRule skip = SkipRule::Default;
  double skipNumber = 0;
  OptionHome home = OptionHome::Player;
  OptionOwner owner = OptionOwner::Preferences;
};

// Every stored value, in the order the preferences are read.
std::span<const OptionEntry> OptionTable();
const OptionEntry* FindOption(const QString& name);

// The section that holds the entry's value for the current player.
QString OptionSection(const OptionEntry& entry);
// The default an absent value reads as, worked out now.
QVariant OptionDefault(const OptionEntry& entry);
// The value a full save compares with (nothing is written when equal); an
// invalid QVariant for values the full save does not write from memory.
QVariant OptionSkip(const OptionEntry& entry);
// The value in memory as a number (flags -1/0) or a text; for MusicEnabled the
// stored form 10 x on + MusicPlayMethod.
QVariant OptionValue(const OptionEntry& entry);
void SetOptionValue(const OptionEntry& entry, const QVariant& value);

// Reads one value from its section with its default and its own repair.
void ReadOption(const OptionEntry& entry);
// The same, with a failure left to the caller: the reading of the whole
// record reports it under its own location and reads no further.
void ReadOptionValue(const OptionEntry& entry);
// Reads every value of the table for the player named by PlayerName, then
// makes the repairs that join several values (the custom back, the devices,
// safe mode) and derives the working values.
void ReadOptionRecord();
// The repairs of the record made after all values are read.
void RepairOptionRecord();
// The repair of CardPicture and CustomCardFile, made right after both are read.
void RepairCardBack();

// The stored form of the music values and back.
std::int16_t MusicCode(bool on, int playMethod);

// Default file paths the repairs fall back on.
QString StandardCustomBack();  // the install folder's standard custom back picture
QString NoCustomBack();        // "no custom back"
