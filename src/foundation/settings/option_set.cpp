/*
 * Fills the global record Options from the settings store and gives other code generic access to
 * each stored value through one static table. An entry pairs a value name with a pointer to its
 * OptionSet member and the rules for its default, repair and saving, so reading a value means
 * working out the default, reading by type, repairing and then assigning through the pointer.
 * ReadOptionRecord does this for the whole table and then calls RepairOptionRecord, which needs
 * all values in place because it settles those that depend on one another and derives the working
 * values. Player name, display, speech and music facts come from Host(), folders and devices from
 * App, and safe mode from Settings. Nothing here writes to the store.
 */
#include "foundation/settings/option_set.h"

#include <QDir>
#include <QFileInfo>
#include <vector>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "foundation/settings/options_ini.h"
#include "foundation/settings/settings_host.h"
#include "foundation/settings/settings_state.h"
#include "platform/core/folders.h"

OptionSet Options;
// Puts back the initialisers of the struct for the whole record, including the working values and
// the Default... colours, so default colours set at run time have to be set again before the next
// reading.
void ResetOptionSet() { Options = OptionSet{}; }

namespace {

using M16 = std::int16_t OptionSet::*;
using M32 = std::int32_t OptionSet::*;
using MText = QString OptionSet::*;

// ---- Builders that keep the table readable: one line per value. ----

OptionEntry Flag(const char* name, M16 m, double def) { return {name, OptionType::Flag, m, DefaultRule::Number, def}; }
// The default travels as a double in the entry and is cut to a whole number by OptionDefault.
OptionEntry Int(const char* name, M16 m, double def) { return {name, OptionType::Int16, m, DefaultRule::Number, def}; }
OptionEntry Long(const char* name, M32 m, double def) { return {name, OptionType::Int32, m, DefaultRule::Number, def}; }
// The 0 fills the number field, which comes before the text in OptionEntry; without it the text
// would land in the wrong field.
OptionEntry Text(const char* name, MText m, const char* def) {
  return {name, OptionType::Text, m, DefaultRule::Text, 0, def};
}
// Keeps a pointer to the default colour's member, not the colour itself. The table is built only
// once, so a copied colour would miss a default that is set later; OptionDefault looks the colour
// up in Options at each call.
OptionEntry Paint(const char* name, M32 m, M32 def) {
  OptionEntry e{name, OptionType::Colour, m, DefaultRule::DefaultColour};
  e.defaultColour = def;
  return e;
}
// The file starts with "/" because it is appended directly to the install folder. The repair sends
// a path whose file is missing back to this default.
OptionEntry Picture(const char* name, MText m, const char* file) {
  OptionEntry e{name, OptionType::Path, m, DefaultRule::InstallFile, 0, file};
  e.repair = Repair::DefaultPath;
  return e;
}
// Has no repair, unlike Picture: the path that the reading gives is kept even if no such file
// exists.
OptionEntry Sound(const char* name, MText m, const char* file) {
  return {name, OptionType::Sound, m, DefaultRule::InstallFile, 0, file};
}
// Takes the entry by value and returns the changed copy, as the modifiers below do, so calls can
// be nested around a builder. The number or text given to the builder stays in the entry, but
// OptionDefault ignores it under rules such as ColourDepth or InMemory.
OptionEntry ByRule(OptionEntry e, DefaultRule rule) {
  e.rule = rule;
  return e;
}
OptionEntry Fix(OptionEntry e, Repair repair) {
  e.repair = repair;
  return e;
}
// OptionSkip looks at the number only under SkipRule::Number. With Carried, as for LastNonMaxRes,
// it returns no value whatever number stands here.
OptionEntry Skip(OptionEntry e, SkipRule rule, double number = 0) {
  e.skip = rule;
  e.skipNumber = number;
  return e;
}
// The number is normally one that the setting does not take, so the comparison at saving finds a
// difference: AutoRestore is -1 or 0 and is compared with 99. ShowTipOfTheDay uses its own
// undecided value -999 instead and is therefore left out until it is decided.
OptionEntry Always(OptionEntry e, double number) { return Skip(e, SkipRule::Number, number); }
// Sets owner and skip rule together, so an Always or Skip nested inside it would be overridden.
OptionEntry Owned(OptionEntry e, OptionOwner owner, SkipRule rule, double number = 0) {
  e.owner = owner;
  return Skip(e, rule, number);
}
// Needed only for values kept outside the player's own section, since an entry's home is Player
// unless changed.
OptionEntry At(OptionEntry e, OptionHome home) {
  e.home = home;
  return e;
}

// Built on the first call and unchanged afterwards, so references, spans and entry pointers taken
// from it stay valid while the program runs.
const std::vector<OptionEntry>& Table() {
  using O = OptionSet;
  // Read nested entries from the inside out. For TableEffect, Flag names the value and member,
  // ByRule makes the default depend on the colour depth, Fix adds the matching repair and Always
  // sets the skip number 99. An entry without modifiers has no repair, belongs to the preferences
  // and is skipped at saving when it equals its default.
  static const std::vector<OptionEntry> table = {
      // Kept for the reader: whose preferences a new player takes over, and the backup's mark.
      Owned(Text("InheritPending", &O::InheritPending, ""), OptionOwner::Reader, SkipRule::NotSaved),
      At(Owned(Fix(Int("PreSafeActive", &O::PreSafeActive, -999), Repair::BackupMark), OptionOwner::Reader,
               SkipRule::NotSaved),
         OptionHome::Backup),

      Always(Int("MinState", &O::MinState, 0), 99),
      Always(Int("ExitMode", &O::ExitMode, 0), 99),
      Flag("HoldWindowPos", &O::HoldWindowPos, 0),
      Int("CustomBackOffX", &O::CustomBackOffX, 0),
      Int("CustomBackOffY", &O::CustomBackOffY, 0),
      Skip(Text("CardLang", &O::CardLang, "Anglo-American (A/K/Q/J)"), SkipRule::EmptyText),
      Skip(Text("CardBackDesign", &O::CardBackDesign, "Standard"), SkipRule::EmptyText),
      Skip(Text("CardDeckDesign", &O::CardDeckDesign, "Standard"), SkipRule::EmptyText),

      Flag("RestrictLast", &O::RestrictLast, 0),
      Flag("ShowOpponent", &O::ShowOpponentFaceUp, 0),
      Flag("QuickPeek", &O::QuickPeek, 0),
      Flag("NoRulesPanel", &O::NoRulesPanel, 0),
      Flag("MonoMouse", &O::MonoMouse, 0),
      Flag("NoOnlineMouse", &O::NoOnlineMouse, 0),
      Flag("OppPlayDetail", &O::OppPlayDetail, -1),
      Flag("QuickDisplay", &O::QuickDisplay, 0),
      Flag("PlayerShowDetail", &O::PlayerShowDetail, 0),
      Flag("AutoMouse", &O::AutoMouse, 0),
      Flag("AutoDialog", &O::AutoDialog, 0),
      Flag("AutoSave", &O::AutoSave, -1),
      Always(Flag("AutoRestore", &O::AutoRestore, -1), 99),
      At(Always(Flag("AutoResume", &O::AutoResume, -1), 99), OptionHome::Program),
      Flag("NoRUSure", &O::NoRUSure, 0),
      Int("AutoPlaySpeed", &O::AutoPlaySpeed, 1000),
      Flag("DoubleAutoStep", &O::DoubleAutoStep, 0),
      Flag("ScoresheetYouMe", &O::ScoresheetYouMe, 0),
      Always(Flag("ScoresheetNames", &O::ScoresheetNames, -1), 99),
      Always(Flag("ShrinkScoresheetNames", &O::ShrinkScoresheetNames, -1), 99),
      Flag("DealCrib", &O::DealCrib, 0),
      Flag("NoTips", &O::NoTips, 0),
      Flag("SuppressMakeDialogs", &O::SuppressMakeDialogs, 0),
      Flag("NoPegboard", &O::NoPegboard, 0),
      Flag("NoDragDrop", &O::NoDragDrop, 0),

      Flag("EnableToolbar", &O::EnableToolbar, -1),

      Flag("FullToolbar", &O::FullToolbar, 0),
      Flag("LeftToolbar", &O::LeftToolbar, 0),
      Flag("Game181", &O::Game181, 0),
      Flag("OppShowDetail", &O::OppShowDetail, -1),
      Flag("CardFrame", &O::CardFrame, -1),
      Always(Flag("ButtonNavigator", &O::ButtonNavigator, 0), 999),
      Flag("ElderPegs", &O::ElderPegs, 0),
      Flag("Skunks", &O::Skunks, 0),
      Flag("Skunk4", &O::Skunk4, 0),
      Flag("NoPegAnimation", &O::NoPegAnimation, 0),
      Flag("NoScoreBar", &O::NoScoreBar, 0),
      Flag("RightScoreBar", &O::RightScoreBar, 0),
      Flag("Deal7", &O::Deal7, 0),
      Flag("Game61", &O::Game61, 0),
      Flag("PlayMuggins", &O::PlayMuggins, 0),
      Flag("Play31", &O::Play31, 0),
      Flag("NoAutoCard", &O::NoAutoCard, 0),
      Flag("Game121", &O::Game121, -1),
      Flag("No3D", &O::No3D, 0),
      Flag("RoundPegs", &O::RoundPegs, 0),
      Flag("HandwriteScores", &O::HandwriteScores, 0),
      Flag("Deal5", &O::Deal5, 0),
      Flag("Deal6", &O::Deal6, -1),
      Flag("DealIndicator", &O::DealIndicator, -1),
      Flag("RestrictHeels", &O::RestrictHeels, 0),
      Flag("PlayFlush", &O::PlayFlush, 0),
      Flag("ShowFirst", &O::ShowFirst, 0),
      Flag("Game31", &O::Game31, 0),
      Flag("TwentyFive", &O::TwentyFive, 0),
      Flag("TwoForSeq", &O::TwoForSeq, 0),
      Flag("Deal3", &O::Deal3, 0),
      Flag("NoStartReminder", &O::NoStartReminder, 0),

      Flag("NoScoreDetail", &O::NoScoreDetail, 0),
      Flag("QuickDeal", &O::QuickDeal, 0),
      Flag("QuietDeal", &O::QuietDeal, 0),
      Flag("LoserStarts", &O::LoserStarts, 0),
      Always(Fix(Int("TournamentSequenceCode", &O::TournamentSequenceCode, -1), Repair::ZeroIsOff), 999),

      Flag("HideDeadCards", &O::HideDeadCards, 0),
      Flag("NoBell", &O::NoBell, 0),
      Flag("NoGoes", &O::NoGoes, 0),
      Flag("NoStatus", &O::NoStatus, 0),
      Always(Int("ShowTipOfTheDay", &O::ShowTipOfTheDay, -999), -999),

      Always(Fix(ByRule(Flag("TableEffect", &O::TableEffect, 0), DefaultRule::ColourDepth), Repair::ColourDepth), 99),
      Always(Fix(ByRule(Flag("MatEffect", &O::MatEffect, 0), DefaultRule::ColourDepth), Repair::ColourDepth), 99),
      Always(Fix(ByRule(Flag("PegBoardEffect", &O::PegBoardEffect, 0), DefaultRule::ColourDepth), Repair::ColourDepth),
             99),
      Picture("TableEffectFile", &O::TableEffectFile, "/Effects/Mahogany.png"),
      Picture("MatEffectFile", &O::MatEffectFile, "/Effects/GreenCloth.png"),
      Picture("PegBoardEffectFile", &O::PegBoardEffectFile, "/Effects/LightPine.png"),

      Skip(Fix(ByRule(Text("MasterFontName", &O::MasterFontName, ""), DefaultRule::InMemory), Repair::UsableFont),
           SkipRule::EmptyText),

      Flag("TitleBarScores", &O::TitleBarScores, 0),
      Flag("StatusScores", &O::StatusScores, 0),
      Flag("NoErrorDialogs", &O::NoErrorDialogs, 0),
      Flag("NewGameDealCut", &O::NewGameDealCut, 0),
      Flag("AutoStart", &O::AutoStart, 0),
      Flag("AutoPegPlay", &O::AutoPegPlay, 0),
      Flag("NoTurnSave", &O::NoTurnSave, 0),
      Flag("SortHighLow", &O::SortHighLow, 0),
      Always(Flag("TrueCorners", &O::TrueCorners, -1), 99),
      Flag("AutoCardBack", &O::AutoCardBack, -1),
      Flag("DialogResize", &O::DialogResize, 0),
      Flag("DoubleSpread", &O::DoubleSpread, 0),
      Flag("ConfirmPlay", &O::ConfirmPlay, 0),
      Flag("OpportunityTrap", &O::OpportunityTrap, 0),
      Flag("ScoreConfirmation", &O::ScoreConfirmation, 0),
      Flag("AutoPegShow", &O::AutoPegShow, 0),
      Flag("NoCardDrag", &O::NoCardDrag, 0),
      Flag("NoAnimation", &O::NoAnimation, 0),
      Flag("NoFlip", &O::NoFlip, 0),
      Flag("NoSuperSlide", &O::NoSuperSlide, 0),
      Flag("TrueSlide", &O::TrueSlide, 0),
      Flag("ConstantSpeed", &O::ConstantSpeed, 0),
      Int("AnimationRate", &O::AnimationRate, 2),
      Flag("StandardPointers", &O::StandardPointers, 0),

      Flag("SoundEnabled", &O::SoundEnabled, -1),
      Flag("SpeechInterrupt", &O::SpeechInterrupt, 0),
      Always(Flag("SheetScores", &O::SheetScores, -1), 99),
      {"MusicEnabled", OptionType::Music, &O::MusicEnabled, DefaultRule::Number, 12},
      Int("CardPicture", &O::CardPicture, 1),
      Skip({"CustomCardFile", OptionType::Path, &O::CustomCardFile, DefaultRule::Text, 0, ""}, SkipRule::StandardBack),
      Int("OpponentSkill", &O::OpponentSkill, 2),

      Paint("MainTableColor", &O::MainTableColor, &O::DefaultMainTableColor),
      Paint("MatColor", &O::MatColor, &O::DefaultMatColor),
      Paint("PegBoardColor", &O::PegBoardColor, &O::DefaultPegBoardColor),
      Paint("PlayerPegColor", &O::PlayerPegColor, &O::DefaultPlayerPegColor),
      Paint("OpponentPegColor", &O::OpponentPegColor, &O::DefaultOpponentPegColor),
      Paint("ScoresheetBackColor", &O::ScoresheetBackColor, &O::DefaultScoresheetBackColor),
      Paint("ScoresheetTextColor", &O::ScoresheetTextColor, &O::DefaultScoresheetTextColor),
      Paint("ErrorBackColor", &O::ErrorBackColor, &O::DefaultErrorBackColor),
      Paint("ErrorTextColor", &O::ErrorTextColor, &O::DefaultErrorTextColor),
      Paint("ScoreWinColor", &O::ScoreWinColor, &O::DefaultScoreWinColor),
      Paint("ScoreLossColor", &O::ScoreLossColor, &O::DefaultScoreLossColor),
      Paint("DialogBackColor", &O::DialogBackColor, &O::DefaultDialogBackColor),
      Paint("CardHiliteColor", &O::CardHiliteColor, &O::DefaultCardHiliteColor),
      Sound("SoundEntry", &O::SoundEntry, "/Sounds/lkenter.wav"),
      Sound("SoundExit", &O::SoundExit, "/Sounds/lkexit.wav"),
      Sound("SoundGameWin", &O::SoundGameWin, "/Sounds/lkwngame.wav"),
      Sound("SoundGameLose", &O::SoundGameLose, "/Sounds/lklsgame.wav"),
      Sound("SoundRoundWin", &O::SoundRoundWin, "/Sounds/lkwnrnd.wav"),
      Sound("SoundRoundLose", &O::SoundRoundLose, "/Sounds/lklsrnd.wav"),
      Sound("SoundShuffle", &O::SoundShuffle, "/Sounds/shuffle.wav"),
      Sound("SoundCardPlace", &O::SoundCardPlace, "/Sounds/card.wav"),
      Sound("SoundWelcome", &O::SoundWelcome, "/Sounds/welcome.wav"),
      Sound("SoundGoodbye", &O::SoundGoodbye, "/Sounds/goodbye.wav"),

      Always(Flag("SpeechRecBeta", &O::SpeechRecBeta, 0), 99),
      Always(Flag("SRConfAct", &O::SRConfAct, -1), 99),
      Always(Flag("SRConfGame", &O::SRConfGame, -1), 99),
      Always(Flag("SRConfDialog", &O::SRConfDialog, -1), 99),
      Always(Flag("SRCustGram", &O::SRCustGram, 0), 99),
      Always(Flag("SRCustTrain", &O::SRCustTrain, 0), 99),
      Always(Flag("SRSayAgain", &O::SRSayAgain, 0), 99),
      Always(Flag("SRBeep", &O::SRBeep, -1), 99),

      {"Music", OptionType::Path, &O::Music, DefaultRule::MusicSearch},

      // The window and card size: read and stored by their own rules.
      Owned(Int("CustomHeight", &O::CustomHeight, 0), OptionOwner::WindowSize, SkipRule::Carried, 0),
      Owned(Int("CustomWidth", &O::CustomWidth, 0), OptionOwner::WindowSize, SkipRule::Carried, 0),
      Owned(Fix(ByRule(Int("Resolution", &O::Resolution, 480), DefaultRule::ScreenHeight), Repair::ResolutionCode),
            OptionOwner::WindowSize, SkipRule::OwnWriter),
      Owned(Int("LastNonMaxRes", &O::LastNonMaxRes, -999), OptionOwner::WindowSize, SkipRule::Carried, -999),
      Owned(Int("CardSize", &O::CardSize, 2), OptionOwner::WindowSize, SkipRule::OwnWriter),

      // The speech settings, with the skip values of their own writer.
      Owned(Int("SpeechEngine", &O::SpeechEngine, -1), OptionOwner::Speech, SkipRule::Number, -9999),
      Owned(Int("SpeechModeType", &O::SpeechModeType, 2), OptionOwner::Speech, SkipRule::Number, -9999),
      Owned(Int("SpeechHostNum", &O::SpeechHostNum, -999), OptionOwner::Speech, SkipRule::Number, -9999),
      Owned(Int("SpeechOppNum", &O::SpeechOppNum, -999), OptionOwner::Speech, SkipRule::Number, -9999),
      Owned(Text("SpeechHostName", &O::SpeechHostName, ""), OptionOwner::Speech, SkipRule::EmptyText),
      Owned(Text("SpeechOppName", &O::SpeechOppName, ""), OptionOwner::Speech, SkipRule::EmptyText),
      Owned(ByRule(Int("SpeechHostSpeed", &O::SpeechHostSpeed, 0), DefaultRule::SpeechSpeed), OptionOwner::Speech,
            SkipRule::Number, -9999),
      Owned(ByRule(Int("SpeechHostPitch", &O::SpeechHostPitch, 0), DefaultRule::SpeechPitch), OptionOwner::Speech,
            SkipRule::Number, -9999),
      Owned(ByRule(Long("SpeechHostVol", &O::SpeechHostVol, 0), DefaultRule::SpeechVolume), OptionOwner::Speech,
            SkipRule::Number, -9999),
      Owned(ByRule(Int("SpeechOppSpeed", &O::SpeechOppSpeed, 0), DefaultRule::SpeechSpeed), OptionOwner::Speech,
            SkipRule::Number, -9999),
      Owned(ByRule(Int("SpeechOppPitch", &O::SpeechOppPitch, 0), DefaultRule::SpeechPitch), OptionOwner::Speech,
            SkipRule::Number, -9999),
      Owned(ByRule(Long("SpeechOppVol", &O::SpeechOppVol, 0), DefaultRule::SpeechVolume), OptionOwner::Speech,
            SkipRule::Number, -9999),

      // The online settings, with the skip values of their own writer.
      Owned(Text("PrivateServer", &O::PrivateServer, ""), OptionOwner::Online, SkipRule::OwnWriter),
      Owned(Text("OnlineName", &O::OnlineName, "Name Withheld"), OptionOwner::Online, SkipRule::OwnWriter),
      Owned(ByRule(Text("OnlineDirectHost", &O::OnlineDirectHost, ""), DefaultRule::InMemory), OptionOwner::Online,
            SkipRule::OwnWriter),
      Owned(Long("OnlineIPPort", &O::OnlineIPPort, 54001), OptionOwner::Online, SkipRule::Number, -1),
      Owned(Int("OnlineMinDialog", &O::OnlineMinDialog, 0), OptionOwner::Online, SkipRule::Number, 0),
      Owned(Int("OnlinePrivate", &O::OnlinePrivate, 0), OptionOwner::Online, SkipRule::Number, 0),
      Owned(Int("OnlineAutoPilotEnable", &O::OnlineAutoPilotEnable, 0), OptionOwner::Online, SkipRule::Number, 0),
      Owned(Long("OnlinePrefs", &O::OnlinePrefs, 130), OptionOwner::Online, SkipRule::Number, -1),
  };
  return table;
}

// Judges by the ending alone, in any letter case: "Tune.MID" counts, and the contents are not
// looked at.
bool IsMusicFile(const QString& name) {
  const QString lower = name.toLower();
  return lower.endsWith(".mid") || lower.endsWith(".mp3") || lower.endsWith(".wma");
}

}  // namespace

