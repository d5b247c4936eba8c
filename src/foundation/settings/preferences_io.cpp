#include "foundation/settings/preferences_io.h"

#include <QDir>
#include <optional>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "foundation/settings/registry.h"
#include "foundation/settings/settings_host.h"
#include "foundation/settings/settings_state.h"
#include "platform/core/registry_store.h"

namespace {

// The full save's order: ButtonNavigator and the carried values first, the
// window and card size right after the custom back, the speech and online
// values last.
// clang-format off
constexpr const char* kOrder[] = {
    "ButtonNavigator", kSaveCarried,
    "MinState", "ExitMode", "CustomBackOffX", "CustomBackOffY", "ShowTipOfTheDay", "AutoStart", "AutoSave",
    "NoRUSure", "No3D", "RoundPegs", "CardPicture", "CustomCardFile", kSaveSizes,
    "MainTableColor", "MatColor", "PegBoardColor", "PlayerPegColor", "OpponentPegColor", "ScoresheetBackColor",
    "ScoresheetTextColor", "ErrorBackColor", "ErrorTextColor", "ScoreWinColor", "ScoreLossColor", "DialogBackColor",
    "CardHiliteColor", "HoldWindowPos", "TableEffect", "MatEffect", "PegBoardEffect", "EnableToolbar", "FullToolbar",
    "LeftToolbar", "CardLang", "CardDeckDesign", "CardBackDesign", "MasterFontName", "TableEffectFile",
    "MatEffectFile", "PegBoardEffectFile", "CardFrame", "NoAnimation", "NoFlip", "NoSuperSlide", "TrueSlide",
    "ConstantSpeed", "AnimationRate", "NoPegAnimation", "NoScoreBar", "RightScoreBar", "StandardPointers",
    "PlayerShowDetail", "NoCardDrag", "TitleBarScores", "StatusScores", "NoStatus", "NoBell", "NoGoes", "SheetScores",
    "LoserStarts", "NoStartReminder", "NoScoreDetail", "QuickDeal", "QuietDeal", "TournamentSequenceCode",
    "HideDeadCards", "TrueCorners", "AutoCardBack", "DialogResize", "DoubleSpread", "NewGameDealCut", "SoundEntry",
    "SoundExit", "SoundGameWin", "SoundGameLose", "SoundRoundWin", "SoundRoundLose", "SoundShuffle", "SoundCardPlace",
    "SoundWelcome", "SoundGoodbye", "SpeechRecBeta", "SRConfAct", "SRConfGame", "SRConfDialog", "SRCustGram",
    "SRCustTrain", "SRSayAgain", "SRBeep", "ScoresheetYouMe", "ScoresheetNames", "ShrinkScoresheetNames",
    "SoundEnabled", "SpeechInterrupt", "NoErrorDialogs", "Music", "MusicEnabled", "RestrictLast", "RestrictHeels",
    "OpponentSkill", "ShowOpponent", "NoRulesPanel", "QuickDisplay", "QuickPeek", "ConfirmPlay", "OpportunityTrap",
    "ScoreConfirmation", "AutoPegShow", "AutoPegPlay", "NoTurnSave", "SortHighLow", "OppPlayDetail", "AutoMouse",
    "AutoDialog", "AutoRestore", "AutoResume", "DoubleAutoStep", "AutoPlaySpeed", "NoDragDrop", "DealIndicator",
    "DealCrib", "Game61", "NoTips", "SuppressMakeDialogs", "Deal7", "NoPegboard", "ElderPegs", "PlayMuggins", "Play31",
    "NoAutoCard", "Game121", "Game181", "Skunks", "Skunk4", "PlayFlush", "ShowFirst", "Game31", "TwentyFive",
    "TwoForSeq", "Deal3", "OppShowDetail", "HandwriteScores", "Deal6", "Deal5", "MonoMouse", "NoOnlineMouse",
    kSaveSpeech, kSaveOnline,
};
// clang-format on

FullSaveObserver& Observer() {
  static FullSaveObserver observer;
  return observer;
}

const OptionEntry& Entry(const char* name) {
  const OptionEntry* e = FindOption(QString::fromUtf8(name));
  if (!e) throw ProgramError(5, QString("No stored value named ") + name);
  return *e;
}

// What a section holds before a full save, in the registry and in the
// settings area of earlier versions, so that a save that fails half-way can
// put it back: the store file is replaced once, at the end of the save, with
// either the new values or the old ones.
class KeptSection {
 public:
  explicit KeptSection(const QString& section)
      : key_(QString(kMakerKey) + "\\" + ResolveSection(kAppName, section)),
        legacy_(QString(kLegacyRoot) + "\\" + kAppName + "\\" + section) {
    auto& store = platform::RegistryStore::instance();
    if (store.keyExists(key_)) keyValues_ = store.values(key_);
    if (store.keyExists(legacy_)) legacyValues_ = store.values(legacy_);
  }
  void Restore() const {
    Put(key_, keyValues_);
    Put(legacy_, legacyValues_);
  }

