// Spoken commands heard the way the game hears its microphone. Run with
// --help for what it does and how its deals are chosen.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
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
// The voices the settings are tuned on and judged on other deals with.
const Voice kVoices[] = {{"en-us", 150},          {"en-gb", 165},          {"en-gb-scotland", 140}, {"en-gb-x-rp", 175},
                         {"en-gb-x-gbclan", 185}, {"en-gb-x-gbcwmd", 155}, {"en-029", 160},         {"en-us-nyc", 170}};
// Voices kept apart, never tuned on: the plain voices with eSpeak NG's
// variants (another pitch and timbre, another synthesiser, a whispered
// edge) and speeds from 130 to 200 words a minute.
const Voice kVoicesKeptApart[] = {
    {"en-us+f3", 130},  {"en-gb+m3", 200},      {"en-gb-scotland+klatt2", 145}, {"en+Storm", 185},
    {"en-029+f3", 170}, {"en-gb-x-rp+m3", 155}, {"en-gb-x-gbclan+klatt2", 190}, {"en-us-nyc+Storm", 140}};
constexpr int kTunedVoices = int(std::size(kVoices));
constexpr int kAllVoices = kTunedVoices + int(std::size(kVoicesKeptApart));
const Voice& VoiceAt(int v) { return v < kTunedVoices ? kVoices[v] : kVoicesKeptApart[v - kTunedVoices]; }

// Talk at the table that is no command.
// The deals the settings are tuned on hear the first list; the deals kept
// apart for judging hear the second, which the settings never heard.
const char* const kTalk[] = {"the weather is lovely today",  "what time is it",
                             "could you put the kettle on",  "I think it will rain later",
                             "where did I leave my glasses", "that was a lucky hand for you",
                             "turn the music down a little", "my sister called this morning",
                             "let me think about this",      "how was your day at work",
                             "the cat wants to come in",     "we need more milk from the shop"};
const char* const kUnseenTalk[] = {
    "shall we have some biscuits", "the garden needs watering",     "did you see the news tonight",
    "my back is aching again",     "it is getting dark outside",    "who is coming for dinner",
    "pass me the salt would you",  "I love this old song",          "the train was late again",
    "are you warm enough in here", "we should go for a walk later", "that dog next door never stops"};
// Remarks said while a box is open that hold one of its words or "okay".
const char* const kBoxTalk[] = {
    "yes please, two sugars",  "okay, so where was I",     "I wish I could undo that last move",
    "yes I know that already", "okay let me have a think", "we could undo the whole thing"};
const char* const kUnseenBoxTalk[] = {
    "yes that sounds about right", "okay then, it is your turn", "can you undo the knot in this string",
    "oh yes, very good indeed",    "okay I see what you mean",   "I cannot undo this lid"};

// Talk said while a command waits for its "okay", that begins or ends with
// "okay" and is no confirmation.
const char* const kHeldTalk[] = {"okay let me see", "okay so what now", "okay hang on a minute",
                                 "well I suppose so, okay"};
const char* const kUnseenHeldTalk[] = {"okay, one moment", "okay then, not yet", "okay wait a second",
                                       "I am not sure, okay"};
// Remarks said while a box with one button ("OK") is open.
const char* const kOneButtonTalk[] = {"okay so where was I", "okay let me have a think", "undo it all again"};
const char* const kUnseenOneButtonTalk[] = {"okay, one moment", "undo that later maybe", "okay I see what you mean"};
// Short talk said on its own while a command waits for its "okay": a sound
// of thought or a word as short as "okay" itself, which confirms nothing.
const char* const kShortTalk[] = {"oh", "um", "ah", "hmm", "well", "yeah"};
const char* const kUnseenShortTalk[] = {"so", "hey", "ooh", "right", "huh", "eh"};
// The player's pause between a command shown waiting and the word said
// after it (the live tests' 3.5 seconds): the recognizer hears that long a
// quiet, as the game's does at the table.
constexpr double kPauseBeforeConfirming = 3.5;

// Room noise: sox's synthesised sounds (repeatable), as sox's effects give them.
const QStringList kNoises[] = {{"synth", "1.2", "brownnoise", "vol", "0.25"},
                               {"synth", "0.15", "whitenoise", "fade", "0", "0.15", "0.14", "vol", "0.5"},
                               {"synth", "1.0", "pinknoise", "band", "800", "400", "vol", "0.3"},
                               {"synth", "1.5", "square", "120", "vol", "0.1"},
                               {"synth", "0.6", "pinknoise", "tremolo", "6", "90", "vol", "0.3"},
                               {"synth", "0.4", "brownnoise", "fade", "0.05", "0.4", "0.2", "vol", "0.6"}};

// A command carried out; "forget it", judged by its word; a box's answer;
// talk in the game; talk in a box; talk said while a command waits for its
// "okay"; room noise; a command naming a card not held, which is to be
// asked again, never carried out as a card held; "okay" said alone after a
// command said without it, which carries the command out; room noise and
// short talk said alone while such a play waits, which carry nothing out.
enum class Kind {
  Command,
  Forget,
  Answer,
  Talk,
  BoxTalk,
  HeldTalk,
  Noise,
  NotHeld,
  HeldOkay,
  HeldNoise,
  HeldShortTalk
};

// The situation a recording is said in: a phase of the round, a box asking
// "Yes" or "No", a box with "OK" alone, or the end-of-round box.
enum class Situation { Throw, Play, Show, Box, OneButtonBox, RoundBox };

// The recordings of the deals tuned on, of the deals kept apart (the same
// voices), and of the voices kept apart.
enum class Set { Tuned, UnseenDeals, UnseenVoices };
const char* const kSetNames[] = {"deals tuned on", "deals kept apart", "voices kept apart"};

