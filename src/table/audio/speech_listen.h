#pragma once
// Listening for spoken commands: whether recognition can be offered, starting
// and stopping it with the player's or the installed grammar, and each word
// heard. A recognition only records its word and arms a one-shot timer; the
// word is taken in that timer's tick by the command listener or, while a box
// waits for a spoken answer, by the box's listener. Both live above this
// layer and are reached through SpokenWordTaker.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "table/audio/speech_grammar.h"

namespace platform {
class SpeechRecognizer;
struct HeardUtterance;
}  // namespace platform

inline constexpr int kMaxSpokenWords = 50;

// One entry of a spoken command: a verb with one card, or with one claim.
struct SpokenCommand {
  QString Verb;  // an action word or empty
  QString Rank;  // a rank word, or a claim word in a declaration
  QString Suit;  // a suit word
  std::int16_t VerbKind = 0;
};

// Listen states.
inline constexpr std::int16_t kListenComplete = 1;  // a complete command waits for "OK"
inline constexpr std::int16_t kListenOpen = 2;      // it could be carried out but may go on
inline constexpr std::int16_t kListenIncomplete = 3;

struct ListenerState {
  bool SpeechRecActive = false;          // a grammar is loaded and words are taken
  QString RecognisedWord;                // the game's word of the last recognition
  QString RecognisedText;                // how it was written
  bool WordBeginsCommand = false;        // the word opens an utterance that begins a command of its own
  bool WordBeginsUtterance = true;       // the word is the first of its utterance
  bool WordEndsUtterance = true;         // the word is the last of its utterance
  bool UtteranceWordRefused = false;     // a word said before it in its utterance was refused
  bool WordInDoubt = false;              // its utterance was heard in doubt
  std::int16_t UtteranceHeldBefore = 0;  // the words held when its utterance began
  bool CardRestRefused = false;          // a rank of its utterance was refused: a suit after it goes too
  std::int16_t ListenStateBeforeCard = kListenIncomplete;       // the state before the last rank held
  std::int16_t ListenStateBeforeUtterance = kListenIncomplete;  // the state of the words held before it
  std::int16_t ListenState = kListenIncomplete;
  std::int16_t PrevListenState = kListenIncomplete;

  // The words of the command heard so far (slots 1..SpokenWordCount) and
  // the entries made of them (1..SpokenCommandCount; entry 0 stays empty).
  std::array<QString, kMaxSpokenWords + 1> SpokenWords;
  std::array<std::int16_t, kMaxSpokenWords + 1> SpokenWordKinds{};
  std::array<bool, kMaxSpokenWords + 1> SpokenWordsInDoubt{};
  std::int16_t SpokenWordCount = 0;
  std::array<SpokenCommand, kMaxSpokenWords + 1> SpokenCommands;
  std::int16_t SpokenCommandCount = 0;
  bool CommandIncomplete = false;
  bool CommandComplete = false;

  std::int16_t AcceptedWordCount = 0;  // words accepted when the field was last drawn
  double SpeechRejectOffset = 0;       // where the rejected word begins in the field, in pixels

  bool DeclareRefused = false;          // a spoken claim was cleared by marking its cards
  bool SpeechClearingDeclares = false;  // the spoken declarations are being taken back

  bool MicrophoneNoticeShown = false;  // "no microphone" is said once a run
  QString GrammarInUse;                // the grammar file loaded last
};

extern ListenerState Listener;
void ResetListenerState();

// What the listener tells the player (no microphone, a grammar that cannot
// be used) waits from HoldListeningNotices until TellHeldListeningNotices:
// the start holds it until the game's window shows, so that its boxes stand
// over the table.
void HoldListeningNotices();
void TellHeldListeningNotices();

// What the layer above does with the words (the game installs it; without
// one the words are dropped).
class SpokenWordTaker {
 public:
  virtual ~SpokenWordTaker() = default;
  // The command listener takes Listener.RecognisedWord.
  virtual void ProcessWord() {}
  // The open box takes Listener.RecognisedWord.
  virtual void ProcessDialog() {}
  // Shows or hides the training entry of the Admin menu.
  virtual void ShowTrainingMenu(bool) {}
  // The words that mean something now (the game's words, as the grammar's
  // phrases give them); only their phrases are listened for. Empty: every
  // word of the grammar.
  virtual QStringList WordsInUse() { return {}; }
  // The cards that can be named now, each its rank word and suit word
  // ("5", "Hearts"); empty: any card of the words in use.
  virtual QList<QStringList> CardsInUse() { return {}; }
  // Whether the other cards of the words in use are listened for too: a
  // card the player does not hold is heard as the card it is, not fitted
  // onto one he holds.
  virtual bool OtherCardsInUse() { return false; }
  // What was heard is no command: the player is asked to say it again.
  virtual void Refused() {}
};
void InstallSpokenWordTaker(SpokenWordTaker* taker);