 private:
  using Values = QList<QPair<QString, QString>>;
  static void Put(const QString& key, const std::optional<Values>& values) {
    auto& store = platform::RegistryStore::instance();
    store.deleteKey(key);
    if (!values) return;
    store.createKey(key);
    for (const auto& [name, value] : *values) store.writeValue(key, name, value);
  }
  QString key_, legacy_;
  std::optional<Values> keyValues_, legacyValues_;
};

bool IsMusicFile(const QString& name) {
  const QString lower = name.toLower();
  return lower.endsWith(".mid") || lower.endsWith(".mp3") || lower.endsWith(".wma");
}

void RunFullSave(const QString& section) {
  auto notify = [](const char* item) {
    if (Observer()) Observer()(QString::fromUtf8(item));
  };
  // Values that other parts of the program store on their own, read before
  // the deletion and written back after it. The window's position is kept
  // too, so that a save does not lose where the window stood.
  const std::int16_t customHeight = IniReadInteger(section, "CustomHeight", 0);
  const std::int16_t customWidth = IniReadInteger(section, "CustomWidth", 0);
  const std::int16_t lastNonMaxRes = IniReadInteger(section, "LastNonMaxRes", -999);
  const std::int32_t lastMainLeft = IniReadLong(section, "LastMainLeft", -999);
  const std::int32_t lastMainTop = IniReadLong(section, "LastMainTop", -999);

  IniDelete(section);
  // A key made while the values still came from the earlier settings goes too.
  const QString path = ResolveSection(kAppName, section);
  if (RegistryExists(path)) RegistryDelete(path);

  for (const char* item : kOrder) {
    notify(item);
    if (item == kSaveCarried) {
      IniWrite(section, "CustomHeight", customHeight, 0);
      IniWrite(section, "CustomWidth", customWidth, 0);
      IniWrite(section, "LastNonMaxRes", lastNonMaxRes, -999);
      IniWrite(section, "LastMainLeft", lastMainLeft, -999);
      IniWrite(section, "LastMainTop", lastMainTop, -999);
    } else if (item == kSaveSizes) {
      Host().SaveWindowAndCardSize();
    } else if (item == kSaveSpeech) {
      Host().WriteSpeechRegistry();
    } else if (item == kSaveOnline) {
      Host().OnlineOptionsSave();
    } else {
      WriteOption(Entry(item));
    }
  }
}

}  // namespace

std::span<const char* const> FullSaveOrder() { return kOrder; }

bool MusicFolderHasSeveral(const QString& folder) {
  const QStringList files = QDir(folder).entryList(QDir::Files);
  return std::count_if(files.begin(), files.end(), IsMusicFile) > 1;
}

void SetFullSaveObserver(FullSaveObserver observer) { Observer() = std::move(observer); }