// The span refers to the static table, so it may be kept.
std::span<const OptionEntry> OptionTable() { return Table(); }

// Ignores letter case and searches from the start of the table. The result is null for an unknown
// name, so callers must test it; otherwise it points into the static table and must not be
// deleted.
const OptionEntry* FindOption(const QString& name) {
  for (const OptionEntry& e : Table())
    if (name.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0) return &e;
  return nullptr;
}

// Asks for the player name at each call, so the same entry leads to another section once the
// player changes. For a player named P1 the backup entry is read from "P1-PreSafe" and ordinary
// entries from "P1".
QString OptionSection(const OptionEntry& entry) {
  switch (entry.home) {
    case OptionHome::Program:
      return kAppName;
    case OptionHome::Backup:
      return Host().PlayerName() + "-PreSafe";
    // Leaves the switch for the return below, which also serves as the result for a home outside
    // the enumeration.
    case OptionHome::Player:
      break;
  }
  return Host().PlayerName();
}

// Also the skip value of CustomCardFile, so changing this path changes which stored backs count as
// standard.
QString StandardCustomBack() { return App.InstallFolder + "/CardBack/Tarvin.png"; }
// A marker in the form of a path. RepairCardBack sets it together with CardPicture 1, which does
// not use a custom picture.
QString NoCustomBack() { return App.InstallFolder + "/CardBack/[none]"; }

