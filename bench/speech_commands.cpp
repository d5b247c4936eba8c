// Spoken commands heard the way the game hears its microphone: a corpus made
// with eSpeak NG (commands of the throw, the play and the show with cards of
// seeded deals, game commands, a box's answers, talk that is no command and
// room noise), said by several voices at several speeds, once on a digitally
// silent microphone and once with its faint noise floor. Each recording goes
// through the game's own recognition path: the recognizer fed in the pieces
// the audio system delivers, with the grammar the game listens with in that
// situation (the words that mean something then), the game's phrase table
// turning what was heard into its words, and the game's listener taking
// them one by one with its own check of the words so far. Prints, per voice
// and in all, the commands carried out right, carried out wrongly (another
// card or command than the one said) and the phrases that are no command
// but were taken as words, and how many of a box's answers were heard right.
//
//   speech_commands [--corpus DIR] [--deals N] [--before] [--sweep]
//                   [--set "SETTINGS"] [--front "SETTINGS"] [--floor N] [--limit X]
//
// --corpus keeps the recordings in DIR (made once, reused by later runs);
// --deals says how many deals each voice's commands are drawn from (1:
// 48 commands and 22 other phrases; more for a check on recordings the
// settings were not chosen on); --before listens as the game did before its
// grammar followed the cards held and before anything heard was refused;
// --sweep prints the results for a range of refusal limits from one
// decoding, each recording's fit and words, and the word strings that came
// nearest to what was heard. For tuning, the recognizer's
// own choices can be replaced: --set the decoder's settings ("-lw 3 -beam
// 1e-80"), --front the front end's (given to both hearings), --floor the
// hiss laid under what is heard, --limit the refusal limit.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/speech_recognizer.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "shell/app/entry.h"
#include "shell/window/main_form.h"
#include "shell/window/spoken_commands.h"
#include "table/audio/audio_state.h"
#include "table/audio/speech_grammar.h"
#include "table/audio/speech_listen.h"
#include "table/audio/spoken_words.h"