// True when the recognizer and its model are installed.
bool CheckSRInstalled();
// The training of the recognizer (the Admin menu's "Speech Recognition Training").
void SAPI5Train();

// The player's personal copy of a speech file ("cribgram.xml",
// "cribspch.txt") in the User Files folder; "" while the player's name is
// not a valid one.
QString PersonalSpeechFile(const QString& defaultName);
// The grammar file listening starts with: the player's copy when chosen and
// present, else the installed one.
QString GrammarFileToUse();
// How much worse per frame, in the decoder's log units, the nearest word
// string naming other cards must fit the sounds than the words heard for
// a card heard to be carried out. On the benchmark's tuning deals no card
// misheard as another one held ("ten" as "two", "nine" as "eight") is
// carried out from a limit of about 0.75 up; 1.5 leaves room for voices it
// never heard, at the cost of asking again for some cards heard right (a
// hand's ranks of like sounds).
inline constexpr double kCardDoubtMargin = 1.5;
// Where the other cards of the pack are listened for beside the cards in
// use (the throw and the play), each utterance is heard twice: with the
// cards in use alone, which gives the words carried out, and with every
// card of the pack, which tells whether a card not in use fits the sounds
// better (see NotHeldAhead). A card not in use ahead by more than the
// refusal limit is what was said: the game shows it and asks again. One
// ahead by more than the waiting limit, but not by the refusal limit,
// leaves the reading of the cards in use waiting for an "okay" said on its
// own. On the speech benchmark's first two tuning deals of seed 52, cards
// held said right were heard with a card not held ahead by at most 0.1
// (and by 0.5 to 1 where the model truly heard another rank: "four" as
// "five", "ten" as "three"), cards not held said by at least 0.44; a
// waiting limit from 0.2 to 0.3 carries none of 32 out and 89-90 % of the
// commands, from 0.5 one card not held is carried out. The refusal limit
// asks again for every card not held up to 0.3, for 97 % at 0.5.
inline constexpr double kNotHeldWaitMargin = 0.25;
inline constexpr double kNotHeldRefusalMargin = 0.5;
// How much worse the nearest word string naming other cards fits than the
// words heard (infinity when none does, or nothing heard names a card). A
// string naming the same cards, perhaps with a rank or suit of them said
// again alone, names no other; nor does one naming every card heard and
// more, nor one naming a card twice.
double CardDoubtGap(const SpeechGrammar& grammar, const platform::HeardUtterance& heard);
// How much better per frame the wider hearing's nearest word string naming
// a card not in use fits the sounds than its nearest naming the whole cards
// heard (below 0: worse); minus infinity when nothing heard names a card or
// no string of the wider hearing names a card not in use, plus infinity
// when none names the cards heard. The cards in use are each a rank word
// and a suit word ("5", "Hearts").
double NotHeldAhead(const SpeechGrammar& grammar, const platform::HeardUtterance& heard,
                    const QList<QStringList>& inUse);
// The limits an utterance's cards are judged by.
struct CardLimits {
  double doubt = kCardDoubtMargin;         // cards in use against each other
  double wait = kNotHeldWaitMargin;        // a card not in use ahead: wait for "okay"
  double refusal = kNotHeldRefusalMargin;  // a card not in use ahead: it was said
};
// The limits the game's recognizer judges cards by (a test sets others to
// see what each outcome does at the table).
void SetCardLimits(const CardLimits& limits);
CardLimits CardLimitsInUse();
// How much worse per frame than the bare speech sounds an "okay" said
// alone may fit while a command waits for it before it is refused (the
// recognizer's own limit holds for all else). Heard with the grammar of a
// waiting command, the West Midlands voice's short "okay" fits 0.2 to 6
// worse (on a digitally silent microphone the worst), and under the
// recognizer's own limit was refused about half the time on a busy
// machine. On the speech benchmark (seeds 52 and 73) no room noise said
// while a play waits is heard as "okay" at any limit up to 12, and talk
// that begins with "okay" is refused for the speech outside the words
// heard, whatever this limit.
inline constexpr double kLoneOkayRefusalMargin = 7;
// The refusal limit for what was heard: the limit given, or for "okay" said
// alone while a command waits for it (commandWaits: heard with the grammar
// given then), the larger of it and okayLimit.
double RefusalLimitFor(const SpeechGrammar& grammar, const platform::HeardUtterance& heard, bool commandWaits,
                       double limit, double okayLimit = kLoneOkayRefusalMargin);
