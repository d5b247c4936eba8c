#include "table/audio/speech_listen.h"

#include <QCoreApplication>
#include <QMap>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "foundation/app/message_box.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "platform/desktop/speech_recognizer.h"
#include "platform/desktop/system_box.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "table/audio/audio_state.h"
#include "table/audio/spoken_words.h"
#include "table/display/display_state.h"
#include "table/display/status_bar.h"

ListenerState Listener;

namespace {

SpokenWordTaker& QuietTaker() {
  static SpokenWordTaker quiet;
  return quiet;
}
SpokenWordTaker* installedTaker = nullptr;
SpokenWordTaker& Taker() { return installedTaker ? *installedTaker : QuietTaker(); }

struct Listening {
  std::unique_ptr<platform::SpeechRecognizer> recognizer;
  SpeechGrammar grammar;
  // The words heard and not yet taken: each marked when it is the first of
  // an utterance that begins a command of its own, where it stands in its
  // utterance, and which box it was heard as the answer to.
  struct Pending {
    HeardWord word;
    bool beginsCommand = false;
    bool beginsUtterance = true;
    bool endsUtterance = true;
    bool inDoubt = false;  // its utterance waits for an "okay" said on its own
    int box = 0;           // the opening of the box it answers; 0: said at the table
  };
  std::deque<Pending> pending;
  // The boxes' openings so far (a box that takes the words back from one
  // over it counts as opened again), and the recognizer's hearing that
  // began with the latest: only what was said in it answers the box.
  int opening = 0;
  int boxHearing = 0;
  // Words are taken one at a time: the next waits until the timer armed for
  // the last has ticked and its tick has ended, except that a box opened
  // inside a tick takes the words said while it is up.
  int armed = 0;
  int ticking = 0;
  bool Free() const { return armed == 0 && (ticking == 0 || Audio.ButtonWordsActive); }
  bool trialStart = false;  // the start-up's trial: the microphone is left alone
  // The grammars made for the sets of words in use (the words joined), the
  // sets in the order they were last listened for (the latest last), the
  // names of those made for a box, and the set the recognizer listens for now.
  QMap<QString, QString> grammarNames;
  QStringList lastListened;
  QSet<QString> boxGrammars;
  int grammarsMade = 0;
  QString wordsInUse;
  QTimer* follow = nullptr;
};

// The quiet heard once when the recognizer is loaded (5 seconds of 16-bit
// samples at 16 kHz), long enough for the decoder to let a silence go.
constexpr int kRoomQuietBytes = 16000 * 2 * 5;
// How many grammars of the words in use the recognizer keeps, for the
// table and for boxes: those heard lately are switched to again, never
// given twice. A table's grammar names the cards held, so it is seldom
// wanted again once its deal has moved on, and costs the decoder a few
// hundred kilobytes; a box's is small and wanted in every round (the
// end-of-round box, the questions).
constexpr int kTableGrammarsKept = 4;
constexpr int kBoxGrammarsKept = 12;
// How often the words in use are looked at while listening.
constexpr int kFollowWordsMs = 150;
Listening& L() {
  static Listening listening;
  return listening;
}

QTimer& Trigger(int which) {
  static std::array<QTimer*, 3> timers{};
  QTimer*& timer = timers[std::size_t(which)];
  if (!timer) {
    timer = new QTimer;
    timer->setSingleShot(true);
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, [which] {
      if (which == 0)
        MainListenTrigger_Timer();
      else
        DialogListenTrigger_Timer();
    });
  }
  return *timer;
}

void DeliverNext() {
  Listening& l = L();
  while (l.Free() && !l.pending.empty()) {
    const Listening::Pending next = l.pending.front();
    l.pending.pop_front();
    // The rest of an utterance said to the table is not the answer to a
    // box its first words opened, nor a box's word the table's or another
    // box's, and is let go.
    if (next.box != (Audio.ButtonWordsActive ? l.opening : 0)) continue;
    Listener.WordBeginsCommand = next.beginsCommand;
    Listener.WordBeginsUtterance = next.beginsUtterance;
    Listener.WordEndsUtterance = next.endsUtterance;
    Listener.WordInDoubt = next.inDoubt;
    RecoContext_Recognition(next.word.Value, next.word.Display);
  }
}

// A tick begins and ends around the taking of its word.
void TickBegins() {
  --L().armed;
  ++L().ticking;
}
void WordTaken() {
  --L().ticking;
  DeliverNext();
}