namespace {

constexpr int kRate = 16000;

struct Voice {
  const char* name;
  int speed;
};
const Voice kVoices[] = {{"en-us", 150},          {"en-gb", 165},          {"en-gb-scotland", 140}, {"en-gb-x-rp", 175},
                         {"en-gb-x-gbclan", 185}, {"en-gb-x-gbcwmd", 155}, {"en-029", 160},         {"en-us-nyc", 170}};

// Talk at the table that is no command.
const char* const kTalk[] = {"the weather is lovely today",  "what time is it",
                             "could you put the kettle on",  "I think it will rain later",
                             "where did I leave my glasses", "that was a lucky hand for you",
                             "turn the music down a little", "my sister called this morning",
                             "let me think about this",      "how was your day at work",
                             "the cat wants to come in",     "we need more milk from the shop"};

// Room noise: sox's synthesised sounds (repeatable), as sox's effects give them.
const QStringList kNoises[] = {{"synth", "1.2", "brownnoise", "vol", "0.25"},
                               {"synth", "0.15", "whitenoise", "fade", "0", "0.15", "0.14", "vol", "0.5"},
                               {"synth", "1.0", "pinknoise", "band", "800", "400", "vol", "0.3"},
                               {"synth", "1.5", "square", "120", "vol", "0.1"},
                               {"synth", "0.6", "pinknoise", "tremolo", "6", "90", "vol", "0.3"},
                               {"synth", "0.4", "brownnoise", "fade", "0.05", "0.4", "0.2", "vol", "0.6"}};

enum class Kind { Command, Answer, Talk, Noise };

// The situation a recording is said in.
enum class Situation { Throw, Play, Show, Box };

struct Item {
  Kind kind = Kind::Command;
  int voice = 0;
  QString text;          // what is said
  QStringList expected;  // the game's words of a command
  Situation situation = Situation::Throw;
  std::vector<CardCode> hand;  // the cards held
  CardCode starter = 0;
  CardCode counted = 0;  // a card the opponent has laid in the count (0: the count is empty)
  QString grammar;       // the grammar's name in the recognizer
  QByteArray samples;    // 16 kHz mono 16-bit
};

const char* const kRankSaid[] = {"",      "ace",   "two",  "three", "four", "five",  "six",
                                 "seven", "eight", "nine", "ten",   "jack", "queen", "king"};
const char* const kRankWord[] = {"", "Ace", "2", "3", "4", "5", "6", "7", "8", "9", "10", "Jack", "Queen", "King"};
const char* const kSuitWord[] = {"", "Clubs", "Diamonds", "Spades", "Hearts"};

QString Said(CardCode c) { return QString(kRankSaid[Valueof(c)]) + " of " + QString(kSuitWord[Suitof(c)]).toLower(); }
QStringList Words(CardCode c) { return {kRankWord[Valueof(c)], kSuitWord[Suitof(c)]}; }

bool Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QByteArray ReadRaw(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The recording of a text said by a voice, made once into the corpus folder.
QByteArray Speech(const QDir& dir, const Voice& v, const QString& text) {
  const QString base = QString("%1-%2-%3").arg(v.name).arg(v.speed).arg(QString(text).replace(' ', '_'));
  const QString raw = dir.filePath(base + ".raw");
  if (!QFile::exists(raw)) {
    const QString wav = dir.filePath(base + ".wav");
    if (!Run("espeak-ng", {"-v", v.name, "-s", QString::number(v.speed), "-w", wav, text}) ||
        !Run("sox", {wav, "-t", "raw", "-r", "16000", "-c", "1", "-b", "16", "-e", "signed-integer", raw}))
      return {};
    QFile::remove(wav);
  }
  return ReadRaw(raw);
}

QByteArray Noise(const QDir& dir, int which) {
  const QString raw = dir.filePath(QString("noise-%1.raw").arg(which));
  if (!QFile::exists(raw)) {
    QStringList args{"-R", "-n", "-t", "raw", "-r", "16000", "-c", "1", "-b", "16", "-e", "signed-integer", raw};
    args += kNoises[which];
    if (!Run("sox", args)) return {};
  }
  return ReadRaw(raw);
}

// The microphone's faint noise floor, as the spoken-round tests give it.
QByteArray Floor(const QDir& dir) {
  const QString raw = dir.filePath("floor.raw");
  if (!QFile::exists(raw) && !Run("sox", {"-R", "-n", "-t", "raw", "-r", "16000", "-c", "1", "-b", "16", "-e",
                                          "signed-integer", raw, "synth", "60", "pinknoise", "vol", "0.015"}))
    return {};
  return ReadRaw(raw);
}

// The recording as the microphone gives it: quiet before and after, and the
// floor's noise under all of it when there is one.
QByteArray AsHeard(const QByteArray& said, const QByteArray& floor, int& floorAt) {
  const int lead = kRate * 2 * 6 / 10, tail = kRate * 2 * 14 / 10;
  QByteArray out(lead, '\0');
  out += said;
  out += QByteArray(tail, '\0');
  if (floor.isEmpty()) return out;
  auto* s = reinterpret_cast<qint16*>(out.data());
  const auto* f = reinterpret_cast<const qint16*>(floor.constData());
  const int n = int(out.size() / 2), m = int(floor.size() / 2);
  for (int i = 0; i < n; ++i) {
    const int v = s[i] + f[(floorAt + i) % m];
    s[i] = qint16(std::clamp(v, -32768, 32767));
  }
  floorAt = (floorAt + n) % m;
  return out;
}

// The game's situation for an item: the phase, the cards held and the starter.
void SetSituation(const Item& item) {
  // A box asking "Yes" or "No" listens for its captions.
  Audio.ButtonWordsActive = item.situation == Situation::Box;
  Audio.DialogSpeechWords = {"Yes", "No", "", ""};
  Game.RoundPhase = item.situation == Situation::Throw  ? kPhaseThrow
                    : item.situation == Situation::Play ? kPhasePlay
                                                        : kPhaseShow;
  Game.PlayStatus = item.situation == Situation::Throw ? kStatusPlayerThrows : kStatusPlayerActs;
  Game.PlayerHandCount = std::int16_t(item.hand.size());
  for (std::size_t i = 0; i < item.hand.size(); ++i) Game.PlayerHand[i + 1] = item.hand[i];
  Game.ShowingCrib = kNobody;
  Game.StockIndex = 1;
  Game.Stock[1] = item.starter;
  Game.CutForDealState = 0;
  Game.CountStart = 1;
  Game.PlayedCount = item.counted ? 1 : 0;
  Game.PlayedPile[1] = item.counted;
  Game.MustWait = Game.CardActionBusy = Game.PointerEventBusy = false;
}

// The words the game listened for before, whatever the cards held.
QStringList WordsBefore(Situation s) {
  const QStringList cards{"Ace", "2",    "3",     "4",    "5",     "6",        "7",      "8",      "9",
                          "10",  "Jack", "Queen", "King", "Clubs", "Diamonds", "Spades", "Hearts", "Stock"};
  QStringList words{"OK", "Forget", "No", "Hint", "Assist", "Exit", "Preferences"};
  if (s == Situation::Throw) words << "Discard" << cards;
  if (s == Situation::Play)
    words << "Play"
          << "Declare"
          << "Go"
          << "Pass"
          << "Undo" << cards << "15"
          << "31"
          << "Pair"
          << "Sequence"
          << "Muggins";
  if (s == Situation::Show)
    words << "Select"
          << "Declare"
          << "Done"
          << "Undo" << cards << "15"
          << "Pair"
          << "Sequence"
          << "Flush";
  return words;
}

// The command the game carries out of the words heard, as its listener takes
// them one after the other: each word goes through the game's own check of
// the words so far, and an "OK" that finds a complete command carries it out
// (its words are returned; what follows is a new command). Nothing is done
// to the table: the command is only named.
QStringList CarriedOut(const Item& item, const QStringList& words) {
  SetSituation(item);
  ResetListenerState();
  QStringList carried;
  for (const QString& w : words) {
    ListenerState& s = Listener;
    if (w == "OK" && (s.ListenState == kListenComplete || s.ListenState == kListenOpen) && s.SpokenWordCount > 0) {
      ConstructCommands();
      if (ValidSoFar()) {
        for (int i = 1; i <= s.SpokenWordCount; ++i) carried << s.SpokenWords[std::size_t(i)];
        carried << "OK";
        s.SpokenWordCount = 0;
        s.ListenState = s.PrevListenState = kListenIncomplete;
        continue;
      }
    }
    s.RecognisedWord = w;
    ProcessWord();
  }
  ResetListenerState();
  return carried;
}

struct Tally {
  int commands = 0, right = 0, wrong = 0, others = 0, accepted = 0;
  int answers = 0, answersRight = 0;
};

struct Outcome {
  QStringList words;    // the game's words of what was heard (empty: nothing, or refused)
  QStringList carried;  // the command the game carries out of them
  bool refused = false;
  double fit = 0;  // the worst fit of the utterances heard
  QString others;  // the runners-up of the utterances heard, with how far behind they fit
};

std::vector<Outcome> Decode(std::vector<Item>& items, const SpeechGrammar& g, const QMap<QString, QString>& grammars,
                            const QByteArray& floor, bool before) {
  platform::SpeechRecognizer recognizer;
  QString error;
  if (!LoadGrammarInto(recognizer, g, error)) {
    std::fprintf(stderr, "the grammar cannot be loaded: %s\n", qPrintable(error));
    std::exit(1);
  }
  // Before, cards heard were never doubted.
  if (before) recognizer.SetDoubt({});
  for (auto it = grammars.cbegin(); it != grammars.cend(); ++it) recognizer.AddGrammar(it.key(), it.value());
  std::vector<Outcome> out;
  int floorAt = 0;
  for (const Item& item : items) {
    recognizer.UseGrammar(item.grammar);
    Outcome o;
    bool first = true;
    for (const platform::HeardUtterance& u : recognizer.HearSamples(AsHeard(item.samples, floor, floorAt))) {
      o.fit = first ? u.Fit : std::min(o.fit, u.Fit);
      first = false;
      for (const auto& w : u.Others) {
        QStringList alt;
        for (const HeardWord& h : WordsHeard(g, w.Words)) alt << h.Value;
        o.others += QString(" {%1 %2}").arg(alt.join(' ')).arg(w.Behind, 0, 'f', 2);
      }
      if (u.Refused) {
        o.refused = true;
        continue;
      }
      for (const HeardWord& w : WordsHeard(g, u.Words)) o.words << w.Value;
    }
    out.push_back(o);
  }
  return out;
}

// The results for one refusal limit (0: nothing refused).
void Judge(const std::vector<Item>& items, const std::vector<Outcome>& outcomes, double margin,
           std::vector<Tally>& perVoice, Tally& all) {
  perVoice.assign(std::size(kVoices), Tally{});
  all = Tally{};
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    const Outcome& o = outcomes[i];
    const bool refused = o.refused || (margin > 0 && o.fit < -margin);
    const QStringList words = refused ? QStringList() : o.words;
    const QStringList carried = refused ? QStringList() : o.carried;
    for (Tally* t : {&perVoice[std::size_t(item.voice)], &all}) {
      if (item.kind == Kind::Answer) {
        ++t->answers;
        if (words == item.expected) ++t->answersRight;
      } else if (item.kind == Kind::Command) {
        ++t->commands;
        if (carried == item.expected)
          ++t->right;
        else if (!carried.isEmpty())
          ++t->wrong;
      } else {
        ++t->others;
        if (!words.isEmpty()) ++t->accepted;
      }
    }
  }
}

double Percent(int part, int whole) { return whole ? 100.0 * part / whole : 0; }

void Print(const char* title, const std::vector<Tally>& perVoice, const Tally& all) {
  std::printf("\n%s\n", title);
  std::printf("  %-18s %9s %9s %9s %14s\n", "voice", "commands", "right", "wrongly", "not commands");
  auto line = [](const char* name, const Tally& t) {
    std::printf("  %-18s %9d %8.1f%% %9d %6d/%-3d %5.1f%%\n", name, t.commands, Percent(t.right, t.commands), t.wrong,
                t.accepted, t.others, Percent(t.accepted, t.others));
  };
  for (std::size_t v = 0; v < perVoice.size(); ++v) line(kVoices[v].name, perVoice[v]);
  line("all", all);
  std::printf("  a box's answers (\"yes\", \"no\", \"okay\") heard right: %d of %d\n", all.answersRight, all.answers);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QString corpus;
  int deals = 1;
  bool before = false, sweep = false;
  QStringList settings{"?"}, front{"?"};
  double limit = -1;
  int hiss = -1;
  for (int i = 1; i < argc; ++i) {
    const QString a = argv[i];
    if (a == "--corpus" && i + 1 < argc)
      corpus = argv[++i];
    else if (a == "--deals" && i + 1 < argc)
      deals = std::max(1, atoi(argv[++i]));
    else if (a == "--before")
      before = true;
    else if (a == "--sweep")
      sweep = true;
    else if (a == "--set" && i + 1 < argc)
      settings = QString(argv[++i]).split(' ', Qt::SkipEmptyParts);
    else if (a == "--front" && i + 1 < argc)
      front = QString(argv[++i]).split(' ', Qt::SkipEmptyParts);
    else if (a == "--floor" && i + 1 < argc)
      hiss = atoi(argv[++i]);
    else if (a == "--limit" && i + 1 < argc)
      limit = atof(argv[++i]);
  }
  QTemporaryDir scratch;
  if (corpus.isEmpty()) corpus = scratch.path();
  QDir dir(corpus);
  dir.mkpath(".");

  const SpeechGrammar g = ReadSpeechGrammar(QString(DURAVOZO_SOURCE_DIR) + "/assets/cribgram.xml");
  if (!g.Valid) {
    std::fprintf(stderr, "the grammar cannot be read: %s\n", qPrintable(g.Error));
    return 1;
  }
  if (before) {
    platform::SpeechRecognizer::SetRefusalMargin(0);
    platform::SpeechRecognizer::SetDecoderSettings({"-beam", "1e-80", "-wbeam", "1e-60"});
    platform::SpeechRecognizer::SetFrontEndSettings({});
    platform::SpeechRecognizer::SetNoiseFloor(0);
  }
  if (settings != QStringList{"?"}) platform::SpeechRecognizer::SetDecoderSettings(settings);
  if (front != QStringList{"?"}) platform::SpeechRecognizer::SetFrontEndSettings(front);
  if (hiss >= 0) platform::SpeechRecognizer::SetNoiseFloor(hiss);
  if (limit >= 0) platform::SpeechRecognizer::SetRefusalMargin(limit);
  const double margin = platform::SpeechRecognizer::RefusalMarginInUse();
  // The sweep judges each limit on the fits of one decoding with none.
  if (sweep) platform::SpeechRecognizer::SetRefusalMargin(0);
  // The game's window, for the menu items that decide which commands are offered.
  App.ContinueMode = true;
  MainForm form;
  SetTheMainForm(&form);
  InstallSpeechCommandServices();

  // The corpus: per voice, a few deals with a command of each kind, talk and noise.
  std::vector<Item> items;
  QMap<QString, QString> grammars;
  std::mt19937 random(52);
  int talk = 0;
  for (int v = 0; v < int(std::size(kVoices)); ++v) {
    for (int d = 0; d < deals; ++d) {
      std::vector<CardCode> pack;
      for (int n = 1; n <= 52; ++n) pack.push_back(CardCode(10 * n));
      std::shuffle(pack.begin(), pack.end(), random);
      const std::vector<CardCode> six(pack.begin(), pack.begin() + 6);
      const std::vector<CardCode> four(pack.begin() + 2, pack.begin() + 6);
      const CardCode starter = pack[12];
      const auto add = [&](Situation s, const std::vector<CardCode>& hand, const QString& text,
                           const QStringList& expected, Kind kind = Kind::Command) {
        Item item;
        item.kind = kind;
        item.voice = v;
        item.text = text;
        item.expected = expected;
        item.situation = s;
        item.hand = hand;
        item.starter = starter;
        items.push_back(item);
      };
      add(Situation::Throw, six, "discard " + Said(six[0]) + " and " + Said(six[1]) + " okay",
          QStringList{"Discard"} + Words(six[0]) + Words(six[1]) + QStringList{"OK"});
      add(Situation::Throw, six, "discard " + Said(six[4]) + " okay",
          QStringList{"Discard"} + Words(six[4]) + QStringList{"OK"});
      add(Situation::Play, four, "play " + Said(four[d % 4]) + " okay",
          QStringList{"Play"} + Words(four[d % 4]) + QStringList{"OK"});
      add(Situation::Play, four, "go okay", {"Go", "OK"});
      items.back().counted =
          CardCode(pack[13] + 1);  // the opponent's card; "go" says the player cannot lay a card on it
      add(Situation::Show, four, "done okay", {"Done", "OK"});
      add(Situation::Throw, six, "hint okay", {"Hint", "OK"});
      // A box's answers, each word said on its own as a box is answered.
      add(Situation::Box, six, d % 2 ? "no" : "yes", {d % 2 ? "No" : "Yes"}, Kind::Answer);
      add(Situation::Box, six, "okay", {"OK"}, Kind::Answer);
      // Talk, in the play and in the throw.
      for (int k = 0; k < 2; ++k)
        add(k ? Situation::Play : Situation::Throw, k ? four : six, kTalk[talk++ % std::size(kTalk)], {}, Kind::Talk);
    }
  }
  for (int n = 0; n < int(std::size(kNoises)); ++n) {
    Item item;
    item.kind = Kind::Noise;
    item.voice = n % int(std::size(kVoices));
    item.situation = Situation::Play;
    std::vector<CardCode> hand{10, 200, 330, 470};
    item.hand = hand;
    item.starter = 520;
    item.text = QString("noise %1").arg(n);
    items.push_back(item);
  }

  // The recordings and the grammar each is heard with.
  std::printf("making %zu recordings in %s\n", items.size(), qPrintable(corpus));
  std::fflush(stdout);
  for (Item& item : items) {
    item.samples =
        item.kind == Kind::Noise ? Noise(dir, item.text.mid(6).toInt()) : Speech(dir, kVoices[item.voice], item.text);
    if (item.samples.isEmpty()) {
      std::fprintf(stderr, "the recording of \"%s\" cannot be made\n", qPrintable(item.text));
      return 1;
    }
    SetSituation(item);
    QStringList words = before ? WordsBefore(item.situation) : SpokenWordsInUse();
    const QList<QStringList> cards = before ? QList<QStringList>() : SpokenCardsInUse();
    words.sort();
    QString key = words.join('|');
    for (const QStringList& c : cards) key += "#" + c.join(' ');
    const QString jsgf = JsgfFor(g, QSet<QString>(words.begin(), words.end()), cards);
    QString name = grammars.key(jsgf);
    if (name.isEmpty()) {
      name = QString("g%1").arg(grammars.size() + 1);
      grammars.insert(name, jsgf);
    }
    item.grammar = name;
  }
  const QByteArray floor = Floor(dir);
  if (floor.isEmpty()) {
    std::fprintf(stderr, "the noise floor cannot be made\n");
    return 1;
  }
  std::printf("decoding, hiss %d, front end: %s, settings: %s, refusal limit %.1f\n",
              platform::SpeechRecognizer::NoiseFloorInUse(),
              qPrintable(platform::SpeechRecognizer::FrontEndSettingsInUse().join(' ')),
              qPrintable(platform::SpeechRecognizer::DecoderSettingsInUse().join(' ')), margin);
  std::fflush(stdout);

  // The silent microphone and the noisy one, side by side.
  std::vector<Outcome> silent, noisy;
  std::vector<Item> copy = items;
  std::thread quiet([&] { silent = Decode(copy, g, grammars, {}, before); });
  noisy = Decode(items, g, grammars, floor, before);
  quiet.join();
  // The game's listener takes the words heard, on this thread.
  Options.SRConfActNow = Options.SRConfGameNow = -1;
  Options.SRBeep = Options.SRSayAgain = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].kind == Kind::Answer) continue;  // a box's answer is judged by its words
    noisy[i].carried = CarriedOut(items[i], noisy[i].words);
    silent[i].carried = CarriedOut(items[i], silent[i].words);
  }

  std::vector<Tally> perVoice;
  Tally all;
  Judge(items, noisy, margin, perVoice, all);
  Print("faint noise on the microphone", perVoice, all);
  Judge(items, silent, margin, perVoice, all);
  Print("digitally silent microphone", perVoice, all);
  if (sweep) {
    std::printf("\nrefusal limit: right / wrongly / not commands taken, noise | silent\n");
    for (double m : {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 6.0, 8.0, 11.0, 16.0}) {
      Tally n, s;
      Judge(items, noisy, m, perVoice, n);
      Judge(items, silent, m, perVoice, s);
      std::printf("  %6.1f  %5.1f%% %3d %5.1f%%  |  %5.1f%% %3d %5.1f%%\n", m, Percent(n.right, n.commands), n.wrong,
                  Percent(n.accepted, n.others), Percent(s.right, s.commands), s.wrong, Percent(s.accepted, s.others));
    }
    std::printf("\nfits (command right, talk/noise):\n");
    for (std::size_t i = 0; i < items.size(); ++i)
      std::printf("  %s %-6s %8.1f %8.1f  %s -> %s [%s] | %s [%s]\n",
                  items[i].kind == Kind::Command  ? "cmd"
                  : items[i].kind == Kind::Answer ? "ans"
                                                  : "oog",
                  kVoices[items[i].voice].name, noisy[i].fit, silent[i].fit, qPrintable(items[i].text),
                  qPrintable(noisy[i].words.join(' ')), qPrintable(noisy[i].carried.join(' ')),
                  qPrintable(silent[i].words.join(' ')), qPrintable(silent[i].carried.join(' ')));
    std::printf("\nrunners-up, game words and how far behind (noise | silent):\n");
    for (std::size_t i = 0; i < items.size(); ++i)
      std::printf("  %-14s %s: %s |%s\n", kVoices[items[i].voice].name, qPrintable(items[i].text),
                  qPrintable(noisy[i].others), qPrintable(silent[i].others));
  }
  SetTheMainForm(nullptr);
  return 0;
}
