// selfplay: games of the computer against the computer through the game's own
// AutoPlay, headless, with a transcript of every deal, throw, card, go and
// count, one JSON object per line.
//
//   selfplay [--games N] [--skill S] [--auto-skill S] [--first-game G]
//            [--rules MASK] [--out FILE] [--speech]
//
// The player's side plays at --auto-skill, the computer at --skill (0..5).
// AutoPlay's deals follow the game number, so a run is repeatable: the same
// options give the same transcript. Exit code 0 when every game was played.
// With --speech the remarks are spoken by the best speech engine into a sound
// device that nobody hears; the deals and the play are the same as without.

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <optional>
#include <vector>

#include "foundation/app/app_state.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/rule_mask.h"
#include "platform/core/process_end.h"
#include "platform/core/registry_store.h"
#include "platform/core/safe_write.h"
#include "platform/desktop/system_box.h"
#include "platform/desktop/wave_out.h"
#include "records/records_state.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/engine/round_end.h"
#include "rules/scoring/autoplay.h"
#include "rules/scoring/commentary_track.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/layer_services.h"
#include "shell/record_windows/switch_form.h"
#include "table/audio/audio_state.h"

namespace {

QString SideName(int side) { return side == kPlayerSide ? "player" : "opponent"; }

QJsonArray Codes(const CardCode* cards, int from, int to) {
  QJsonArray list;
  for (int k = from; k <= to; ++k)
    if (cards[k] != kEmptySlot && cards[k] > 0) list.append(PlainCard(cards[k]));
  return list;
}

// Turns the commentary entries the game records into the transcript.
class Transcript {
 public:
  explicit Transcript(int games) : games_(games) {}

  void Note(int side, int code, int value) {
    if (done()) return;
    if (code >= 200) {
      Points(side, code - 200, value);
      return;
    }
    Flush();
    switch (code) {
      case 101:
        count_ = 0;
        cribShown_[0] = cribShown_[1] = 0;
        Emit({{"event", "deal"},
              {"game", Game.GameNumber},
              {"round", Game.RoundNumber},
              {"dealer", SideName(side)},
              {"player", Codes(Game.PlayerHand, 1, Game.PlayerHandCount)},
              {"opponent", Codes(Game.OpponentHand, 1, Game.OpponentHandCount)}});
        break;
      case 102: {
        const bool player = side == kPlayerSide;
        const CardCode* crib = player ? Game.PlayerCribCards : Game.OpponentCribCards;
        const int count = player ? Game.PlayerCribCount : Game.OpponentCribCount;
        int& shown = cribShown_[player ? 0 : 1];
        if (count > shown)
          Emit({{"event", "discard"}, {"side", SideName(side)}, {"cards", Codes(crib, shown + 1, count)}});
        shown = count;
        break;
      }
      case 100:
        Emit({{"event", "starter"}, {"card", PlainCard(Game.Stock[Game.StockIndex])}});
        break;
      case 103:
        if (value >= 1) {
          count_ += PointsOf(value);
          play_ = QJsonObject{{"event", "play"},
                              {"side", SideName(side)},
                              {"card", PlainCard(value)},
                              {"count", count_},
                              {"points", 0}};
          playSide_ = side;
        }
        break;
      case 104:
        count_ = 0;
        break;
      case 110:
      case 111: {
        QJsonArray cards;
        if (code == 111) {
          cards = Codes(Game.OpponentCribCards, 1, Game.OpponentCribCount);
          for (const auto& c : Codes(Game.PlayerCribCards, 1, Game.PlayerCribCount)) cards.append(c);
        } else if (side == kPlayerSide) {
          cards = Codes(Game.PlayerHand, 1, Game.PlayerHandCount);
        } else {
          cards = Codes(Game.OpponentHand, 1, Game.OpponentHandCount);
        }
        show_ = QJsonObject{{"event", "show"},
                            {"side", SideName(side)},
                            {"what", code == 111 ? "crib" : "hand"},
                            {"cards", cards},
                            {"starter", PlainCard(Game.Stock[Game.StockIndex])},
                            {"points", 0}};
        showSide_ = side;
        break;
      }
      case 122:
      case 123:
        Emit({{"event", "game_end"},
              {"game", Game.GameNumber},
              {"player", Game.PlayerScore},
              {"opponent", Game.OpponentScore}});
        if (++ended_ >= games_) EnactAutoPlay(false);
        break;
      default:
        break;
    }
  }

  bool done() const { return ended_ >= games_; }
  int ended() const { return ended_; }
  const QByteArray& text() const { return out_; }

 private:
  void Points(int side, int kind, int value) {
    if (kind == 2) {
      Emit({{"event", "heels"}, {"side", SideName(side)}, {"points", value}});
    } else if (show_ && side == showSide_) {
      (*show_)["points"] = (*show_)["points"].toInt() + value;
    } else if (kind == 9 || kind == 11) {
      after_.push_back({{"event", kind == 9 ? "go" : "last"}, {"side", SideName(side)}, {"points", value}});
    } else if (play_ && side == playSide_) {
      (*play_)["points"] = (*play_)["points"].toInt() + value;
    } else {
      // Points the other side claimed (muggins).
      after_.push_back({{"event", "muggins"}, {"side", SideName(side)}, {"kind", kind}, {"points", value}});
    }
  }

  void Flush() {
    if (play_) Emit(*play_);
    if (show_) Emit(*show_);
    play_.reset();
    show_.reset();
    for (const QJsonObject& o : after_) Emit(o);
    after_.clear();
  }

  void Emit(const QJsonObject& o) { out_ += QJsonDocument(o).toJson(QJsonDocument::Compact) + "\n"; }