// What the recognizer's own thread needs to know of each grammar given, as
// each utterance ends: the cards in use of one that names the other cards
// of the pack too (for the doubt about cards), and whether it was given
// while a command waits for its "okay" (for that "okay"'s refusal limit).
struct GrammarNotes {
  std::mutex lock;
  QMap<QString, QList<QStringList>> cards;
  QSet<QString> waiting;
};
GrammarNotes& NotesOfGrammars() {
  static GrammarNotes of;
  return of;
}
void NoteGrammar(const QString& name, const QList<QStringList>& cards, bool otherCards, bool waiting) {
  GrammarNotes& notes = NotesOfGrammars();
  const std::lock_guard<std::mutex> hold(notes.lock);
  if (otherCards) notes.cards.insert(name, cards);
  if (waiting) notes.waiting.insert(name);
}
void ForgetGrammarNotes(const QString& name) {
  GrammarNotes& notes = NotesOfGrammars();
  const std::lock_guard<std::mutex> hold(notes.lock);
  if (name.isEmpty()) {
    notes.cards.clear();
    notes.waiting.clear();
  } else {
    notes.cards.remove(name);
    notes.waiting.remove(name);
  }
}
QList<QStringList> CardsOfGrammar(const QString& name) {
  GrammarNotes& notes = NotesOfGrammars();
  const std::lock_guard<std::mutex> hold(notes.lock);
  return notes.cards.value(name);
}
bool GrammarOfAWaitingCommand(const QString& name) {
  GrammarNotes& notes = NotesOfGrammars();
  const std::lock_guard<std::mutex> hold(notes.lock);
  return notes.waiting.contains(name);
}

void ReleaseRecognizer() {
  Listening& l = L();
  if (l.follow) l.follow->stop();
  l.grammarNames.clear();
  l.lastListened.clear();
  l.boxGrammars.clear();
  l.grammarsMade = 0;
  l.wordsInUse.clear();
  l.recognizer.reset();
  ForgetGrammarNotes({});
  l.grammar = SpeechGrammar{};
  l.pending.clear();
  l.boxHearing = 0;
}

// Loads a grammar file into the recognizer; false, with the reason, when it
// cannot be used.
bool LoadGrammarFile(const QString& file, QString& why) {
  Listening& l = L();
  SpeechGrammar grammar = ReadSpeechGrammar(file);
  if (!grammar.Valid) {
    why = grammar.Error;
    return false;
  }
  // The start-up's trial loads no speech model: it only finds out whether
  // the recognizer would take the grammar.
  if (l.recognizer ? !LoadGrammarInto(*l.recognizer, grammar, why) : !GrammarAccepted(grammar, why)) return false;
  l.grammar = std::move(grammar);
  Listener.GrammarInUse = file;
  return true;
}

// Tells the player about his spoken commands: in a box over the game's
// window, held until the window shows while the start holds it.
void TellAboutListening(const QString& text) {
  if (Audio.ListeningNoticesHeld) {
    Audio.HeldListeningNotices << text;
    return;
  }
  ShowMessage(text, 1, "OK", "", "", "", 1, "Speech Recognition");
}

void StartHearing() {
  Listening& l = L();
  if (l.trialStart || l.recognizer->StartListening()) return;
  // Without a microphone the game goes on; the player is told once a run.
  if (Listener.MicrophoneNoticeShown) return;
  Listener.MicrophoneNoticeShown = true;
  TellAboutListening(
      "No microphone was found, so spoken commands cannot be heard.\r\n\r\n"
      "Connect a microphone and switch speech recognition off and on again\r\n"
      "on the Microphone page of the preferences.");
}

}  // namespace

void ResetListenerState() {
  Listener = ListenerState{};
  L().pending.clear();
  L().armed = L().ticking = 0;
}

void HoldListeningNotices() { Audio.ListeningNoticesHeld = true; }

void TellHeldListeningNotices() {
  TrapVoid(Loc("Speechrec:TellHeldListeningNotices"), [] {
    Audio.ListeningNoticesHeld = false;
    for (const QString& text : std::exchange(Audio.HeldListeningNotices, {})) TellAboutListening(text);
  });
}

void InstallSpokenWordTaker(SpokenWordTaker* taker) { installedTaker = taker; }

bool CheckSRInstalled() {
  return Trap<bool>(Loc("Speechrec:CheckSRInstalled"), false,
                    [] { return !platform::RecognizerModelFolder().isEmpty(); });
}

QString PersonalSpeechFile(const QString& defaultName) {
  // The player's name becomes part of a path only when it is a valid name.
  if (!ValidPlayerName(Records.PlayerName)) return {};
  return App.UserFilesFolder + "/" + Records.PlayerName.toLower() + "_" + defaultName;
}

QString GrammarFileToUse() {
  const QString personal = PersonalSpeechFile("cribgram.xml");
  if (Options.SRCustGram && !personal.isEmpty() && FileExists(personal)) return personal;
  return App.InstallFolder + "/cribgram.xml";
}