// On with method 2 gives 12, the table's default for MusicEnabled; off with method 2 gives 2, so
// the method survives while music is off. The method must stay within 0 to 9, or SetOptionValue
// cannot split the code again.
std::int16_t MusicCode(bool on, int playMethod) { return static_cast<std::int16_t>((on ? 10 : 0) + playMethod); }

// Numbers come back as qlonglong whatever the width of the member, the same form that OptionValue
// gives, so the two can be compared directly.
QVariant OptionDefault(const OptionEntry& entry) {
  switch (entry.rule) {
    case DefaultRule::Number:
      return QVariant::fromValue<qlonglong>(qlonglong(entry.number));
    case DefaultRule::Text:
      return QString::fromUtf8(entry.text);
    case DefaultRule::InstallFile:
      return App.InstallFolder + QString::fromUtf8(entry.text);
    case DefaultRule::DefaultColour:
      // Read from the record at this moment, so a default colour changed at run time takes effect
      // at the next call.
      return QVariant::fromValue<qlonglong>(Options.*(entry.defaultColour));
    case DefaultRule::ColourDepth:
      return QVariant::fromValue<qlonglong>(Host().SysColors() > 256 ? -1 : 0);
    case DefaultRule::ScreenHeight:
      return QVariant::fromValue<qlonglong>(Host().DefaultWindowSize());
    case DefaultRule::MusicSearch:
      return Host().FindAMidi();
    case DefaultRule::InMemory:
      // Using the current value as the default means that an absent entry leaves the setting as it
      // was. This serves MasterFontName and OnlineDirectHost.
      return OptionValue(entry);
    case DefaultRule::SpeechSpeed:
      return QVariant::fromValue<qlonglong>(Host().DefaultSpeechSpeed());
    case DefaultRule::SpeechPitch:
      return QVariant::fromValue<qlonglong>(Host().DefaultSpeechPitch());
    case DefaultRule::SpeechVolume:
      return QVariant::fromValue<qlonglong>(Host().DefaultSpeechVolume());
  }
  return {};
}

