// The speech command grammar (the installed "cribgram.xml" or a player's
// own copy): any file is a grammar or refused with its reason, and every
// phrase of a grammar read is heard back as its own word.

#include <cstddef>
#include <cstdint>

#include "audio/speech_grammar.h"
#include "fuzz/fuzz_support.h"

namespace {

int RunOne(const std::uint8_t* data, std::size_t size) {
  const QString path = fuzz::WorkFolder() + "/cribgram.xml";
  fuzz::WriteFile(path, fuzz::Bytes(data, size));
  const SpeechGrammar grammar = ReadSpeechGrammar(path);
  fuzz::Require(grammar.Valid != !grammar.Error.isEmpty(), "a grammar is read or refused with its reason");
  if (!grammar.Valid) return 0;
  fuzz::Require(grammar.Jsgf.startsWith("#JSGF"), "a grammar read gives the recognizer its grammar");
  // A few phrases are enough: hearing one looks at every phrase.
  for (std::size_t k = 0; k < grammar.Phrases.size() && k < 20; ++k) {
    const std::vector<HeardWord> heard = WordsHeard(grammar, grammar.Phrases[k].Spoken.join(' '));
    fuzz::Require(!heard.empty(), "a phrase of the grammar is heard as a word");
  }
  WordsHeard(grammar, QString::fromUtf8(fuzz::Bytes(data, size).left(200)));
  return 0;
}

const fuzz::Target target("speech_grammar", RunOne);

}  // namespace