namespace {

// Short talk said on its own, with its sounds: while a command waits for its
// "okay", these are listened for beside it, so that a sound as brief as a
// lone "okay" is heard as what it is, not forced into "okay". The West
// Midlands voice's "oh" fitted "okay" better than its own "okay" did, and
// confirmed the play that waited; "hmm", "um", "hey" and "eh" were taken
// for "okay" by other voices. Each half of "okay" said alone is talk, in
// each of the ways the grammar gives "okay": "oh", and "eh", "hey" or
// "kay": a "hey" said through the microphone's faint hiss fits "kay", and
// with nothing nearer the decoder heard the hiss before it as the "o" of
// "okay" and took it. A clipped "'kay" said alone is talk too: the play
// waits for an "okay" said whole.
struct TalkSound {
  const char* word;
  const char* sounds;
};
constexpr TalkSound kShortTalk[] = {
    {"oh", "OW"},   {"oh", "AH UW"},  {"oh", "AH OW"},  {"eh", "EY"},        {"eh", "AY"},   {"eh", "AA EY"},
    {"eh", "EH"},   {"hey", "HH EY"}, {"hey", "HH AY"}, {"hey", "HH AA EY"}, {"ah", "AA"},   {"uh", "AH"},
    {"um", "AH M"}, {"hmm", "HH M"},  {"er", "ER"},     {"kay", "K EY"},     {"kay", "K AY"}};

// The short talk listened for with a grammar: what the grammar says itself
// is heard as the grammar says it.
QStringList ShortTalkBeside(const SpeechGrammar& grammar) {
  QStringList talk;
  for (const TalkSound& t : kShortTalk)
    if (!grammar.Words.contains(t.word) && !talk.contains(t.word)) talk << t.word;
  return talk;
}

// The dictionary lines of the grammar's words and of the short talk heard
// beside them; nullopt, with the reason, when the model's dictionary lacks a
// word that the grammar gives no sounds.
std::optional<QString> GrammarDictionary(const SpeechGrammar& grammar, QString& error) {
  // The grammar's own sounds stand in for the model's.
  QStringList modelWords;
  QString own;
  for (const QString& word : grammar.Words) {
    const auto sound = grammar.OwnSounds.constFind(word);
    if (sound == grammar.OwnSounds.constEnd()) {
      modelWords.append(word);
      continue;
    }
    // The dictionary's way of giving a word's other sounds: word(2), word(3)...
    for (qsizetype n = 0; n < sound->size(); ++n)
      own += word + (n ? QString("(%1)").arg(n + 1) : QString()) + " " + sound->at(n) + "\n";
  }
  QMap<QString, int> said;
  for (const TalkSound& t : kShortTalk)
    if (!grammar.Words.contains(t.word)) {
      const int n = ++said[t.word];
      own += t.word + (n > 1 ? QString("(%1)").arg(n) : QString()) + " " + t.sounds + "\n";
    }
  QStringList missing;
  const QString dictionary = platform::RecognizerDictionary(modelWords, missing) + own;
  if (!missing.isEmpty()) {
    error = "no sounds are known for: " + missing.join(", ");
    return std::nullopt;
  }
  return dictionary;
}

}  // namespace

bool GrammarAccepted(const SpeechGrammar& grammar, QString& error) {
  return GrammarDictionary(grammar, error) && platform::RecognizerAccepts(grammar.Jsgf, error);
}

QString ListeningGrammar(const SpeechGrammar& grammar, const QStringList& words, const QList<QStringList>& cards,
                         bool box, bool commandWaits, bool wider) {
  // A box hears its captions one or more times: a remark that holds a
  // caption is heard as several of them (the decoder has nothing nearer to
  // put its other words into), and only a caption said alone is one phrase.
  // At the table "okay" said alone confirms a waiting command and nothing
  // else: with none waiting, a short command said before it ("done okay")
  // is not lost to an "okay" alone, which the game could only refuse.
  const QSet<QString> notAlone = box || commandWaits ? QSet<QString>{} : QSet<QString>{"OK"};
  // While a command waits for its "okay", a word that only begins a command
  // is not heard without the card or claim it names: a short "okay" (as the
  // West Midlands say it) was heard as "play" said alone, and the waiting
  // play was never confirmed. "Discard" said alone stays: it may follow the
  // cards it throws.
  const QSet<QString> notBare = commandWaits && !box ? QSet<QString>{"Play", "Select", "Declare"} : QSet<QString>{};
  // A lone "okay" is told from short talk said alone ("oh", "um") only when
  // both are listened for.
  const QStringList talk = commandWaits && !box ? ShortTalkBeside(grammar) : QStringList{};
  QSet<QString> listened(words.begin(), words.end());
  // Every card of the words (any of their ranks with any of their suits);
  // or only the cards given, a rank or a suit said alone being one of theirs.
  if (wider) return JsgfFor(grammar, listened, {}, box, notAlone, notBare, talk);
  if (!cards.isEmpty()) {
    QSet<QString> ofCards;
    for (const QStringList& card : cards)
      for (const QString& w : card) ofCards.insert(w);
    listened.removeIf(
        [&](const QString& w) { return (WhatRankSpoken(w) > 0 || WhatSuitSpoken(w) > 0) && !ofCards.contains(w); });
  }
  return JsgfFor(grammar, listened, cards, box, notAlone, notBare, talk);
}