  int games_;
  int ended_ = 0;
  int count_ = 0;
  int cribShown_[2] = {0, 0};
  std::optional<QJsonObject> play_, show_;
  int playSide_ = 0, showSide_ = 0;
  std::vector<QJsonObject> after_;
  QByteArray out_;
};

int Fail(const QString& text) {
  std::fprintf(stderr, "selfplay: %s\n", qPrintable(text));
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  if (!home.isValid()) return Fail("no temporary folder");
  // Nothing of the run may touch the user's own files and settings.
  qputenv("HOME", home.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
  qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit());
  QApplication app(argc, argv);
  QApplication::setApplicationName("selfplay");
  InstallLayerServices();

  QCommandLineParser parser;
  parser.setApplicationDescription("Plays AutoPlay games headless and writes their transcript.");
  parser.addHelpOption();
  const QCommandLineOption gamesOpt("games", "Number of games (1..1000).", "N", "20");
  const QCommandLineOption skillOpt("skill", "The computer's skill, 0..5.", "S", "5");
  const QCommandLineOption autoSkillOpt("auto-skill", "The player's side's skill, 0..5.", "S", "5");
  const QCommandLineOption firstOpt("first-game", "The game number to start from.", "G", "1");
  const QCommandLineOption rulesOpt("rules", "The rule mask.", "MASK", "130");
  const QCommandLineOption outOpt("out", "The transcript file (default: standard output).", "FILE");
  const QCommandLineOption speechOpt("speech", "Speak the remarks (into a silent sound device).");
  parser.addOptions({gamesOpt, skillOpt, autoSkillOpt, firstOpt, rulesOpt, outOpt, speechOpt});
  parser.process(app);

  bool ok = true;
  auto number = [&](const QCommandLineOption& o, int low, int high) {
    bool good = false;
    const int v = parser.value(o).toInt(&good);
    if (!good || v < low || v > high) ok = false;
    return v;
  };
  const int games = number(gamesOpt, 1, 1000);
  const int skill = number(skillOpt, 0, 5);
  const int autoSkill = number(autoSkillOpt, 0, 5);
  const int firstGame = number(firstOpt, 1, 30000);
  const int mask = number(rulesOpt, 0, 0x7fffffff);
  if (!ok) return Fail("an option is out of range (see --help)");

  const QString root = home.path();
  platform::RegistryStore::instance().setFile(root + "/config/registry.txt");
  App.InstallFolder = QCoreApplication::applicationDirPath() + "/../share/duravozo";
  App.ProgramFolder = QCoreApplication::applicationDirPath();
  App.AppDataFolder = root + "/appdata";
  App.UserFilesFolder = root + "/userfiles";
  QDir().mkpath(App.AppDataFolder);
  QDir().mkpath(App.UserFilesFolder);

  if (!OnlinePrefsDecode(mask)) return Fail("the rule mask is not whole");
  Options.OpponentSkill = static_cast<std::int16_t>(skill);

  // Every box takes its default; the end-of-round box its OK.
  SetMessageResponder([](const QString&, const QString&) { return 0; });
  platform::SetSystemBoxResponder([](const QString&, const QString&) { return 0; });
  SetEndRoundResponder([](const QString&, const QString&) { return kEndRoundOk; });
  int ended = -1;
  platform::SetProcessEnder([&](int code) {
    ended = code;
    throw std::runtime_error("the game ended the program");
  });
  // No sound card is ever touched: the sounds go into a sink that only counts them.
  const bool speech = parser.isSet(speechOpt);
  auto sink = std::make_unique<platform::RecordingWaveSink>(0.0, speech ? 1 : 0);
  const platform::RecordingWaveSink* heard = sink.get();
  platform::InstallWaveSink(std::move(sink));
  if (speech) {
    App.WaveDevicePresent = true;
    CheckEngines();
    ReadSpeechRegistry();
    Options.SoundEnabled = -1;
    // The effects that go with the remarks are the player's own (at first
    // the install's), as in the game: a sound that names no file is none.
    for (const OptionEntry& entry : OptionTable())
      if (entry.type == OptionType::Sound) ReadOption(entry);
  }
  // "Quickly", and "Quietly" unless the remarks are to be spoken: no animation or waits.
  SetAutoPlayerChooser([&] { return AutoPlayerChoice{autoSkill, true, !speech}; });

  Transcript transcript(games);
  SetScenarioTrackObserver([&](int side, int code, int value) { transcript.Note(side, code, value); });

  // A run that stops making progress is cut off rather than left hanging.
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, [] { EnactAutoPlay(false); });
  limit.start(std::max(60'000, games * 10'000));

  NoteAutoPlayFirstGame(firstGame);
  ChooseAutoPlayMode(true, false);
  try {
    EnactAutoPlay(true);
  } catch (const std::exception& e) {
    return Fail(QString("stopped: ") + e.what() + (ended >= 0 ? QString(" (%1)").arg(ended) : QString()));
  }
  SetScenarioTrackObserver({});
  if (speech) std::fprintf(stderr, "selfplay: %d sounds played\n", int(heard->Log().size()));

  if (parser.isSet(outOpt)) {
    if (const platform::WriteResult written = platform::WriteFileWhole(parser.value(outOpt), transcript.text());
        !written)
      return Fail("cannot write " + parser.value(outOpt) + " (" + written.reason() + ")");
  } else {
    std::fwrite(transcript.text().constData(), 1, static_cast<size_t>(transcript.text().size()), stdout);
  }
  if (!transcript.done()) return Fail(QString("only %1 of %2 games were played").arg(transcript.ended()).arg(games));
  return 0;
}