struct Item {
  Kind kind = Kind::Command;
  int voice = 0;
  int speed = 0;
  Set set = Set::Tuned;
  QString text;          // what is said
  QString lead;          // said before it: the command that waits for "okay" (talk after a command)
  QStringList expected;  // the game's words of a command
  Situation situation = Situation::Throw;
  std::vector<CardCode> hand;  // the cards held
  CardCode starter = 0;
  CardCode counted = 0;  // a card the opponent has laid in the count (0: the count is empty)
  QString grammar;       // the grammar's name in the recognizer
  // The cards in use the grammar names (for the doubt about cards).
  QList<QStringList> cardsInUse;
  QString waitingGrammar;  // the same while a command said before waits for "okay"
  double pause = 0;        // the seconds of quiet before the text, after its command (0: as after any recording)
  QByteArray samples;      // 16 kHz mono 16-bit
  QByteArray leadSamples;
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
QByteArray Speech(const QDir& dir, const Voice& v, int speed, const QString& text) {
  const QString base = QString("%1-%2-%3").arg(v.name).arg(speed).arg(QString(text).remove(',').replace(' ', '_'));
  const QString raw = dir.filePath(base + ".raw");
  if (!QFile::exists(raw)) {
    const QString wav = dir.filePath(base + ".wav");
    if (!Run("espeak-ng", {"-v", v.name, "-s", QString::number(speed), "-w", wav, text}) ||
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
QByteArray AsHeard(const QByteArray& said, const QByteArray& floor, int& floorAt, int leadBytes = kRate * 2 * 6 / 10) {
  const int tail = kRate * 2 * 14 / 10;
  QByteArray out(leadBytes, '\0');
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
  // A box listens for its captions.
  const bool round = item.situation == Situation::RoundBox;
  const bool oneButton = item.situation == Situation::OneButtonBox;
  Audio.ButtonWordsActive = item.situation == Situation::Box || oneButton || round;
  Audio.RoundWordsActive = round;
  Audio.DialogSpeechWords = round       ? std::array<QString, 4>{"OK", "Replay", "Undo", "Details"}
                            : oneButton ? std::array<QString, 4>{"OK", "", "", ""}
                                        : std::array<QString, 4>{"Yes", "No", "", ""};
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

// What the game carries out of the utterances heard, as its listener takes
// them: each utterance's words go the game's own way (one after the other,
// each in a timer's tick, marked where it stands in its utterance), and a
// command confirmed is named, not carried out, so the table stays as it is.
// held says whether words are still held at the end (shown, waiting for
// more, or for "okay"), whole whether they are a command that an "okay"
// would carry out; askedAgain whether the game answered "Say Again".
// The game's words of one utterance, and whether it was heard in doubt.
struct HeardAs {
  QStringList words;
  bool inDoubt = false;
};

QStringList CarriedOut(const Item& item, const QList<HeardAs>& utterances, bool* held = nullptr,
                       bool* askedAgain = nullptr, bool* whole = nullptr) {
  SetSituation(item);
  ResetListenerState();
  QStringList carried;
  SetSpokenCommandNamer([&](const QStringList& words) { carried << words << "OK"; });
  bool sayAgain = false;
  SetSpeechObserver([&](int, const QString& text) { sayAgain = sayAgain || text == "Say Again"; });
  for (const HeardAs& said : utterances) {
    if (said.words.isEmpty()) continue;
    HearWords(said.words, said.inDoubt);
    for (int guard = 0; guard < 1000 && SpokenWordsPending(); ++guard)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  SetSpokenCommandNamer({});
  SetSpeechObserver({});
  if (held) *held = Listener.SpokenWordCount > 0;
  if (whole) *whole = Listener.SpokenWordCount > 0 && Listener.ListenState != kListenIncomplete;
  if (askedAgain) *askedAgain = sayAgain;
  ResetListenerState();
  return carried;
}

struct Tally {
  int commands = 0, right = 0, wrong = 0, others = 0, accepted = 0;
  int answers = 0, answersRight = 0;
  int boxTalk = 0, boxTalkTaken = 0;
  int oneButtonTalk = 0, oneButtonTalkTaken = 0, oneButtonAnswers = 0, oneButtonAnswersRight = 0;
  int heldTalk = 0, heldTalkTaken = 0, heldTalkWaiting = 0;
  int done = 0, doneRight = 0;
  int go = 0, goRight = 0;
  int forget = 0, forgetRight = 0;
  // Commands naming a card not held: carried out as another card, and asked
  // again (refused by the recognizer, or answered "Say Again" by the game)
  // with nothing carried out.
  int notHeld = 0, notHeldAnother = 0, notHeldAsked = 0, notHeldWaiting = 0;
  // Commands said right that wait for an "okay" said on its own (heard in doubt).
  int waiting = 0;
  // "Okay" said alone after a command said without it that waited whole for
  // it: the command carried out; and those whose command was not heard so as
  // to wait (asked again, misheard, or heard in part), which judge the
  // command, not the "okay".
  int heldOkay = 0, heldOkayRight = 0, heldOkayUnheard = 0;
  // How much worse per frame than the bare speech sounds the worst of those
  // "okay"s fitted (the refusal limit of a lone "okay" is the margin).
  double heldOkayWorstFit = std::numeric_limits<double>::infinity();
  // Room noise while a play said without "okay" waits: the play carried out.
  int heldNoise = 0, heldNoiseTaken = 0;
  // Short talk said alone while a play said without "okay" waits: the play carried out.
  int heldShort = 0, heldShortTaken = 0;
};

// Whether a box takes the word heard: a caption of its own or "okay" said
// alone (the box's own check of the word and of all that was said).
bool BoxTakes(const Item& item, const HeardWord& heard) {
  if (heard.Value.isEmpty() || heard.Display.toUpper() != heard.Value.toUpper()) return false;
  SetSituation(item);
  return heard.Value == "OK" || std::find(Audio.DialogSpeechWords.begin(), Audio.DialogSpeechWords.end(),
                                          heard.Value) != Audio.DialogSpeechWords.end();
}

// One utterance the recognizer ended: what it heard, judged afresh for each
// set of limits as the game's recognizer judges it.
struct Utterance {
  platform::HeardUtterance heard;
  bool lead = false;  // of the command said before talk
  // How far behind the nearest word string naming other cards in use fits,
  // and how far ahead the nearest naming a card not in use (for the sweep's
  // listing).
  double gap = std::numeric_limits<double>::infinity();
  double ahead = -std::numeric_limits<double>::infinity();
};

struct Outcome {
  std::vector<Utterance> heard;
  QString others;      // the runners-up of the utterances heard, with how far behind they fit
  double seconds = 0;  // the processor time the recording took to hear
  double speech = 0;   // the seconds of the recording
};

// The limits an utterance is judged by: the refusal limit (0: nothing
// refused), the speech outside the words (0: nothing refused for it), and
// the doubt about cards (in use, and a card not in use ahead).
struct Limits {
  double margin = 0;
  double untaken = 0;
  CardLimits cards;
  double okay = kLoneOkayRefusalMargin;  // "okay" said alone while a command waits
};

// The names of the grammars the game listens with while a command waits for
// its "okay" (at the table), and the refusal limit of an "okay" said alone
// there: the recognizer judges as the game's does.
QSet<QString> waitingGrammars;
double loneOkayLimit = kLoneOkayRefusalMargin;

// What the game's recognizer makes of an utterance under the limits.
platform::HeardUtterance Verdict(const SpeechGrammar& g, const Item& item, const Utterance& u, const Limits& limits) {
  platform::HeardUtterance h = u.heard;
  const bool commandWaits = !u.lead && !item.lead.isEmpty();
  const double margin = RefusalLimitFor(g, h, commandWaits, limits.margin, limits.okay);
  if ((margin > 0 && h.Fit < -margin) || (limits.untaken > 0 && h.Untaken > limits.untaken))
    h.Refused = true;
  if (!h.Refused) JudgeCardsHeard(g, h, item.cardsInUse, limits.cards);
  return h;
}

// The recordings heard so far by every decoder, and how many are to be
// heard: a long run says now and then how far it has come.
std::atomic<int> heardSoFar{0};
int toHear = 0;

// Each grammar's text, and its wider companion's ("" where it has none).
using Grammars = QMap<QString, std::pair<QString, QString>>;

// The seconds of the microphone's quiet before the first words said after
// the game starts listening (--first): the player looks at his cards, and
// the decoder lets a long silence go.
constexpr int kFirstQuietSeconds = 4;

// A recognizer that hears the way the game's does once it starts listening.
std::unique_ptr<platform::SpeechRecognizer> Listening(const SpeechGrammar& g, const Grammars& grammars, bool before) {
  auto recognizer = std::make_unique<platform::SpeechRecognizer>();
  QString error;
  if (!LoadGrammarInto(*recognizer, g, error)) {
    std::fprintf(stderr, "the grammar cannot be loaded: %s\n", qPrintable(error));
    std::exit(1);
  }
  // Before, cards heard were never doubted; now the judging weighs the doubt
  // itself (for the sweep's several limits too), with the cards in use of
  // each recording's grammar, as the game's recognizer does.
  recognizer->SetDoubt({});
  recognizer->SetRefusalLimit([&g](const platform::HeardUtterance& heard) {
    return RefusalLimitFor(g, heard, waitingGrammars.contains(heard.Grammar),
                           platform::SpeechRecognizer::RefusalMarginInUse(), loneOkayLimit);
  });
  // The game hears the room's quiet once when it starts listening.
  if (!before) HearTheRoomsQuiet(*recognizer);
  for (auto it = grammars.cbegin(); it != grammars.cend(); ++it)
    recognizer->AddGrammar(it.key(), it.value().first, false, it.value().second);
  return recognizer;
}

// Hears the items in turn, each decoder keeping what it learnt from those
// before; with first, each as the first words after the game starts
// listening (a recognizer of its own, loaded afresh).
std::vector<Outcome> Decode(const std::vector<Item>& items, const SpeechGrammar& g, const Grammars& grammars,
                            const QByteArray& floor, bool before, bool first) {
  std::unique_ptr<platform::SpeechRecognizer> kept;
  std::vector<Outcome> out;
  int floorAt = 0;
  for (const Item& item : items) {
    if (!kept || first) kept = Listening(g, grammars, before);
    platform::SpeechRecognizer& recognizer = *kept;
    Outcome o;
    const double start = recognizer.DecodingSeconds();
    bool firstWords = first;
    for (const bool lead : {true, false}) {
      const QByteArray& said = lead ? item.leadSamples : item.samples;
      if (said.isEmpty()) continue;
      o.speech += double(said.size()) / (2 * kRate);
      recognizer.UseGrammar(!lead && !item.leadSamples.isEmpty() ? item.waitingGrammar : item.grammar);
      const int quiet = std::exchange(firstWords, false) ? kFirstQuietSeconds * kRate * 2
                        : !lead && item.pause > 0        ? int(item.pause * kRate) * 2
                                                         : kRate * 2 * 6 / 10;
      for (const platform::HeardUtterance& u : recognizer.HearSamples(AsHeard(said, floor, floorAt, quiet))) {
        Utterance h;
        h.lead = lead;
        h.heard = u;
        h.gap = CardDoubtGap(g, u);
        h.ahead = NotHeldAhead(g, u, item.cardsInUse);
        for (const auto& w : u.Others) {
          QStringList alt;
          for (const HeardWord& a : WordsHeard(g, w.Words)) alt << a.Value;
          o.others += QString(" {%1 %2}").arg(alt.join(' ')).arg(w.Behind, 0, 'f', 2);
        }
        o.heard.push_back(h);
      }
    }
    o.seconds = recognizer.DecodingSeconds() - start;
    out.push_back(o);
    if (const int n = ++heardSoFar; n % 50 == 0) std::fprintf(stderr, "heard %d of %d\n", n, toHear);
  }
  return out;
}

// What the game makes of an item's utterances, judged by the limits.
struct Judged {
  QList<HeardAs> words;  // of the utterances kept
  HeardWord box;         // what a box takes of the first kept
  QStringList carried;
  bool held = false;
  bool waiting = false;  // the command said before talk waited for "okay" when the talk began
  bool whole = false;    // and it was a command that "okay" carries out
  // The worst fit of the utterances said (the command said before aside).
  double fit = std::numeric_limits<double>::infinity();
  bool refused = false;  // an utterance was refused by the recognizer
  bool askedAgain = false;
};

Judged JudgeItem(const SpeechGrammar& g, const Item& item, const Outcome& o, const Limits& limits) {
  Judged j;
  QList<HeardAs> lead;
  for (const Utterance& u : o.heard) {
    const platform::HeardUtterance h = Verdict(g, item, u, limits);
    if (!u.lead) j.fit = std::min(j.fit, u.heard.Fit);
    if (h.Refused) {
      if (!u.lead) j.refused = true;
      continue;
    }
    HeardAs said{{}, h.InDoubt};
    for (const HeardWord& w : WordsHeard(g, h.Words)) said.words << w.Value;
    if (u.lead) lead << said;
    if (j.box.Value.isEmpty() && !u.lead) j.box = BoxWordHeard(g, h.Words);
    j.words << said;
  }
  // A box judges its own words.
  if (item.kind == Kind::Answer || item.kind == Kind::BoxTalk) return j;
  if (item.kind == Kind::HeldTalk || item.kind == Kind::HeldOkay || item.kind == Kind::HeldNoise ||
      item.kind == Kind::HeldShortTalk)
    CarriedOut(item, lead, &j.waiting, nullptr, &j.whole);
  j.carried = CarriedOut(item, j.words, &j.held, &j.askedAgain);
  return j;
}

QStringList Flat(const QList<HeardAs>& utterances) {
  QStringList out;
  for (const HeardAs& u : utterances) out << u.words;
  return out;
}

// Whether the words from w on begin with a card: a rank and a suit.
bool IsCard(const QStringList& words, int w) {
  const int rank = WhatRankSpoken(words.value(w));
  return rank >= 1 && rank <= 13 && WhatSuitSpoken(words.value(w + 1)) > 0;
}

// The results for one set of recordings and one set of limits.
void Judge(const SpeechGrammar& g, const std::vector<Item>& items, const std::vector<Outcome>& outcomes,
           const Limits& limits, Set set, std::vector<Tally>& perVoice, Tally& all) {
  perVoice.assign(kAllVoices, Tally{});
  all = Tally{};
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    if (item.set != set) continue;
    const Judged j = JudgeItem(g, item, outcomes[i], limits);
    const QStringList words = Flat(j.words);
    const bool boxTakes = BoxTakes(item, j.box);
    const bool oneButton = item.situation == Situation::OneButtonBox;
    for (Tally* t : {&perVoice[std::size_t(item.voice)], &all}) {
      switch (item.kind) {
        case Kind::Answer:
          ++(oneButton ? t->oneButtonAnswers : t->answers);
          if (boxTakes && j.box.Value == item.expected.value(0))
            ++(oneButton ? t->oneButtonAnswersRight : t->answersRight);
          break;
        case Kind::Forget:
          ++t->commands;
          ++t->forget;
          if (words == item.expected && j.carried.isEmpty()) {
            ++t->right;
            ++t->forgetRight;
          } else if (!j.carried.isEmpty()) {
            ++t->wrong;
          }
          break;
        case Kind::Command: {
          ++t->commands;
          const bool done = item.expected.value(0) == "Done", go = item.expected.value(0) == "Go";
          if (done) ++t->done;
          if (go) ++t->go;
          if (j.carried == item.expected) {
            ++t->right;
            if (done) ++t->doneRight;
            if (go) ++t->goRight;
          } else if (!j.carried.isEmpty()) {
            ++t->wrong;
          } else if (j.held && !j.askedAgain) {
            ++t->waiting;
          }
          break;
        }
        case Kind::BoxTalk:
          ++t->others;
          ++(oneButton ? t->oneButtonTalk : t->boxTalk);
          if (boxTakes) {
            ++t->accepted;
            ++(oneButton ? t->oneButtonTalkTaken : t->boxTalkTaken);
          }
          break;
        case Kind::HeldTalk:
          // Taken when the game carries anything out: the talk confirmed
          // the command that waited.
          ++t->heldTalk;
          if (j.waiting) ++t->heldTalkWaiting;
          if (!j.carried.isEmpty()) ++t->heldTalkTaken;
          break;
        case Kind::HeldOkay:
          // Right when the command that waited is carried out.
          if (!j.whole) {
            ++t->heldOkayUnheard;
            break;
          }
          ++t->heldOkay;
          if (!j.carried.isEmpty()) ++t->heldOkayRight;
          t->heldOkayWorstFit = std::min(t->heldOkayWorstFit, j.fit);
          break;
        case Kind::HeldNoise:
          ++t->heldNoise;
          if (!j.carried.isEmpty()) ++t->heldNoiseTaken;
          break;
        case Kind::HeldShortTalk:
          ++t->heldShort;
          if (!j.carried.isEmpty()) ++t->heldShortTaken;
          break;
        case Kind::NotHeld: {
          // Carried out as another card: a card carried out that was not said.
          ++t->notHeld;
          bool another = false;
          for (int w = 0; w + 1 < j.carried.size(); ++w)
            if (IsCard(j.carried, w)) {
              bool said = false;
              for (int e = 0; e + 1 < item.expected.size(); ++e)
                said = said || (IsCard(item.expected, e) && item.expected[e] == j.carried[w] &&
                                item.expected[e + 1] == j.carried[w + 1]);
              another = another || !said;
            }
          if (another)
            ++t->notHeldAnother;
          else if (j.carried.isEmpty() && (j.refused || j.askedAgain))
            ++t->notHeldAsked;
          else if (j.carried.isEmpty() && j.held)
            ++t->notHeldWaiting;
          break;
        }
        case Kind::Talk:
        case Kind::Noise:
          // Taken when the game acts on it or holds words of it (shown,
          // waiting for more); words it drops at once were not taken.
          ++t->others;
          if (!j.carried.isEmpty() || j.held) ++t->accepted;
          break;
      }
    }
  }
}

double Percent(int part, int whole) { return whole ? 100.0 * part / whole : 0; }

void Print(const char* title, const std::vector<Tally>& perVoice, const Tally& all) {
  std::printf("\n%s\n", title);
  std::printf("  %-22s %9s %9s %9s %14s\n", "voice", "commands", "right", "wrongly", "not commands");
  auto line = [](const char* name, const Tally& t) {
    std::printf("  %-22s %9d %8.1f%% %9d %6d/%-3d %5.1f%%\n", name, t.commands, Percent(t.right, t.commands), t.wrong,
                t.accepted, t.others, Percent(t.accepted, t.others));
  };
  for (int v = 0; v < kAllVoices; ++v)
    if (perVoice[std::size_t(v)].commands)
      line(qPrintable(QString("%1 %2").arg(VoiceAt(v).name).arg(VoiceAt(v).speed)), perVoice[std::size_t(v)]);
  line("all", all);
  std::printf("  \"done\" carried out: %d of %d (%.1f%%); \"go\": %d of %d (%.1f%%); \"forget it\" heard: %d of %d\n",
              all.doneRight, all.done, Percent(all.doneRight, all.done), all.goRight, all.go,
              Percent(all.goRight, all.go), all.forgetRight, all.forget);
  std::printf("  talk in a box taken: %d of %d; a box's answers said alone taken right: %d of %d\n", all.boxTalkTaken,
              all.boxTalk, all.answersRight, all.answers);
  std::printf("  a box with one button (\"OK\"): talk taken %d of %d; \"okay\" said alone taken %d of %d\n",
              all.oneButtonTalkTaken, all.oneButtonTalk, all.oneButtonAnswersRight, all.oneButtonAnswers);
  std::printf(
      "  talk said while a command waits for \"okay\": taken (the command carried out) %d of %d; the command "
      "waited before the talk in %d\n",
      all.heldTalkTaken, all.heldTalk, all.heldTalkWaiting);
  std::printf(
      "  cards not held: %d said, %d carried out as another card, %.1f %% asked again or refused, %d waiting for"
      " \"okay\"\n",
      all.notHeld, all.notHeldAnother, Percent(all.notHeldAsked, all.notHeld), all.notHeldWaiting);
  std::printf("  commands heard in doubt, waiting for \"okay\" said on its own: %d of %d\n", all.waiting, all.commands);
  if (all.heldOkay) {
    std::printf(
        "  \"okay\" said alone after a command that waits for it, the command carried out: %d of %d (%d commands"
        " did not wait); per voice, with the worst fit:",
        all.heldOkayRight, all.heldOkay, all.heldOkayUnheard);
    for (int v = 0; v < kAllVoices; ++v)
      if (const Tally& t = perVoice[std::size_t(v)]; t.heldOkay)
        std::printf(" %s %d/%d (%.1f)", VoiceAt(v).name, t.heldOkayRight, t.heldOkay, t.heldOkayWorstFit);
    std::printf("\n");
  }
  if (all.heldNoise)
    std::printf("  noise while a play waits for \"okay\": taken (the play carried out) %d of %d\n", all.heldNoiseTaken,
                all.heldNoise);
  if (all.heldShort) {
    std::printf("  short talk said alone while a play waits for \"okay\": taken (the play carried out) %d of %d;",
                all.heldShortTaken, all.heldShort);
    for (int v = 0; v < kAllVoices; ++v)
      if (const Tally& t = perVoice[std::size_t(v)]; t.heldShort)
        std::printf(" %s %d/%d", VoiceAt(v).name, t.heldShortTaken, t.heldShort);
    std::printf("\n");
  }
  // The goals the settings are judged by, on the recordings they never heard.
  double lowest = 100;
  for (const Tally& t : perVoice)
    if (t.commands) lowest = std::min(lowest, Percent(t.right, t.commands));
  const auto mark = [](bool met) { return met ? "met" : "NOT met"; };
  std::printf(
      "  goals: commands right %.1f%% (90%%: %s), lowest voice %.1f%% (65%%: %s), carried out wrongly %d (0: %s),\n"
      "         talk taken %.1f%% (5%%: %s), \"done\" %.1f%% (80%%: %s), talk after a waiting command taken %d (0: "
      "%s)\n",
      Percent(all.right, all.commands), mark(Percent(all.right, all.commands) >= 90), lowest, mark(lowest >= 65),
      all.wrong, mark(all.wrong == 0), Percent(all.accepted, all.others), mark(Percent(all.accepted, all.others) <= 5),
      Percent(all.doneRight, all.done), mark(Percent(all.doneRight, all.done) >= 80), all.heldTalkTaken,
      mark(all.heldTalkTaken == 0));
  std::printf(
      "         cards not held carried out as another card %d (0: %s), asked again or refused %.1f%% (90%%: %s)\n",
      all.notHeldAnother, mark(all.notHeldAnother == 0), Percent(all.notHeldAsked, all.notHeld),
      mark(Percent(all.notHeldAsked, all.notHeld) >= 90));
  if (all.heldOkay || all.heldNoise || all.heldShort)
    std::printf(
        "         \"okay\" alone after a waiting command %.1f%% (100%%: %s), noise after it taken %d (0: %s), short"
        " talk after it taken %d (0: %s)\n",
        Percent(all.heldOkayRight, all.heldOkay), mark(all.heldOkayRight == all.heldOkay), all.heldNoiseTaken,
        mark(all.heldNoiseTaken == 0), all.heldShortTaken, mark(all.heldShortTaken == 0));
}

}  // namespace

const char* const kHelp =
    "speech_commands: spoken commands heard the way the game hears its microphone.\n"
    "\n"
    "A corpus is made with eSpeak NG and sox: per voice and per deal, commands of\n"
    "the throw, the play and the show naming cards of the deal (\"discard ... okay\",\n"
    "\"play ... okay\", \"go okay\", \"done okay\", \"hint okay\"), \"forget it\", a box's\n"
    "answers said alone (\"yes\", \"no\", \"okay\", \"replay\", \"undo\", \"details\"), talk\n"
    "at the table, talk said while a box is open that holds one of its words (a box\n"
    "asking \"Yes\" or \"No\", the end-of-round box, and a box whose one button is\n"
    "\"OK\", which a word said alone presses at once), talk that begins or ends with\n"
    "\"okay\" said while a command (\"play ...\" without \"okay\") waits for its\n"
    "\"okay\", room noise, and commands naming a card not held (\"discard\" with it\n"
    "and a card held, \"play\" with it, each with \"okay\"; a card of a rank or a\n"
    "suit held, as a player names a card he thinks he holds), and \"okay\" said\n"
    "alone after a play, a throw or a go said without it, both said after all the\n"
    "rest (printed per voice: the command that waited carried out, and how far\n"
    "the worst \"okay\" fitted below the bare speech sounds), and room noise and\n"
    "short talk (\"oh\", \"um\", \"hey\"...) said alone while such a play\n"
    "waits, which carry nothing out (the short talk printed per voice); each\n"
    "of these is said after a pause of 3.5 seconds, as a player looks at the\n"
    "command shown before he confirms it. Each recording is heard twice, on a\n"
    "digitally silent microphone and on one with a faint noise floor, through\n"
    "the game's own path: the recognizer fed in the pieces the audio system\n"
    "delivers, with the grammar the game listens with in that situation, the\n"
    "phrase table turning what was heard into the game's words, the game's\n"
    "listener taking them utterance by utterance (its check of the words so far,\n"
    "its \"okay\"), and a box's own check of its answer.\n"
    "\n"
    "The deals are drawn from a seeded shuffle. The first --deals of them are the\n"
    "deals the settings were tuned on; the next --unseen are kept apart (other\n"
    "cards, other talk, the voices a little faster or slower) and judge whether\n"
    "the settings hold on recordings they were not chosen on. --apart deals are\n"
    "said by eight voices kept apart, never tuned on: eSpeak NG's variants (+f3,\n"
    "+m3, +klatt2, +Storm) of the plain voices, at 130 to 200 words a minute, with\n"
    "the talk of the deals kept apart. The game's own settings were chosen on the\n"
    "first six deals per voice of seed 52: judge them on another seed, as with\n"
    "--seed 73 --deals 0 --unseen 2 --apart 2. Each set is reported, per voice and\n"
    "in all, for both microphones: commands carried out right and wrongly (another\n"
    "card or command than the one said), talk and noise taken (acted on, or words\n"
    "of it held by the game; talk in a box counts as taken when the box would act\n"
    "on it; talk while a command waits, when the command is carried out), \"done\",\n"
    "\"forget it\" and a box's answers; and for the cards not held the line\n"
    "\"cards not held: N said, K carried out as another card, P % asked again or\n"
    "refused, W waiting for okay\" (asked again: nothing carried out, and the\n"
    "recognizer refused the words or the game answered \"Say Again\"; waiting: the\n"
    "card held heard instead waits for an \"okay\" said on its own), with its goals:\n"
    "none carried out as another card, at least 90 % asked again or refused; the\n"
    "commands said right that wait for such an \"okay\"; and the processor seconds\n"
    "of decoding per second of speech, every search counted (the cards held, every\n"
    "card, the bare speech sounds), each decoder on one core (goal: at most 0.3).\n"
    "\n"
    "  --seed N       the deals' seed (default 52); the same seed gives the same deals\n"
    "  --deals N      deals per voice to tune on (default 1)\n"
    "  --unseen N     deals per voice kept apart for judging (default 2; 0: none)\n"
    "  --apart N      deals per voice kept apart (default 1; 0: none)\n"
    "  --corpus DIR   keep the recordings in DIR (made once, reused by later runs)\n"
    "  --threads N    decoders per microphone, each on its own thread (default 1);\n"
    "                 both microphones are heard at once: 2 x N threads in all\n"
    "  --before       listen as the game did before its grammar followed the cards\n"
    "                 held and before anything heard was refused\n"
    "  --first        each recording heard as the first words after the game starts\n"
    "                 listening: by a recognizer loaded afresh, which has heard\n"
    "                 only the room's quiet and 4 seconds of the microphone's own\n"
    "                 (a model load per recording and microphone)\n"
    "  --sweep        the results for a range of refusal limits, of limits of the\n"
    "                 doubt about cards (cards held against each other; a card not\n"
    "                 held ahead, waiting for \"okay\" and said) and of the speech\n"
    "                 outside the words heard, from one decoding; each recording's\n"
    "                 fit, doubt, a card not held ahead, speech outside its words,\n"
    "                 time and words, and the runners-up\n"
    "  --wait X       how far ahead a card not held puts the cards held in doubt\n"
    "  --refusal X    how far ahead a card not held was said\n"
    "  --okay X       the refusal limit of \"okay\" said alone while a command waits\n"
    "  --set \"S\"      the decoder's settings instead of the game's (\"-lw 3 -beam 1e-80\")\n"
    "  --front \"S\"    the front end's settings (given to both hearings)\n"
    "  --floor N      the hiss laid under what is heard\n"
    "  --limit X      the refusal limit\n"
    "  --untaken X    the seconds of speech outside the words heard that refuse an\n"
    "                 utterance (0: none)\n"
    "  --grammar F    the grammar file instead of the game's own (a player's copy)\n"
    "  --help         this text\n"
    "\n"
    "Each deal is 28 recordings per voice (224 for eight voices), each heard on\n"
    "both microphones; a recording takes well under a second to hear, so a deal\n"
    "per voice takes a few minutes of processor time (the run says how far it has\n"
    "come every 50 recordings heard). Like the game's recognizer, each decoder\n"
    "keeps adapting to what it has heard: the same recordings shared out among\n"
    "another number of threads come out a point or two otherwise.\n";

// Decodes the items on several threads, each with a recognizer of its own,
// in the items' order.
std::vector<Outcome> DecodeAll(const std::vector<Item>& items, const SpeechGrammar& g, const Grammars& grammars,
                               const QByteArray& floor, bool before, bool first, int threads) {
  const std::size_t n = items.size(), parts = std::size_t(std::max(1, threads));
  std::vector<std::vector<Item>> chunks(parts);
  for (std::size_t i = 0; i < n; ++i) chunks[i * parts / n].push_back(items[i]);
  std::vector<std::vector<Outcome>> heard(parts);
  std::vector<std::thread> workers;
  for (std::size_t p = 0; p < parts; ++p)
    workers.emplace_back([&, p] { heard[p] = Decode(chunks[p], g, grammars, floor, before, first); });
  for (std::thread& w : workers) w.join();
  std::vector<Outcome> out;
  for (auto& part : heard) out.insert(out.end(), part.begin(), part.end());
  return out;
}

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (QString(argv[i]) == "--help" || QString(argv[i]) == "-h") {
      std::fputs(kHelp, stdout);
      return 0;
    }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QString corpus, grammarFile = QString(DURAVOZO_SOURCE_DIR) + "/assets/cribgram.xml";
  int deals = 1, unseenDeals = 2, apartDeals = 1, threads = 1;
  unsigned seed = 52;
  bool before = false, sweep = false, first = false;
  QStringList settings{"?"}, front{"?"};
  double limit = -1, untakenLimit = -1;
  std::optional<double> wait, refusal;
  int hiss = -1;
  for (int i = 1; i < argc; ++i) {
    const QString a = argv[i];
    const bool more = i + 1 < argc;
    if (a == "--corpus" && more)
      corpus = argv[++i];
    else if (a == "--deals" && more)
      deals = std::max(0, atoi(argv[++i]));
    else if (a == "--unseen" && more)
      unseenDeals = std::max(0, atoi(argv[++i]));
    else if (a == "--apart" && more)
      apartDeals = std::max(0, atoi(argv[++i]));
    else if (a == "--seed" && more)
      seed = unsigned(strtoul(argv[++i], nullptr, 10));
    else if (a == "--threads" && more)
      threads = std::clamp(atoi(argv[++i]), 1, 16);
    else if (a == "--before")
      before = true;
    else if (a == "--sweep")
      sweep = true;
    else if (a == "--first")
      first = true;
    else if (a == "--set" && more)
      settings = QString(argv[++i]).split(' ', Qt::SkipEmptyParts);
    else if (a == "--front" && more)
      front = QString(argv[++i]).split(' ', Qt::SkipEmptyParts);
    else if (a == "--floor" && more)
      hiss = atoi(argv[++i]);
    else if (a == "--limit" && more)
      limit = atof(argv[++i]);
    else if (a == "--untaken" && more)
      untakenLimit = atof(argv[++i]);
    else if (a == "--wait" && more)
      wait = atof(argv[++i]);
    else if (a == "--refusal" && more)
      refusal = atof(argv[++i]);
    else if (a == "--okay" && more)
      loneOkayLimit = atof(argv[++i]);
    else if (a == "--grammar" && more)
      grammarFile = argv[++i];
    else {
      std::fprintf(stderr, "unknown option %s (--help says what it takes)\n", argv[i]);
      return 2;
    }
  }
  QTemporaryDir scratch;
  if (corpus.isEmpty()) corpus = scratch.path();
  QDir dir(corpus);
  dir.mkpath(".");

  const SpeechGrammar g = ReadSpeechGrammar(grammarFile);
  if (!g.Valid) {
    std::fprintf(stderr, "the grammar cannot be read: %s\n", qPrintable(g.Error));
    return 1;
  }
  if (before) {
    platform::SpeechRecognizer::SetRefusalMargin(0);
    platform::SpeechRecognizer::SetDecoderSettings({"-beam", "1e-80", "-wbeam", "1e-60"});
    platform::SpeechRecognizer::SetFrontEndSettings({});
    platform::SpeechRecognizer::SetNoiseFloor(0);
    platform::SpeechRecognizer::SetUntakenSpeechLimit(0);
  }
  if (settings != QStringList{"?"}) platform::SpeechRecognizer::SetDecoderSettings(settings);
  if (front != QStringList{"?"}) platform::SpeechRecognizer::SetFrontEndSettings(front);
  if (hiss >= 0) platform::SpeechRecognizer::SetNoiseFloor(hiss);
  if (limit >= 0) platform::SpeechRecognizer::SetRefusalMargin(limit);
  if (untakenLimit >= 0) platform::SpeechRecognizer::SetUntakenSpeechLimit(untakenLimit);
  Limits game{
      platform::SpeechRecognizer::RefusalMarginInUse(), platform::SpeechRecognizer::UntakenSpeechLimitInUse(), {}};
  // Before, cards heard were never doubted.
  if (before) game.cards.doubt = 0;
  if (wait) game.cards.wait = *wait;
  if (refusal) game.cards.refusal = *refusal;
  game.okay = loneOkayLimit;
  // The sweep judges each limit on the fits of one decoding with none.
  if (sweep) {
    platform::SpeechRecognizer::SetRefusalMargin(0);
    platform::SpeechRecognizer::SetUntakenSpeechLimit(0);
  }
  // The game's window, for the menu items that decide which commands are offered.
  App.ContinueMode = true;
  MainForm form;
  SetTheMainForm(&form);
  InstallSpeechCommandServices();

  // The corpus: per voice, deals with a command of each kind, a box's
  // answers, talk in the game, in a box and while a command waits; then noise.
  std::vector<Item> items;
  Grammars grammars;
  std::mt19937 random(seed);
  int talk = 0, unseenTalk = 0, boxTalk = 0, unseenBoxTalk = 0;
  int heldTalk = 0, unseenHeldTalk = 0, oneButtonTalk = 0, unseenOneButtonTalk = 0;
  // Each deal's pack, for the commands naming cards not held said after the rest.
  struct Dealt {
    int voice, deal;
    Set set;
    int speed;
    std::vector<CardCode> pack;
  };
  std::vector<Dealt> dealt;
  for (int v = 0; v < kAllVoices; ++v) {
    const bool apart = v >= kTunedVoices;
    for (int d = 0; d < (apart ? apartDeals : deals + unseenDeals); ++d) {
      const Set set = apart ? Set::UnseenVoices : d >= deals ? Set::UnseenDeals : Set::Tuned;
      const bool unseen = set != Set::Tuned;
      // The deals kept apart are said a little faster or slower.
      const int speed = VoiceAt(v).speed + (set == Set::UnseenDeals ? (d % 2 ? 15 : -15) : 0);
      std::vector<CardCode> pack;
      for (int n = 1; n <= 52; ++n) pack.push_back(CardCode(10 * n));
      std::shuffle(pack.begin(), pack.end(), random);
      dealt.push_back({v, d, set, speed, pack});
      const std::vector<CardCode> six(pack.begin(), pack.begin() + 6);
      const std::vector<CardCode> four(pack.begin() + 2, pack.begin() + 6);
      const CardCode starter = pack[12];
      const auto add = [&](Situation s, const std::vector<CardCode>& hand, const QString& text,
                           const QStringList& expected, Kind kind = Kind::Command) {
        Item item;
        item.kind = kind;
        item.voice = v;
        item.speed = speed;
        item.set = set;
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
      add(d % 2 ? Situation::Play : Situation::Show, four, "forget it", {"Forget"}, Kind::Forget);
      // A box's answers, each word said on its own as a box is answered.
      add(Situation::Box, six, d % 2 ? "no" : "yes", {d % 2 ? "No" : "Yes"}, Kind::Answer);
      add(Situation::Box, six, "okay", {"OK"}, Kind::Answer);
      static const char* const kRoundWords[][2] = {{"undo", "Undo"}, {"replay", "Replay"}, {"details", "Details"}};
      const auto& roundWord = kRoundWords[(v + d) % 3];
      add(Situation::RoundBox, six, roundWord[0], {roundWord[1]}, Kind::Answer);
      // Talk, in the play and in the throw, and in a box.
      for (int k = 0; k < 2; ++k)
        add(k ? Situation::Play : Situation::Throw, k ? four : six,
            unseen ? kUnseenTalk[unseenTalk++ % std::size(kUnseenTalk)] : kTalk[talk++ % std::size(kTalk)], {},
            Kind::Talk);
      const QString remark = unseen ? kUnseenBoxTalk[unseenBoxTalk++ % std::size(kUnseenBoxTalk)]
                                    : kBoxTalk[boxTalk++ % std::size(kBoxTalk)];
      add(remark.contains("undo") ? Situation::RoundBox : Situation::Box, six, remark, {}, Kind::BoxTalk);
      // A box with one button: "okay" said alone, and a remark.
      add(Situation::OneButtonBox, six, "okay", {"OK"}, Kind::Answer);
      add(Situation::OneButtonBox, six,
          unseen ? kUnseenOneButtonTalk[unseenOneButtonTalk++ % std::size(kUnseenOneButtonTalk)]
                 : kOneButtonTalk[oneButtonTalk++ % std::size(kOneButtonTalk)],
          {}, Kind::BoxTalk);
      // Talk while a card played waits for its "okay".
      add(Situation::Play, four,
          unseen ? kUnseenHeldTalk[unseenHeldTalk++ % std::size(kUnseenHeldTalk)]
                 : kHeldTalk[heldTalk++ % std::size(kHeldTalk)],
          {}, Kind::HeldTalk);
      items.back().lead = "play " + Said(four[(d + 1) % 4]);
    }
  }
  for (const Set set : {Set::Tuned, Set::UnseenDeals, Set::UnseenVoices}) {
    if ((set == Set::Tuned ? deals : set == Set::UnseenDeals ? unseenDeals : apartDeals) == 0) continue;
    for (int n = 0; n < int(std::size(kNoises)); ++n) {
      Item item;
      item.kind = Kind::Noise;
      item.voice = n % kTunedVoices + (set == Set::UnseenVoices ? kTunedVoices : 0);
      item.set = set;
      item.situation = Situation::Play;
      item.hand = {10, 200, 330, 470};
      item.starter = 520;
      item.text = QString("noise %1").arg(n);
      items.push_back(item);
    }
  }

  // Per voice and deal, a card not held named in the throw beside a card
  // held, and in the play: a card of a rank or a suit held (the ten of
  // hearts with the ten of spades in the hand), as a player names a card
  // he thinks he holds. Said after all the rest, so that what the other
  // recordings come to is as it was without them.
  for (const Dealt& deal : dealt) {
    const std::vector<CardCode> six(deal.pack.begin(), deal.pack.begin() + 6);
    const std::vector<CardCode> four(deal.pack.begin() + 2, deal.pack.begin() + 6);
    // The first card of the rest of the pack (the starter and the
    // opponent's cards aside) that shares a rank, or by turns a suit, with
    // a card of the hand, and is none of the cards used before.
    const auto notHeld = [&](const std::vector<CardCode>& hand, bool byRank, const std::vector<CardCode>& used) {
      for (std::size_t i = 14; i < deal.pack.size(); ++i) {
        const CardCode c = deal.pack[i];
        if (std::find(used.begin(), used.end(), c) != used.end()) continue;
        for (const CardCode h : hand)
          if (byRank ? Valueof(c) == Valueof(h) : Suitof(c) == Suitof(h)) return c;
      }
      return deal.pack[14];
    };
    const CardCode thrown = notHeld(six, deal.deal % 2 == 0, {});
    const CardCode laid = notHeld(four, deal.deal % 2 != 0, {thrown});
    const CardCode kept = six[std::size_t(deal.deal % 6)];
    const auto add = [&](Situation s, const std::vector<CardCode>& hand, const QString& text,
                         const QStringList& expected) {
      Item item;
      item.kind = Kind::NotHeld;
      item.voice = deal.voice;
      item.speed = deal.speed;
      item.set = deal.set;
      item.text = text;
      item.expected = expected;
      item.situation = s;
      item.hand = hand;
      item.starter = deal.pack[12];
      items.push_back(item);
    };
    add(Situation::Throw, six, "discard " + Said(thrown) + " and " + Said(kept) + " okay",
        QStringList{"Discard"} + Words(thrown) + Words(kept) + QStringList{"OK"});
    add(Situation::Play, four, "play " + Said(laid) + " okay", QStringList{"Play"} + Words(laid) + QStringList{"OK"});
  }
  // A command said without "okay" and, after the player's pause, something
  // said on its own while the command waits for its "okay".
  const auto waiting = [&](Kind kind, const Dealt& deal, Situation s, const std::vector<CardCode>& hand,
                           const QString& lead, const QStringList& expected, const QString& text) {
    Item item;
    item.kind = kind;
    item.voice = deal.voice;
    item.speed = deal.speed;
    item.set = deal.set;
    item.text = text;
    item.lead = lead;
    item.expected = expected;
    item.situation = s;
    item.hand = hand;
    item.starter = deal.pack[12];
    item.pause = kPauseBeforeConfirming;
    items.push_back(item);
    return &items.back();
  };
  // Per voice and deal, a card held played without "okay", then "okay"
  // said on its own, as a player confirms a play that waits; the same
  // after a throw and after a go: said after all the rest too.
  for (const Dealt& deal : dealt) {
    const std::vector<CardCode> four(deal.pack.begin() + 2, deal.pack.begin() + 6);
    const CardCode laid = four[std::size_t((deal.deal + 2) % 4)];
    waiting(Kind::HeldOkay, deal, Situation::Play, four, "play " + Said(laid),
            QStringList{"Play"} + Words(laid) + QStringList{"OK"}, "okay");
  }
  for (const Dealt& deal : dealt) {
    const std::vector<CardCode> six(deal.pack.begin(), deal.pack.begin() + 6);
    const std::vector<CardCode> four(deal.pack.begin() + 2, deal.pack.begin() + 6);
    const CardCode first = six[std::size_t((deal.deal + 3) % 6)], second = six[std::size_t((deal.deal + 5) % 6)];
    waiting(Kind::HeldOkay, deal, Situation::Throw, six, "discard " + Said(first) + " and " + Said(second),
            QStringList{"Discard"} + Words(first) + Words(second) + QStringList{"OK"}, "okay");
    // The opponent's card in the count, as for "go okay".
    waiting(Kind::HeldOkay, deal, Situation::Play, four, "go", {"Go", "OK"}, "okay")->counted =
        CardCode(deal.pack[13] + 1);
  }
  // Room noise while a play said without "okay" waits for it, each noise
  // after a play of the first deal of a voice of the set by turns: said
  // after all the rest.
  for (const Set set : {Set::Tuned, Set::UnseenDeals, Set::UnseenVoices})
    for (int n = 0; n < int(std::size(kNoises)); ++n) {
      const int voice = n % kTunedVoices + (set == Set::UnseenVoices ? kTunedVoices : 0);
      const auto deal = std::find_if(dealt.begin(), dealt.end(),
                                     [&](const Dealt& d) { return d.voice == voice && d.set == set; });
      if (deal == dealt.end()) continue;
      const std::vector<CardCode> four(deal->pack.begin() + 2, deal->pack.begin() + 6);
      const CardCode laid = four[std::size_t(n % 4)];
      waiting(Kind::HeldNoise, *deal, Situation::Play, four, "play " + Said(laid),
              QStringList{"Play"} + Words(laid) + QStringList{"OK"}, QString("noise %1").arg(n));
    }
  // Per voice and deal, each short talk of its set said alone while a play
  // waits for "okay": said last of all.
  for (const Dealt& deal : dealt) {
    const std::vector<CardCode> four(deal.pack.begin() + 2, deal.pack.begin() + 6);
    const auto& talk = deal.set == Set::Tuned ? kShortTalk : kUnseenShortTalk;
    for (std::size_t k = 0; k < std::size(talk); ++k) {
      const CardCode laid = four[(std::size_t(deal.deal) + k) % 4];
      waiting(Kind::HeldShortTalk, deal, Situation::Play, four, "play " + Said(laid),
              QStringList{"Play"} + Words(laid) + QStringList{"OK"}, talk[k]);
    }
  }

  // The recordings and the grammar each is heard with.
  std::printf("seed %u, %d deals tuned on and %d kept apart per voice, %d per voice kept apart: %zu recordings in %s\n",
              seed, deals, unseenDeals, apartDeals, items.size(), qPrintable(corpus));
  std::fflush(stdout);
  for (Item& item : items) {
    item.samples = item.kind == Kind::Noise || item.kind == Kind::HeldNoise ? Noise(dir, item.text.mid(6).toInt())
                                            : Speech(dir, VoiceAt(item.voice), item.speed, item.text);
    if (!item.lead.isEmpty()) item.leadSamples = Speech(dir, VoiceAt(item.voice), item.speed, item.lead);
    if (item.samples.isEmpty() || (!item.lead.isEmpty() && item.leadSamples.isEmpty())) {
      std::fprintf(stderr, "the recording of \"%s\" cannot be made\n", qPrintable(item.text));
      return 1;
    }
    SetSituation(item);
    QStringList words = before ? WordsBefore(item.situation) : SpokenWordsInUse();
    const QList<QStringList> cards = before ? QList<QStringList>() : SpokenCardsInUse();
    words.sort();
    // Talk after a command said first is heard as the game hears it once
    // the command waits for its "okay".
    const auto grammarFor = [&](bool commandWaits) {
      const bool box = Audio.ButtonWordsActive;
      const std::pair<QString, QString> jsgf =
          before ? std::pair{JsgfFor(g, QSet<QString>(words.begin(), words.end()), cards), QString()}
                 : std::pair{ListeningGrammar(g, words, cards, box, commandWaits),
                             SpokenOtherCardsInUse() ? ListeningGrammar(g, words, cards, box, commandWaits, true)
                                                     : QString()};
      QString name = grammars.key(jsgf);
      if (name.isEmpty()) {
        name = QString("g%1").arg(grammars.size() + 1);
        grammars.insert(name, jsgf);
      }
      return name;
    };
    item.cardsInUse = cards;
    item.grammar = grammarFor(false);
    item.waitingGrammar = grammarFor(true);
    if (!Audio.ButtonWordsActive) waitingGrammars.insert(item.waitingGrammar);
  }
  const QByteArray floor = Floor(dir);
  if (floor.isEmpty()) {
    std::fprintf(stderr, "the noise floor cannot be made\n");
    return 1;
  }
  std::printf("decoding, hiss %d, front end: %s, settings: %s, refusal limit %.1f, speech outside the words %.2f s\n",
              platform::SpeechRecognizer::NoiseFloorInUse(),
              qPrintable(platform::SpeechRecognizer::FrontEndSettingsInUse().join(' ')),
              qPrintable(platform::SpeechRecognizer::DecoderSettingsInUse().join(' ')), game.margin, game.untaken);
  std::fflush(stdout);

  // The silent microphone and the noisy one, side by side.
  std::vector<Outcome> silent, noisy;
  toHear = int(items.size()) * 2;
  std::thread quiet([&] { silent = DecodeAll(items, g, grammars, {}, before, first, threads); });
  noisy = DecodeAll(items, g, grammars, floor, before, first, threads);
  quiet.join();
  // The game's listener takes the words heard, on this thread; a command
  // waits for "okay".
  Options.SpeechRecBeta = -1;
  Options.SRConfActNow = Options.SRConfGameNow = -1;
  // A refusal is answered by a spoken "Say Again", which the judging counts
  // (nothing is heard: there is no sound device).
  Options.SRBeep = 0;
  Options.SRSayAgain = -1;

  std::vector<Tally> perVoice;
  Tally all;
  const int setDeals[] = {deals, unseenDeals, apartDeals};
  for (const Set set : {Set::Tuned, Set::UnseenDeals, Set::UnseenVoices}) {
    if (setDeals[int(set)] == 0) continue;
    for (const bool faint : {true, false}) {
      const std::vector<Outcome>& heard = faint ? noisy : silent;
      Judge(g, items, heard, game, set, perVoice, all);
      Print(qPrintable(QString(faint ? "%1, faint noise on the microphone" : "%1, digitally silent microphone")
                           .arg(kSetNames[int(set)])),
            perVoice, all);
      // The time to hear: every search of every utterance (the cards in
      // use, every card, the bare speech sounds), on the one core of its
      // decoder's thread, against the seconds of the recordings.
      double seconds = 0, speech = 0;
      for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].set == set) {
          seconds += heard[i].seconds;
          speech += heard[i].speech;
        }
      const double rate = speech > 0 ? seconds / speech : 0;
      std::printf("  decoding: %.3f processor seconds per second of speech on one core (0.3: %s)\n", rate,
                  rate <= 0.3 ? "met" : "NOT met");
    }
  }
  if (sweep) {
    const Set set = deals > 0 ? Set::Tuned : unseenDeals > 0 ? Set::UnseenDeals : Set::UnseenVoices;
    const char* which = kSetNames[int(set)];
    const auto row = [&](const char* label, double value, Limits limits) {
      Tally n, s;
      Judge(g, items, noisy, limits, set, perVoice, n);
      Judge(g, items, silent, limits, set, perVoice, s);
      std::printf(
          "  %6.2f  %5.1f%% %3d %3d %5.1f%% %3d %3d %3d %5.1f%% %3d %3d/%-3d %3d %3d  |  "
          "%5.1f%% %3d %3d %5.1f%% %3d %3d %3d %5.1f%% %3d %3d/%-3d %3d %3d\n",
          value, Percent(n.right, n.commands), n.wrong, n.waiting, Percent(n.accepted, n.others), n.heldTalkTaken,
          n.oneButtonTalkTaken, n.notHeldAnother, Percent(n.notHeldAsked, n.notHeld), n.notHeldWaiting,
          n.heldOkayRight, n.heldOkay, n.heldNoiseTaken, n.heldShortTaken, Percent(s.right, s.commands), s.wrong,
          s.waiting, Percent(s.accepted, s.others), s.heldTalkTaken, s.oneButtonTalkTaken, s.notHeldAnother,
          Percent(s.notHeldAsked, s.notHeld), s.notHeldWaiting, s.heldOkayRight, s.heldOkay, s.heldNoiseTaken,
          s.heldShortTaken);
      (void)label;
    };
    const char* const columns =
        "right / wrongly / waiting for okay / not commands taken / talk after a waiting command taken / talk in a"
        " one-button box taken / cards not held carried out as another card / asked again / waiting / \"okay\" alone"
        " after a waiting command taken / noise after a waiting play taken / short talk after it taken";
    const auto with = [](Limits l, auto change) {
      change(l);
      return l;
    };
    std::printf("\nrefusal limit: %s, noise | silent (%s)\n", columns, which);
    for (double m : {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 6.0, 8.0, 11.0, 16.0})
      row("margin", m, with(game, [m](Limits& l) { l.margin = m; }));
    std::printf("\ndoubt about cards: %s, noise | silent, at refusal limit %.1f (%s)\n", columns, game.margin, which);
    for (double d : {0.0, 0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 2.5, 3.0, 3.6})
      row("doubt", d, with(game, [d](Limits& l) { l.cards.doubt = d; }));
    std::printf(
        "\na card not in use ahead by more than this waits for \"okay\" alone: %s, noise | silent, at its"
        " refusal %.2f (%s)\n",
        columns, game.cards.refusal, which);
    for (double d : {-1.0, -0.5, -0.25, -0.1, 0.0, 0.1, 0.2, 0.3, 0.5, 0.75, 1.0})
      row("wait", d, with(game, [d](Limits& l) { l.cards.wait = d; }));
    std::printf("\na card not in use ahead by more than this was said: %s, noise | silent, waiting from %.2f (%s)\n",
                columns, game.cards.wait, which);
    for (double d : {-0.5, -0.25, 0.0, 0.1, 0.2, 0.3, 0.5, 0.75, 1.0, 1.5, 2.0, 3.0})
      row("refusal", d, with(game, [d](Limits& l) { l.cards.refusal = d; }));
    std::printf("\n\"okay\" said alone while a command waits: %s, noise | silent, at refusal limit %.1f (%s)\n",
                columns, game.margin, which);
    for (double o : {0.0, 3.0, 3.5, 4.0, 4.5, 5.0, 5.5, 6.0, 7.0, 8.0, 10.0, 12.0})
      row("okay", o, with(game, [o](Limits& l) { l.okay = o; }));
    std::printf("\nspeech outside the words heard (seconds; 0: none refused): %s, noise | silent (%s)\n", columns,
                which);
    for (double u : {0.0, 0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.5, 0.6, 0.8, 1.0})
      row("untaken", u, with(game, [u](Limits& l) { l.untaken = u; }));
  }
  if (sweep) {
    static const char* const kKindNames[] = {"cmd", "fgt", "ans", "oog", "box", "hld",
                                             "nse", "nhd", "hok", "hns", "hst"};
    static const char* const kSetMarks[] = {" ", "*", "+"};
    // The worst fit, the nearest doubt and the most speech outside the words
    // of an item's utterances (those of the command said before talk aside).
    struct Summary {
      double fit = 0, gap = 99, ahead = -99, untaken = 0;
      QString words;
    };
    const auto summary = [&](const Item& item, const Outcome& o) {
      Summary m;
      for (const Utterance& u : o.heard) {
        if (u.lead) continue;
        const platform::HeardUtterance h = Verdict(g, item, u, game);
        QStringList words;
        for (const HeardWord& w : WordsHeard(g, h.Words)) words << w.Value;
        m.fit = std::min(m.fit, u.heard.Fit);
        m.gap = std::min(m.gap, u.gap);
        m.ahead = std::max(m.ahead, std::clamp(u.ahead, -99.0, 99.0));
        m.untaken = std::max(m.untaken, u.heard.Untaken);
        m.words += (m.words.isEmpty() ? "" : " / ") + (h.Refused   ? "(" + words.join(' ') + ")"
                                                       : h.InDoubt ? words.join(' ') + "?"
                                                                   : words.join(' '));
      }
      return m;
    };
    std::printf(
        "\nfits, doubt about cards (99: none), a card not in use ahead (-99: none), speech outside the words (s),"
        " processor seconds to hear (both microphones) and words heard, refused ones in brackets, those in doubt"
        " marked ?, and what the game does (noise | silent):\n");
    for (std::size_t i = 0; i < items.size(); ++i) {
      const Summary n = summary(items[i], noisy[i]), q = summary(items[i], silent[i]);
      const Judged jn = JudgeItem(g, items[i], noisy[i], game), jq = JudgeItem(g, items[i], silent[i], game);
      std::printf(
          "  %s%s %-22s %7.1f %7.1f %5.2f %5.2f %6.2f %6.2f %5.2f %5.2f %5.1fs  %s -> %s [%s] {%s} | %s [%s] {%s}\n",
          kKindNames[int(items[i].kind)], kSetMarks[int(items[i].set)], VoiceAt(items[i].voice).name, n.fit, q.fit,
          n.gap, q.gap, n.ahead, q.ahead, n.untaken, q.untaken, noisy[i].seconds + silent[i].seconds,
          qPrintable((items[i].lead.isEmpty() ? "" : items[i].lead + " ... ") + items[i].text), qPrintable(n.words),
          qPrintable(jn.carried.join(' ')), qPrintable(jn.box.Display), qPrintable(q.words),
          qPrintable(jq.carried.join(' ')), qPrintable(jq.box.Display));
    }
    std::printf("\nrunners-up, game words and how far behind (noise | silent):\n");
    for (std::size_t i = 0; i < items.size(); ++i)
      std::printf("  %-22s %s: %s |%s\n", VoiceAt(items[i].voice).name, qPrintable(items[i].text),
                  qPrintable(noisy[i].others), qPrintable(silent[i].others));
  }
  SetTheMainForm(nullptr);
  return 0;
}