HeardWord BoxWordHeard(const SpeechGrammar& grammar, const QString& heard) {
  const QStringList said = heard.simplified().toLower().split(' ', Qt::SkipEmptyParts);
  const std::vector<HeardWord> words = WordsHeard(grammar, heard);
  if (words.empty()) return {QString(), said.join(' ')};
  // The whole utterance is one phrase of the grammar: its written form.
  if (words.size() == 1)
    for (const SpokenPhrase& phrase : grammar.Phrases)
      if (phrase.Value == words.front().Value && phrase.Spoken == said) return words.front();
  return {words.front().Value, said.join(' ')};
}

namespace {

// The cards named in what was heard: a rank followed by a suit is one card;
// a rank or a suit said alone stands as it is (0 for the part not said).
struct CardNamed {
  int rank = 0;
  int suit = 0;
  bool operator==(const CardNamed&) const = default;
  bool operator<(const CardNamed& o) const { return rank != o.rank ? rank < o.rank : suit < o.suit; }
};
std::vector<CardNamed> CardsNamed(const SpeechGrammar& grammar, const QString& heard) {
  std::vector<CardNamed> cards;
  bool rankWaiting = false;
  for (const HeardWord& w : WordsHeard(grammar, heard)) {
    const int rank = WhatRankSpoken(w.Value), suit = WhatSuitSpoken(w.Value);
    if (rank >= 1 && rank <= 13) {
      cards.push_back({rank, 0});
      rankWaiting = true;
    } else if (suit > 0) {
      if (rankWaiting)
        cards.back().suit = suit;
      else
        cards.push_back({0, suit});
      rankWaiting = false;
    } else {
      rankWaiting = false;
    }
  }
  return cards;
}

// Whether a rank or suit said alone fits one of the cards named.
bool FitsOneOf(const CardNamed& part, const std::vector<CardNamed>& cards) {
  return std::any_of(cards.begin(), cards.end(), [&](const CardNamed& c) {
    return (part.rank == 0 || part.rank == c.rank) && (part.suit == 0 || part.suit == c.suit);
  });
}

// The whole cards among those named, sorted.
std::vector<CardNamed> WholeCards(const std::vector<CardNamed>& cards) {
  std::vector<CardNamed> whole;
  for (const CardNamed& c : cards)
    if (c.rank && c.suit) whole.push_back(c);
  std::sort(whole.begin(), whole.end());
  return whole;
}

}  // namespace

namespace {

// Whether another string's cards name something else than the cards heard
// (see CardDoubtGap): a card named twice says nothing of which was meant,
// the same whole cards with a rank or suit of them said again alone name
// nothing else, nor does a string naming every card heard as it was heard
// and more ("nine of hearts three" for "nine of hearts okay").
enum class Naming { Same, Other, NoCommand };
Naming NamingOf(const std::vector<CardNamed>& cards, const std::vector<CardNamed>& named) {
  const std::vector<CardNamed> whole = WholeCards(cards), otherWhole = WholeCards(named);
  if (std::adjacent_find(otherWhole.begin(), otherWhole.end()) != otherWhole.end()) return Naming::NoCommand;
  const bool same = otherWhole == whole &&
                    std::all_of(named.begin(), named.end(), [&](const CardNamed& c) { return FitsOneOf(c, cards); }) &&
                    std::all_of(cards.begin(), cards.end(), [&](const CardNamed& c) { return FitsOneOf(c, named); });
  if (same) return Naming::Same;
  if (std::all_of(cards.begin(), cards.end(),
                  [&](const CardNamed& c) { return std::find(named.begin(), named.end(), c) != named.end(); }))
    return Naming::Same;
  return Naming::Other;
}

}  // namespace

double CardDoubtGap(const SpeechGrammar& grammar, const platform::HeardUtterance& heard) {
  const std::vector<CardNamed> cards = CardsNamed(grammar, heard.Words);
  if (cards.empty()) return std::numeric_limits<double>::infinity();
  for (const platform::HeardUtterance::Other& other : heard.Others)
    if (NamingOf(cards, CardsNamed(grammar, other.Words)) == Naming::Other) return other.Behind;
  return std::numeric_limits<double>::infinity();
}

namespace {

// The wider hearing's nearest word strings naming the whole cards heard and
// naming a card not in use (see NotHeldAhead), each null when none does.
struct WiderNearest {
  const platform::HeardUtterance::Other* held = nullptr;
  const platform::HeardUtterance::Other* notHeld = nullptr;
};
WiderNearest NearestInWider(const SpeechGrammar& grammar, const platform::HeardUtterance& heard,
                            const QList<QStringList>& inUse) {
  WiderNearest nearest;
  const std::vector<CardNamed> whole = WholeCards(CardsNamed(grammar, heard.Words));
  if (whole.empty()) return nearest;
  std::vector<CardNamed> used;
  for (const QStringList& card : inUse) used.push_back({WhatRankSpoken(card.value(0)), WhatSuitSpoken(card.value(1))});
  // The wider hearing's strings are best first: the first of each kind is its nearest.
  for (const platform::HeardUtterance::Other& other : heard.Wider) {
    const std::vector<CardNamed> named = WholeCards(CardsNamed(grammar, other.Words));
    if (std::adjacent_find(named.begin(), named.end()) != named.end()) continue;
    const bool outside = std::any_of(named.begin(), named.end(), [&](const CardNamed& c) {
      return std::find(used.begin(), used.end(), c) == used.end();
    });
    if (outside && !nearest.notHeld) nearest.notHeld = &other;
    if (!outside && named == whole && !nearest.held) nearest.held = &other;
  }
  return nearest;
}

}  // namespace

