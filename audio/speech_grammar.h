#pragma once
// The command grammar "cribgram.xml" read into what the recognizer needs: a
// JSGF grammar, the words it uses with the sounds the grammar gives itself,
// and the table of spoken phrases with the word the game takes from each.
// The recognizer hears whole utterances ("discard ace of hearts"); the
// phrase table turns one into the game's words ("Discard", "Ace", "Hearts"),
// which the listener then takes one at a time.

#include <QMap>
#include <QString>
#include <QStringList>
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

struct SpeechGrammar {
  bool Valid = false;
  QString Error;                     // why the file could not be read
  QString Jsgf;                      // the grammar for the recognizer
  QStringList Words;                 // every word the grammar uses, lower case, sorted
  QMap<QString, QString> OwnSounds;  // pronunciations the file itself gives
  std::vector<SpokenPhrase> Phrases;
};

// Reads a grammar file; Valid is false (with Error) for a missing file, one
// that is not a well-formed grammar, or one far larger (over a megabyte) or
// more deeply nested (over 32 levels) than a grammar is.
SpeechGrammar ReadSpeechGrammar(const QString& file);
SpeechGrammar ParseSpeechGrammar(const QByteArray& text);

// The game's words of what the recognizer heard, in order: the longest phrase
// that matches at each place; words of no phrase ("of", "and") are skipped.
std::vector<HeardWord> WordsHeard(const SpeechGrammar& grammar, const QString& heard);