// Callers must check isValid before comparing: the invalid result means that there is nothing to
// compare with, which differs from an empty text or a 0.
QVariant OptionSkip(const OptionEntry& entry) {
  switch (entry.skip) {
    case SkipRule::Default:
      // Leaving out a value equal to its default loses nothing while the default stays the same:
      // NoBell at 0 is not stored, and an absent NoBell reads as 0 again.
      return OptionDefault(entry);
    case SkipRule::Number:
      return QVariant::fromValue<qlonglong>(qlonglong(entry.skipNumber));
    case SkipRule::EmptyText:
      // A valid QVariant that holds an empty string, unlike the invalid one returned for the last
      // three rules.
      return QString();
    case SkipRule::StandardBack:
      return StandardCustomBack();
    case SkipRule::Carried:
    case SkipRule::OwnWriter:
    case SkipRule::NotSaved:
      return {};
  }
  return {};
}

// The counterpart of SetOptionValue: what this returns can be passed back there to restore the
// same setting.
QVariant OptionValue(const OptionEntry& entry) {
  // Music needs its own path because its entry points only to MusicEnabled, while the stored code
  // also carries MusicPlayMethod.
  if (entry.type == OptionType::Music)
    return QVariant::fromValue<qlonglong>(MusicCode(Options.MusicEnabled != 0, Options.MusicPlayMethod));
  // Calls the lambda with whichever of the three pointer types the entry holds: 16-bit, 32-bit or
  // text. Both integer widths widen to qlonglong.
  return std::visit(
      [](auto member) -> QVariant {
        using T = std::remove_cvref_t<decltype(Options.*member)>;
        // The choice has to be made at compile time, since the numeric branch would not compile
        // for a QString member.
        if constexpr (std::is_same_v<T, QString>)
          return Options.*member;
        else
          return QVariant::fromValue<qlonglong>(Options.*member);
      },
      entry.member);
}