double NotHeldAhead(const SpeechGrammar& grammar, const platform::HeardUtterance& heard,
                    const QList<QStringList>& inUse) {
  const WiderNearest nearest = NearestInWider(grammar, heard, inUse);
  if (!nearest.notHeld) return -std::numeric_limits<double>::infinity();
  if (!nearest.held) return std::numeric_limits<double>::infinity();
  return nearest.held->Behind - nearest.notHeld->Behind;
}

double RefusalLimitFor(const SpeechGrammar& grammar, const platform::HeardUtterance& heard, bool commandWaits,
                       double limit, double okayLimit) {
  if (!commandWaits || limit <= 0) return limit;
  const std::vector<HeardWord> words = WordsHeard(grammar, heard.Words);
  return words.size() == 1 && words.front().Value == "OK" ? std::max(limit, okayLimit) : limit;
}

void JudgeCardsHeard(const SpeechGrammar& grammar, platform::HeardUtterance& heard, const QList<QStringList>& inUse,
                     const CardLimits& limits) {
  // A card carried out that the player did not name costs far more than a
  // "Say again": when the nearest word string that names other cards fits
  // the sounds almost as well as the words heard, they are not trusted.
  if (CardDoubtGap(grammar, heard) < limits.doubt) {
    heard.Refused = true;
    return;
  }
  const double ahead = NotHeldAhead(grammar, heard, inUse);
  // The card not in use was said: the game is given it, shows it and asks
  // again, as for any card the player does not hold.
  if (ahead > limits.refusal)
    heard.Words = NearestInWider(grammar, heard, inUse).notHeld->Words;
  else if (ahead > limits.wait)
    heard.InDoubt = true;
}

namespace {

// The limits in use, read on the recognizer's thread as each utterance ends.
struct LimitsInUse {
  std::mutex lock;
  CardLimits limits;
};
LimitsInUse& CardLimitsKept() {
  static LimitsInUse kept;
  return kept;
}

}  // namespace

void SetCardLimits(const CardLimits& limits) {
  const std::lock_guard<std::mutex> hold(CardLimitsKept().lock);
  CardLimitsKept().limits = limits;
}

CardLimits CardLimitsInUse() {
  const std::lock_guard<std::mutex> hold(CardLimitsKept().lock);
  return CardLimitsKept().limits;
}

bool CardHeardInDoubt(const SpeechGrammar& grammar, const platform::HeardUtterance& heard) {
  return CardDoubtGap(grammar, heard) < kCardDoubtMargin;
}

bool LoadGrammarInto(platform::SpeechRecognizer& recognizer, const SpeechGrammar& grammar, QString& error) {
  const std::optional<QString> dictionary = GrammarDictionary(grammar, error);
  if (!dictionary) return false;
  if (!recognizer.Load(grammar.Jsgf, *dictionary)) {
    error = recognizer.ErrorText();
    return false;
  }
  recognizer.SetDoubt([grammar](platform::HeardUtterance& heard) {
    JudgeCardsHeard(grammar, heard, CardsOfGrammar(heard.Grammar), CardLimitsInUse());
  });
  recognizer.SetRefusalLimit([grammar](const platform::HeardUtterance& heard) {
    return RefusalLimitFor(grammar, heard, GrammarOfAWaitingCommand(heard.Grammar),
                           platform::SpeechRecognizer::RefusalMarginInUse());
  });
  return true;
}

void HearTheRoomsQuiet(platform::SpeechRecognizer& recognizer) {
  recognizer.HearSamples(QByteArray(kRoomQuietBytes, 0));
}

