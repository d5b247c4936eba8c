#pragma once
// The command grammar "cribgram.xml" read into what the recognizer needs: a
// JSGF grammar, the words it uses with the sounds the grammar gives itself,
// and the table of spoken phrases with the word the game takes from each.
// The recognizer hears whole utterances ("discard ace of hearts"); the
// phrase table turns one into the game's words ("Discard", "Ace", "Hearts"),
// which the listener then takes one at a time.

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct SpokenPhrase {
  QStringList Spoken;  // the phrase's words, lower case
  QString Value;       // the word the game takes
  QString Display;     // how the phrase is written (the recognised text)
};

struct HeardWord {
  QString Value;
  QString Display;
};

// A part of a rule, as the file gives it: spoken words, a phrase that gives
// the game a word, a sequence, an optional part, a choice, another rule.
struct GrammarPart {
  enum Kind { Words, Phrase, Sequence, Optional, Choice, RuleRef };
  Kind kind = Sequence;
  QString text;   // Words and Phrase: the spoken words; RuleRef: the rule's name
  QString value;  // Phrase: the word the game takes
  std::vector<GrammarPart> parts;
  // A choice's part: how likely it is said beside the others (1 unless the
  // file gives WEIGHT).
  double weight = 1;
};

struct SpeechGrammar {
  bool Valid = false;
  QString Error;                         // why the file could not be read
  QString Jsgf;                          // the grammar for the recognizer, every word of it
  QMap<QString, GrammarPart> Rules;      // each rule's body
  QStringList TopRules;                  // the rules that may be said on their own
  QStringList Words;                     // every word the grammar uses, lower case, sorted
  QMap<QString, QStringList> OwnSounds;  // pronunciations the file itself gives, each word's in order
  std::vector<SpokenPhrase> Phrases;
};

// Reads a grammar file; Valid is false (with Error) for a missing file, one
// that is not a well-formed grammar, or one far larger (over a megabyte) or
// more deeply nested (over 32 levels) than a grammar is.
SpeechGrammar ReadSpeechGrammar(const QString& file);
SpeechGrammar ParseSpeechGrammar(const QByteArray& text);

// The grammar for the recognizer with only the phrases whose word is one of
// the words given: a sequence that needs a phrase left out goes with it, and
// so does a choice with nothing left. "" when nothing at all is left. With
// cards given (each its rank word and suit word, "5" "Hearts"), the rule
// "card" names only those cards, not every pairing of their ranks and suits.
// Repeated, an utterance is its phrases said one or more times. A word of
// notAlone is heard only with other words of the utterance, never said alone.
// A word of notBare is heard only with the rest of its phrase: a choice that
// says nothing but it is left out wherever it stands ("play" without its card).
// The words of talk (lower case, each a word the recognizer has the sounds
// of) are heard said alone beside the phrases, as no phrase: an utterance
// that fits one of them better than any phrase gives the game no word.
QString JsgfFor(const SpeechGrammar& grammar, const QSet<QString>& words, const QList<QStringList>& cards = {},
                bool repeated = false, const QSet<QString>& notAlone = {}, const QSet<QString>& notBare = {},
                const QStringList& talk = {});

// The game's words of what the recognizer heard, in order: the longest phrase
// that matches at each place; words of no phrase ("of", "and") are skipped.
std::vector<HeardWord> WordsHeard(const SpeechGrammar& grammar, const QString& heard);