void WriteOption(const OptionEntry& entry) {
  const QVariant skip = OptionSkip(entry);
  if (!skip.isValid()) return;
  const QString section = OptionSection(entry);
  const QString name = QString::fromUtf8(entry.name);
  const QVariant value = OptionValue(entry);
  switch (entry.type) {
    case OptionType::Text:
    case OptionType::Path:
      IniWriteString(section, name, value.toString(), skip.toString());
      break;
    case OptionType::Sound:
      IniWriteSoundFile(section, name, value.toString(), skip.toString());
      break;
    default:
      IniWrite(section, name, value, skip);
      break;
  }
}

namespace {

// For the length of a save, the values the player chose stand in place of
// the ones the program forced on. Nothing pumps events during a save, so no
// drawing sees the swap.
class PlayersOwnValues {
 public:
  PlayersOwnValues() : held_(HeldDrawing()) {
    if (held_) Swap();
  }
  ~PlayersOwnValues() {
    if (held_) Swap();
  }
  PlayersOwnValues(const PlayersOwnValues&) = delete;
  PlayersOwnValues& operator=(const PlayersOwnValues&) = delete;

 private:
  void Swap() {
    std::swap(Options.QuickDisplay, held_->quickDisplay);
    std::swap(Options.NoAnimation, held_->noAnimation);
    std::swap(Options.QuickDeal, held_->quickDeal);
  }
  // A hold that keeps the player's own values (each one held does).
  static ForcedDrawing* HeldDrawing() {
    for (ForcedDrawing* hold : {&Settings.AutoPlayDrawing, &Settings.SessionEndDrawing})
      if (hold->held) return hold;
    return nullptr;
  }
  ForcedDrawing* held_;
};

// Forces the drawing preferences on. The player's own values are kept the
// first time: those another hold keeps while it is held, else the ones in
// force.
void HoldDrawing(ForcedDrawing& hold) {
  if (!hold.held) {
    const ForcedDrawing& other =
        &hold == &Settings.AutoPlayDrawing ? Settings.SessionEndDrawing : Settings.AutoPlayDrawing;
    hold = other.held ? other : ForcedDrawing{true, Options.QuickDisplay, Options.NoAnimation, Options.QuickDeal};
    hold.held = true;
  }
  Options.QuickDisplay = Options.NoAnimation = Options.QuickDeal = -1;
}

// Lets the hold go; the player's own values come back unless another hold
// still forces them.
void ReleaseDrawing(ForcedDrawing& hold) {
  if (!hold.held) return;
  hold.held = false;
  if (Settings.AutoPlayDrawing.held || Settings.SessionEndDrawing.held) return;
  Options.QuickDisplay = hold.quickDisplay;
  Options.NoAnimation = hold.noAnimation;
  Options.QuickDeal = hold.quickDeal;
}

}  // namespace

void HoldAutoPlayOverrides() {
  if (Settings.AutoPlayDrawing.held) return;
  HoldDrawing(Settings.AutoPlayDrawing);
}

void ReleaseAutoPlayOverrides() { ReleaseDrawing(Settings.AutoPlayDrawing); }

void HoldSessionEndOverrides() { HoldDrawing(Settings.SessionEndDrawing); }

void ReleaseSessionEndOverrides() { ReleaseDrawing(Settings.SessionEndDrawing); }

void SaveOptions() {
  TrapVoid(Loc("Options:SaveOptions"), [] {
    const QString section = Host().PlayerName();
    if (section.isEmpty() || section.toLower() == QString(kFinishingName).toLower()) return;
    // One replacement of the store file for the whole save.
    platform::RegistryStore::Batch batch;
    const KeptSection before(section);
    const PlayersOwnValues own;
    try {
      RunFullSave(section);
    } catch (const std::exception&) {
      before.Restore();
      throw;
    }
    // The key exists now: the next read tests it afresh.
    Settings.LastRegSect.clear();
  });
}

void CheckAutoSaveConfig() {
  TrapVoid(Loc("Options:CheckAutoSaveConfig"), [] {
    if (!Settings.HoldAutoSave && Options.AutoSave) SaveOptions();
  });
}

void ReadOptions() { Host().ReadOptions(); }