// Assigns without repair or range check. Numbers are narrowed to the member's width, so the caller
// must pass one that fits, at most 32767 for a 16-bit member.
void SetOptionValue(const OptionEntry& entry, const QVariant& value) {
  if (entry.type == OptionType::Music) {
    const int code = value.toInt();
    // Undoes MusicCode: 12 gives on (-1) with method 2, 10 gives on with method 0, and 3 gives off
    // with method 3.
    Options.MusicEnabled = code >= 10 ? -1 : 0;
    Options.MusicPlayMethod = static_cast<std::int16_t>(code % 10);
    return;
  }
  std::visit(
      [&](auto member) {
        using T = std::remove_cvref_t<decltype(Options.*member)>;
        // Compile-time again, because a text cannot be assigned to the integer members.
        if constexpr (std::is_same_v<T, QString>)
          Options.*member = value.toString();
        else
          Options.*member = static_cast<T>(value.toLongLong());
      },
      entry.member);
}

void ReadOption(const OptionEntry& entry) {
  // The location includes the entry's name, so a failure can be traced to the single value being
  // read.
  TrapVoid(Loc("Options:ReadOption", entry.name), [&] { ReadOptionValue(entry); });
}

// Works on a local value and touches Options only at the end, so a failure on the way leaves the
// old setting in place.
void ReadOptionValue(const OptionEntry& entry) {
  const QString section = OptionSection(entry);
  const QString name = QString::fromUtf8(entry.name);
  // Worked out before the read because it serves twice: as the result for an absent value, and as
  // the fallback in the ColourDepth and DefaultPath repairs.
  const QVariant def = OptionDefault(entry);
  QVariant value;
  switch (entry.type) {
    case OptionType::Flag:
    case OptionType::Int16:
    case OptionType::Music: {
      // An effect absent from the store is told apart from a stored choice.
      const double readDefault = entry.repair == Repair::ColourDepth ? 99.0 : def.toDouble();
      // Music is read here as its combined code and split only by SetOptionValue.
      value = QVariant::fromValue<qlonglong>(IniReadInteger(section, name, readDefault));
      break;
    }
    case OptionType::Int32:
    case OptionType::Colour:
      value = QVariant::fromValue<qlonglong>(IniReadLong(section, name, def.toDouble()));
      break;
    case OptionType::Text:
      value = IniReadString(section, name, def.toString());
      break;
    case OptionType::Path:
    case OptionType::Sound:
      value = IniReadFilename(section, name, def.toString());
      // Only the card back gets this second look. The raw text is read with an empty default, so
      // an absent value fails the test below and the result of IniReadFilename stands.
      if (name == "CustomCardFile") {
        // The picture chosen for the card backs where something else
        // stands now (a folder, a pipe, a link to nothing) stays named:
        // the loading of the back tells the player why it is not shown.
        const QString chosen = IniReadString(section, name, QString()).trimmed();
        if (!chosen.isEmpty() && !platform::NotAFileKind(chosen).isEmpty()) value = chosen;
      }
      break;
  }

  // The repairs that need just this one value; those that join several wait for
  // RepairOptionRecord.
  switch (entry.repair) {
    case Repair::None:
      break;
    case Repair::ZeroIsOff:
      // For TournamentSequenceCode, where RepairOptionRecord takes only numbers above 0 as a
      // tournament. A stored 0 therefore becomes -1, the same as the default.
      if (value.toLongLong() == 0) value = QVariant::fromValue<qlonglong>(-1);
      break;
    case Repair::ColourDepth:
      // 99 can only mean absent here, as a stored choice is -1 or 0. A stored 0 thus stays off
      // even on a display whose default would be -1.
      if (value.toLongLong() == 99) value = def;
      break;
    case Repair::DefaultPath:
      if (!FileExists(value.toString())) value = def;
      break;
    case Repair::UsableFont:
      if (!Host().LegalFontName(value.toString())) return;  // the font in use stays
      break;
    case Repair::BackupMark:
      // Turns the stored 1 into the in-memory true value -1. Everything else gives 0, including
      // the default -999 of an absent mark.
      value = QVariant::fromValue<qlonglong>(value.toLongLong() == 1 ? -1 : 0);
      break;
    case Repair::ResolutionCode:
      if (value.toLongLong() == 1) value = QVariant::fromValue<qlonglong>(480);
      if (value.toLongLong() == 2) value = QVariant::fromValue<qlonglong>(600);
      break;
  }
  // The one place where a reading reaches the record, after the repair. The font case above
  // returns before it.
  SetOptionValue(entry, value);
}