// Judges the cards named in what was heard: refused when the nearest word
// string naming other cards in use fits almost as well (kCardDoubtMargin);
// where the cards in use were heard with every card too, given the words of
// the card not in use that won by the refusal limit, or put in doubt when
// one is ahead by the waiting limit.
void JudgeCardsHeard(const SpeechGrammar& grammar, platform::HeardUtterance& heard,
                     const QList<QStringList>& inUse = {}, const CardLimits& limits = {});
// Whether the cards named in what was heard are refused (see above).
bool CardHeardInDoubt(const SpeechGrammar& grammar, const platform::HeardUtterance& heard);
// Loads a grammar into a recognizer, with the sounds of its words; what it
// hears of cards in doubt is refused.
bool LoadGrammarInto(platform::SpeechRecognizer& recognizer, const SpeechGrammar& grammar, QString& error);
// Whether a recognizer would take the grammar, found without loading the
// speech model; false, with the reason in error, when it would not.
bool GrammarAccepted(const SpeechGrammar& grammar, QString& error);

// Lets a freshly loaded recognizer hear a quiet room before the player's
// first word: a decoder fresh from loading fits its first utterance far
// worse than the same words later, and a short answer said first (a box's
// "Yes") was refused. The game does it once when recognition starts.
void HearTheRoomsQuiet(platform::SpeechRecognizer& recognizer);
// The grammar the recognizer listens with for the words (and cards) in
// use. A box's grammar takes its captions one or more times, so that a
// remark holding a caption ("yes please, two sugars") is heard as several
// words rather than forced into the caption alone.
// At the table, "okay" said alone is listened for only while a command
// waits for it. With the other cards (wider), every card of the ranks and
// suits of the words is named, not only the cards (in use) given; without,
// only the ranks and suits of the cards given are listened for.
QString ListeningGrammar(const SpeechGrammar& grammar, const QStringList& words, const QList<QStringList>& cards,
                         bool box, bool commandWaits, bool wider = false);
// What a box takes of an utterance: the game's word of its first phrase,
// and as its text the phrase's written form when the utterance is that
// phrase and nothing else, or else all that was heard. The value is ""
// when no phrase of the grammar was heard.
HeardWord BoxWordHeard(const SpeechGrammar& grammar, const QString& heard);

// The recognition event: one word with its written form.
void RecoContext_Recognition(const QString& word, const QString& text);
// An utterance the recognizer heard, in its own words ("play five of
// hearts"), with the name of the grammar it was heard with and the
// recognizer's hearing it began in: its game words are taken one after the
// other. While a box is up, only what was begun since it opened, heard with
// the box's own grammar, answers it; what the table's grammar heard is
// refused there, and so is what was begun before the box opened (said to
// another box with the same words), and what a box's grammar heard is
// refused once the box has closed. Without a grammar's name it is taken as
// heard with the words in use now, and without a hearing (below 0) as
// begun since the box opened.
// An utterance in doubt is carried out only once an "okay" said on its own
// confirms it.
void HearUtterance(const QString& heard, const QString& grammar = {}, int hearing = -1, bool inDoubt = false);
// What the recognizer heard was refused as no command (talk, noise).
void HearRefusal();
// The game's words of one utterance, taken one after the other.
void HearWords(const QStringList& words, bool inDoubt = false);
// Whether a word held of the command was heard in doubt: the command waits
// for an "okay" said on its own.
bool HeldWordsInDoubt();
// True while heard words wait to be taken.
bool SpokenWordsPending();
// The recognizer in use while listening (null otherwise).
platform::SpeechRecognizer* ActiveRecognizer();
// Listens from the next utterance on for the words that mean something now
// (the listener does so by itself, a few times a second).
void FollowWordsInUse();
// A box has opened or closed, or the box under it has taken its words back:
// the words in use are listened for from the next utterance on, and
// nothing heard or begun before answers the box that listens now. The
// boxes call it whenever they set or give back the words they take.
void ListenAfresh();

// The host tells the player that his words are heard, when recognition listens
// (at the start and when another player takes the table).
void SayListening();

// The ticks of the three one-shot timers.
void MainListenTrigger_Timer();
void DialogListenTrigger_Timer();