void InitListen(int mode) {
  Listening& l = L();
  try {
    if (mode == 1) {
      Audio.SpeechRecAvailable = CheckSRInstalled();
      if (!Audio.SpeechRecAvailable) return;
    } else if (!Audio.SpeechRecAvailable) {
      return;
    }
    if (Listener.SpeechRecActive || !Options.SpeechRecBeta || !Audio.SpeechRecAvailable) return;
    if (l.recognizer) return;
    // The speech model is loaded when recognition is switched on, not by
    // the start-up's trial.
    if (!l.trialStart) {
      l.recognizer = std::make_unique<platform::SpeechRecognizer>();
      QObject::connect(l.recognizer.get(), &platform::SpeechRecognizer::Heard,
                       [](const QString& words, const QString& grammar, int hearing, bool inDoubt) {
                         TrapVoid(Loc("Icons:RecoContext_Recognition", words),
                                  [&] { HearUtterance(words, grammar, hearing, inDoubt); });
                       });
      QObject::connect(l.recognizer.get(), &platform::SpeechRecognizer::Refused,
                       [] { TrapVoid(Loc("Icons:RecoContext_Recognition"), [] { HearRefusal(); }); });
    }
    const QString installed = App.InstallFolder + "/cribgram.xml";
    const QString chosen = GrammarFileToUse();
    QString why;
    if (!LoadGrammarFile(chosen, why)) {
      if (chosen != installed) {
        // A personal grammar that fails is no longer chosen, and the
        // installed one is used instead; the player learns why, and his
        // file stays as it is, to be chosen again once it is mended.
        Options.SRCustGram = 0;
        IniWrite(Records.PlayerName, "SRCustGram", 0, 99);
        TellAboutListening("Your speech grammar\r\n" + chosen + "\r\ncannot be used: " + why + ".\r\n\r\n" +
                           "The installed grammar is used instead. Your file has not been changed;\r\n" +
                           "choose it again on the Microphone page of the preferences once it is mended.");
      }
      if (chosen == installed || !LoadGrammarFile(installed, why)) {
        // Without a usable installed grammar recognition stays off, and the player is told.
        ReleaseRecognizer();
        TellAboutListening("The installed speech grammar\r\n" + installed + "\r\ncannot be used: " + why +
                           ".\r\n\r\nSpoken commands are off. Reinstall Duravozo to mend it.");
        return;
      }
    }
    Listener.SpeechRecActive = true;
    if (l.trialStart) return;
    // Each word is listened for only where it means something: a box's
    // captions while it is up, the game's commands of the phase otherwise.
    if (!l.follow) {
      l.follow = new QTimer(QCoreApplication::instance());
      l.follow->setInterval(kFollowWordsMs);
      QObject::connect(l.follow, &QTimer::timeout, [] { FollowWordsInUse(); });
    }
    FollowWordsInUse();
    l.follow->start();
    // The microphone's thread is ended with the program, before the objects it uses go.
    static bool stopsWithProgram = false;
    if (!stopsWithProgram && QCoreApplication::instance()) {
      QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { ResetSpeechRec(); });
      stopsWithProgram = true;
    }
    Taker().ShowTrainingMenu(true);
    HearTheRoomsQuiet(*l.recognizer);
    StartHearing();
  } catch (const ProgramError& e) {
    ReportProgramError(e.number(), QString::fromStdString(e.what()), Loc("Icons:InitListen", mode), 0);
  } catch (const std::exception&) {
    ReleaseRecognizer();
    Listener.SpeechRecActive = false;
  }
}

void ResetSpeechRec() {
  TrapVoid(Loc("Icons:ResetSpeechRec"), [] {
    if (!Listener.SpeechRecActive) return;
    ReleaseRecognizer();
    Taker().ShowTrainingMenu(false);
    Listener.SpeechRecActive = false;
    GoDoEvents();
  });
}

void CheckSpeechRec() {
  TrapVoid(Loc("Speechrec:CheckSpeechRec"), [] {
    const Flag16 enabled = Options.SpeechRecBeta, personal = Options.SRCustGram;
    Options.SpeechRecBeta = -1;
    Options.SRCustGram = 0;
    L().trialStart = true;
    InitListen(1);
    L().trialStart = false;
    Options.SpeechRecBeta = 0;
    Audio.SpeechRecAvailable = Listener.SpeechRecActive;
    if (Listener.SpeechRecActive) ResetSpeechRec();
    Options.SpeechRecBeta = enabled;
    Options.SRCustGram = personal;
  });
}

void SAPI5Train() {
  TrapVoid(Loc("Speechrec:SAPI5Train"), [] {
    // This recognizer learns nothing from the player's voice: it offers no
    // training of its own, and the game says so plainly.
    platform::SystemBox("User Speech Training is not available.", kProgramName, platform::BoxIcon::None);
  });
}

void RecoContext_Recognition(const QString& word, const QString& text) {
  TrapVoid(Loc("Icons:RecoContext_Recognition", word, text), [&] {
    if (!Options.SpeechRecBeta || Audio.MicrophoneMuted) return;
    // A box waiting for its answer takes words even while the game is busy.
    if ((Game.CardActionBusy || Game.PointerEventBusy || Game.MustWait) && !Audio.ButtonWordsActive) return;
    Listener.RecognisedText = text;
    Listener.RecognisedWord = word;
    if (word != "OK") {
      Listener.PrevListenState = Listener.ListenState;
      Listener.ListenState = kListenIncomplete;
    }
    QTimer& timer = Trigger(Audio.ButtonWordsActive ? (App.MessageBoxOpen ? 2 : 1) : 0);
    // A newer word before the tick replaces the older one, as the recognizer's would.
    if (!timer.isActive()) ++L().armed;
    timer.start();
  });
}