// Makes CardPicture and CustomCardFile agree, so both must have been read first. The first part
// fills in an empty file name or forces the plain back; the second checks that the resulting file
// is there. Only the record in memory changes.
void RepairCardBack() {
  TrapVoid(Loc("Options:RepairCardBack"), [] {
    OptionSet& o = Options;
    // A back that cannot be shown falls back to the plain one.
    if (Settings.SafeMode || (o.CustomCardFile.isEmpty() && Host().SysColors() <= 256)) {
      // Safe mode comes here even when a file is named. Without safe mode, a display of 256
      // colours or fewer gets the plain back only if no file is named.
      o.CustomCardFile = NoCustomBack();
      o.CardPicture = 1;
    } else if (o.CustomCardFile.isEmpty()) {
      // Numbers above 6 count the alternative backs in the user files folder: 7 stands for
      // altback1.png and 9 for altback3.png. The standard picture steps in when that file is
      // missing.
      if (o.CardPicture > 6) {
        o.CustomCardFile = App.UserFilesFolder + "/altback" + QString::number(o.CardPicture - 6) + ".png";
        if (!FileExists(o.CustomCardFile)) o.CustomCardFile = StandardCustomBack();
      } else {
        // Backs 1 to 6 do not use the file, but the name is filled in all the same. It equals the
        // skip value of CustomCardFile, so a full save has nothing to write for it.
        o.CustomCardFile = StandardCustomBack();
      }
    }
    // A picture that is gone falls back quietly; anything else in its place
    // (a folder, a device, a broken link) is left to the loading of the
    // back, which says why it cannot be shown.
    const QFileInfo back(o.CustomCardFile);
    // Both extra tests are needed: exists() is true for a folder but false for a link whose target
    // is gone, and isSymLink() catches that link. Pictures 1 to 6 pass untouched, as they do not
    // depend on the file.
    if (o.CardPicture > 6 && !FileExists(o.CustomCardFile) && !back.exists() && !back.isSymLink()) {
      o.CardPicture = 1;
      o.CustomCardFile = NoCustomBack();
    }
  });
}

// Runs on the values already in Options, so it must follow their reading. The corrections come
// first and the working values last, because the latter are derived from the corrected settings.
void RepairOptionRecord() {
  TrapVoid(Loc("Options:RepairOptionRecord"), [] {
    OptionSet& o = Options;
    // Tournament deals fix the dealer themselves.
    if (o.TournamentSequenceCode > 0) o.NewGameDealCut = 0;

    // Runs here as well as being callable alone, and keeps its own trap location.
    RepairCardBack();

    // Switches the features off in memory only. SpeechModeType goes to 0 because values below 1
    // mean no speech.
    if (Settings.SafeMode) {
      o.EnableToolbar = 0;
      o.SpeechRecBeta = 0;
      o.MusicEnabled = 0;
      o.SoundEnabled = 0;
      o.SpeechModeType = 0;
    }
    // Applies outside safe mode too. Only the on switch is cleared; MusicPlayMethod keeps its
    // value.
    if (!App.MidiDevicePresent) o.MusicEnabled = 0;
    if (!App.WaveDevicePresent) o.SoundEnabled = 0;

    // The working values.
    o.QuickDisplayNow = o.QuickDisplay;
    // Working copies, so that a temporary shift of the picture can leave the stored offsets alone.
    o.CustomBackAdjustX = o.CustomBackOffX;
    o.CustomBackAdjustY = o.CustomBackOffY;
    // Reverses the sense: the stored flag says "no detail", the working flag says "detail", so -1
    // becomes 0 and 0 becomes -1.
    o.PlayerScoreDetail = o.NoScoreDetail ? 0 : -1;
    o.OpponentScoreDetail = o.PlayerScoreDetail;
    o.SRConfActNow = o.SRConfAct;
    o.SRConfGameNow = o.SRConfGame;
    o.SRConfDialogNow = o.SRConfDialog;
    // The show phase is included so that a reading made during it still gives face-up cards
    // although the option is off.
    o.OpponentFaceUp = (o.ShowOpponentFaceUp || Host().InShowPhase()) ? -1 : 0;
    // CardSize carries the automatic modes in its range: up to 10 sets neither flag, 11 to 20 sets
    // AutoSizePerWindow, and above 20 sets AutoSizeLargest. The default 2 sets neither, 20 still
    // counts as per window, and 21 is the first largest.
    o.AutoSizeLargest = o.CardSize > 20 ? -1 : 0;
    o.AutoSizePerWindow = (o.CardSize > 10 && o.CardSize <= 20) ? -1 : 0;
    // Cleared first, so that a missing music file does not leave the answer of an earlier reading
    // behind.
    o.MusicFolderMultiple = 0;
    if (FileExists(o.Music)) {
      const QStringList files = QDir(FilePath(o.Music)).entryList(QDir::Files);
      // The count covers the chosen file itself if it has a known ending, so it must exceed 1 to
      // show that there is another piece to play. Subfolders are not searched.
      const auto music = std::count_if(files.begin(), files.end(), IsMusicFile);
      o.MusicFolderMultiple = music > 1 ? -1 : 0;
    }
  });
}

// Reads for the player that Host() names at the time, so after a change of player it has to be
// called again.
void ReadOptionRecord() {
  TrapVoid(Loc("Options:ReadOptionRecord"), [] {
    // Stays true through the repairs as well, so other code can tell a reading in progress from an
    // ordinary change.
    Settings.ReadingOptions = true;
    struct Done {
      // Clearing the flag in a destructor covers an exception as well as the normal end. It is set
      // to false, not to its earlier value, so one reading must not be started inside another.
      ~Done() { Settings.ReadingOptions = false; }
    } done;
    // Goes through the whole table whatever the owner, so the window size, speech and online
    // values are read here too.
    for (const OptionEntry& entry : Table()) ReadOption(entry);
    // Must come after the loop: the repairs combine values from different places in the table,
    // such as CardPicture with CustomCardFile, and use Music and CardSize from further down.
    RepairOptionRecord();
  });
}