namespace {

// The words of one utterance wait to be taken one after the other. One
// that opens with a verb or a game command begins a command of its own
// ("discard" said alone may still follow the cards it throws).
void TakeUtterance(const std::vector<HeardWord>& words, bool inDoubt) {
  const int first = WhatTypeIsIt(words.front().Value);
  const bool begins = IsActionKind(first) && !(words.size() == 1 && first == kWordCardVerb);
  for (std::size_t i = 0; i < words.size(); ++i)
    L().pending.push_back({.word = words[i],
                           .beginsCommand = i == 0 && begins,
                           .beginsUtterance = i == 0,
                           .endsUtterance = i + 1 == words.size(),
                           .inDoubt = inDoubt,
                           .box = Audio.ButtonWordsActive ? L().opening : 0});
  DeliverNext();
}

// The key of a set of words and cards in use: the words and the cards, each
// sorted, joined.
QString WordsInUseKey(QStringList words, const QList<QStringList>& cards, bool commandWaits, bool otherCards) {
  words.sort();
  words.removeDuplicates();
  QStringList named;
  for (const QStringList& card : cards) named.append(card.join(' '));
  named.sort();
  // A box's grammar is the same whether or not words are held.
  const bool waitsApart = commandWaits && !Audio.ButtonWordsActive;
  return words.join('|') + "#" + named.join('|') + (otherCards ? "#others" : "") + (waitsApart ? "#waiting" : "");
}

// Whether an utterance heard with a grammar, begun in a hearing (below 0:
// not known), is one the listener takes now: while a box is up, only what
// was begun since the box opened, heard with the box's own grammar (an
// utterance begun before was meant for the table or for another box, even
// one with the same words); otherwise anything not heard with a box's.
bool HeardForWhatListensNow(const QString& grammar, int hearing) {
  Listening& l = L();
  if (!Audio.ButtonWordsActive) return !l.boxGrammars.contains(grammar);
  return l.boxGrammars.contains(grammar) && (hearing < 0 || hearing >= l.boxHearing) &&
         l.grammarNames.value(WordsInUseKey(Taker().WordsInUse(), Taker().CardsInUse(), Listener.SpokenWordCount > 0,
                                            Taker().OtherCardsInUse())) == grammar;
}

// Lets go of the grammars of one kind (a box's or the table's) listened for
// longest ago, until there is room for one more of that kind; the grammar
// in use, or wanted next, stays.
void LetOldGrammarsGo(bool box) {
  Listening& l = L();
  QStringList ofKind;  // the oldest first
  for (const QString& key : l.lastListened)
    if (l.boxGrammars.contains(l.grammarNames.value(key)) == box) ofKind << key;
  int left = int(ofKind.size());
  for (const QString& key : ofKind) {
    if (left < (box ? kBoxGrammarsKept : kTableGrammarsKept)) break;
    const QString name = l.grammarNames.value(key);
    if (!l.recognizer->RemoveGrammar(name)) continue;
    ForgetGrammarNotes(name);
    l.grammarNames.remove(key);
    l.boxGrammars.remove(name);
    l.lastListened.removeOne(key);
    --left;
  }
}

}  // namespace

void HearUtterance(const QString& heard, const QString& grammar, int hearing, bool inDoubt) {
  if (!grammar.isEmpty() && !HeardForWhatListensNow(grammar, hearing)) {
    HearRefusal();
    return;
  }
  // A box is answered by a whole utterance: it takes one word of it, with
  // all that was said as its text, and a remark that holds a caption is
  // thus told from the caption said alone.
  if (Audio.ButtonWordsActive) {
    const HeardWord word = BoxWordHeard(L().grammar, heard);
    if (word.Value.isEmpty()) {
      HearRefusal();
      return;
    }
    L().pending.push_back({.word = word, .box = L().opening});
    DeliverNext();
    return;
  }
  const std::vector<HeardWord> words = WordsHeard(L().grammar, heard);
  if (words.empty()) {
    HearRefusal();
    return;
  }
  TakeUtterance(words, inDoubt);
}

void HearRefusal() {
  // Heard as the words are: not while the game is busy, unless a box waits
  // for its answer, and not while words wait to be taken.
  if (!Options.SpeechRecBeta || Audio.MicrophoneMuted) return;
  if ((Game.CardActionBusy || Game.PointerEventBusy || Game.MustWait) && !Audio.ButtonWordsActive) return;
  if (SpokenWordsPending()) return;
  Taker().Refused();
}

void HearWords(const QStringList& words, bool inDoubt) {
  std::vector<HeardWord> heard;
  for (const QString& word : words) heard.push_back({word, word});
  if (!heard.empty()) TakeUtterance(heard, inDoubt);
}

bool HeldWordsInDoubt() {
  const auto& doubt = Listener.SpokenWordsInDoubt;
  const int held = std::clamp(int(Listener.SpokenWordCount), 0, kMaxSpokenWords);
  return std::any_of(doubt.begin() + 1, doubt.begin() + 1 + held, [](bool d) { return d; });
}

bool SpokenWordsPending() { return L().armed > 0 || L().ticking > 0 || !L().pending.empty(); }

platform::SpeechRecognizer* ActiveRecognizer() { return L().recognizer.get(); }

void FollowWordsInUse() {
  TrapVoid(Loc("Icons:FollowWordsInUse"), [] {
    Listening& l = L();
    if (!l.recognizer || !l.grammar.Valid) return;
    const QStringList words = Taker().WordsInUse();
    const QList<QStringList> cards = Taker().CardsInUse();
    const bool commandWaits = Listener.SpokenWordCount > 0;
    const bool otherCards = Taker().OtherCardsInUse();
    const QString key = WordsInUseKey(words, cards, commandWaits, otherCards);
    if (key == l.wordsInUse) return;
    QString name = words.isEmpty() ? QString(platform::SpeechRecognizer::kAllWords) : l.grammarNames.value(key);
    if (name.isEmpty()) {
      const bool box = Audio.ButtonWordsActive;
      const QString jsgf = ListeningGrammar(l.grammar, words, cards, box, commandWaits);
      // Words of which the grammar has no phrase leave the grammar in use as it is.
      if (jsgf.isEmpty()) return;
      // With the other cards, what is heard with the cards in use is heard
      // with every card too.
      const QString wider = otherCards ? ListeningGrammar(l.grammar, words, cards, box, commandWaits, true) : QString();
      // The grammar of a set of words is given once and kept.
      LetOldGrammarsGo(box);
      name = "words" + QString::number(++l.grammarsMade);
      NoteGrammar(name, cards, otherCards, commandWaits && !box);
      if (!l.recognizer->AddGrammar(name, jsgf, false, wider)) return;
      l.grammarNames.insert(key, name);
      if (box) l.boxGrammars.insert(name);
    }
    if (!l.recognizer->UseGrammar(name)) return;
    l.wordsInUse = key;
    if (!l.grammarNames.contains(key)) return;
    l.lastListened.removeOne(key);
    l.lastListened.append(key);
  });
}

void ListenAfresh() {
  TrapVoid(Loc("Icons:ListenAfresh"), [] {
    Listening& l = L();
    ++l.opening;
    if (l.recognizer) l.boxHearing = l.recognizer->HearAfresh();
    FollowWordsInUse();
    // Words heard for the box before are let go.
    DeliverNext();
  });
}

void SayListening() {
  if (Listener.SpeechRecActive) SpeakOut(0, "I am listening.");
}

void MainListenTrigger_Timer() {
  TickBegins();
  TrapVoid(Loc("Icons:MainListenTrigger_Timer"), [] {
    Taker().ProcessWord();
    // A complete command is carried out at once when its kind needs no "OK",
    // unless what was heard of it is in doubt.
    if (Listener.ListenState == kListenComplete && !HeldWordsInDoubt()) {
      const bool game = Listener.SpokenWordKinds[1] == 100;
      if (!(game ? Options.SRConfGameNow : Options.SRConfActNow)) {
        // The confirmation the program gives itself is an "okay" said alone.
        Listener.RecognisedWord = "OK";
        Listener.WordBeginsUtterance = Listener.WordEndsUtterance = true;
        Taker().ProcessWord();
      }
    }
  });
  WordTaken();
}

void DialogListenTrigger_Timer() {
  TickBegins();
  TrapVoid(Loc("Icons:DialogListenTrigger_Timer"), [] {
    Taker().ProcessDialog();
    if (Listener.ListenState == kListenComplete && !Options.SRConfDialogNow) {
      // The confirmation the program gives itself is an "okay" said alone.
      Listener.RecognisedWord = "OK";
      Listener.RecognisedText = "OK";
      Taker().ProcessDialog();
    }
  });
  WordTaken();
}

void ResetSpeechActions() {
  TrapVoid(Loc("Speechrec:ResetSpeechActions"), [] {
    // The status line is redrawn only when spoken words show in it: a click
    // of a player who does not speak leaves a prompt there alone.
    const bool wordsShown = !Layout.SpeechWordsText.isEmpty();
    Listener.SpokenWordCount = 0;
    Audio.ButtonWordsActive = false;
    Audio.RoundWordsActive = false;
    Listener.ListenState = kListenIncomplete;
    Listener.PrevListenState = kListenIncomplete;
    Layout.SpeechWordsState = 0;
    Layout.SpeechWordsText.clear();
    Audio.SpeechClicking = false;
    Listener.AcceptedWordCount = 0;
    Listener.SpeechRejectOffset = 0;
    Layout.SpeechWordsWidth = 0;
    Layout.SpeechWordsHeld = false;
    if (wordsShown) DrawButtonDown(kBarStatusField);
  });
}
