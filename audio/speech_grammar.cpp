/*
 * Turns an XML phrase grammar into JSGF text for a recognizer, and turns recognized words back
 * into phrase values. ReadSpeechGrammar loads the file and ParseSpeechGrammar runs a Reader over
 * it, which walks the XML once and gathers rules, words, sounds and phrases before it writes the
 * JSGF. A mistake in the form throws GrammarFault, which ends as the Error text of the result.
 * WordsHeard works later, from the collected Phrases alone.
 */
#include "audio/speech_grammar.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <algorithm>
#include <stdexcept>

namespace {

// A failure of the file's form, with the reason the caller keeps.
struct GrammarFault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void Fault(const QString& why) { throw GrammarFault(why.toStdString()); }

// Lower-case letters and apostrophes, starting with a letter: "don't" passes, "7" and "re-deal" do
// not, so numbers must be spelt out.
const QRegularExpression& WordForm() {
  static const QRegularExpression form("^[a-z][a-z']*$");
  return form;
}

const QRegularExpression& NameForm() {
  static const QRegularExpression form("^[A-Za-z][A-Za-z0-9_]*$");
  return form;
}

// Groups of capitals parted by single spaces, each with an optional digit 0 to 2, such as "HH AH0
// L OW1".
const QRegularExpression& SoundForm() {
  static const QRegularExpression form("^[A-Z]+[0-2]?( [A-Z]+[0-2]?)*$");
  return form;
}

// A grammar is a few kilobytes of phrases; a file far beyond that, or one
// nested deeper than any grammar needs, is not one (and reading it whole, or
// following its nesting, would cost memory and stack without end).
constexpr qint64 kLargestGrammar = 1024 * 1024;
constexpr int kDeepestNesting = 32;

// Used for one text and then dropped, as the collected members are not reset. Methods that read an
// element return after consuming its end tag; the loops of their callers rely on that to stop at
// the right level.
class Reader {
 public:
  explicit Reader(const QByteArray& text) : xml_(text) {}

  SpeechGrammar Read() {
    SpeechGrammar g;
    if (!NextElement() || xml_.name() != QLatin1String("GRAMMAR")) Fault("the file holds no GRAMMAR");
    QStringList top;
    while (NextElement()) {
      if (xml_.name() == QLatin1String("LEXICON")) {
        ReadLexicon(g);
      } else if (xml_.name() == QLatin1String("RULE")) {
        const QString name = xml_.attributes().value("NAME").toString();
        if (!NameForm().match(name).hasMatch()) Fault("a rule has no usable NAME");
        if (rules_.contains(name)) Fault("the rule " + name + " is given twice");
        const bool active = xml_.attributes().value("TOPLEVEL").compare(QLatin1String("ACTIVE")) == 0;
        // Reads the whole body up to the rule's end tag, so the attributes must be taken before
        // it.
        const QString body = Sequence();
        if (body.isEmpty()) Fault("the rule " + name + " is empty");
        rules_.insert(name, body);
        if (active) top.append(name);
      } else {
        Fault("unexpected element " + xml_.name().toString());
      }
    }
    // Malformed XML merely ends the reading loops, so the error has to be looked for here, before
    // the partial result is used.
    if (xml_.hasError()) Fault(xml_.errorString());
    if (top.isEmpty()) Fault("no rule may be said on its own");
    // Checked after the last rule, so a rule may refer to one defined further down.
    for (const QString& ref : std::as_const(refs_))
      if (!rules_.contains(ref)) Fault("the rule " + ref + " is not defined");

    g.Jsgf = "#JSGF V1.0;\ngrammar duravozo;\npublic <utterance> = ";
    QStringList alternatives;
    // The r_ prefix keeps a rule that is itself named "utterance" apart from the public rule.
    for (const QString& name : top) alternatives.append("<r_" + name + ">");
    g.Jsgf += alternatives.join(" | ") + ";\n";
    for (auto rule = rules_.cbegin(); rule != rules_.cend(); ++rule)
      g.Jsgf += "<r_" + rule.key() + "> = " + rule.value() + ";\n";
    // A QSet has no fixed order; sorting gives the same list for the same grammar.
    g.Words = QStringList(words_.begin(), words_.end());
    g.Words.sort();
    g.Phrases = std::move(phrases_);
    g.OwnSounds.insert(sounds_);
    g.Valid = true;
    return g;
  }

 private:
  // Moves to the next start element inside the current one; false at its end.
  bool NextElement() {
    while (!xml_.atEnd()) {
      const auto token = xml_.readNext();
      if (token == QXmlStreamReader::StartElement) return true;
      if (token == QXmlStreamReader::EndElement) return false;
      if (token == QXmlStreamReader::Characters && !xml_.isWhitespace()) Fault("text outside a phrase");
    }
    return false;
  }

  QStringList SpokenWords(const QString& text) {
    QStringList out;
    // Lower case here matches the lower-casing in WordsHeard; without it phrases would not be
    // found again.
    for (const QString& w : text.simplified().toLower().split(' ', Qt::SkipEmptyParts)) {
      if (!WordForm().match(w).hasMatch()) Fault("\"" + w + "\" cannot be said");
      words_.insert(w);
      out.append(w);
    }
    return out;
  }

  void ReadLexicon(SpeechGrammar&) {
    while (NextElement()) {
      if (xml_.name() != QLatin1String("W")) Fault("the LEXICON holds only W");
      const QString sound = xml_.attributes().value("PRON").toString().simplified();
      const QString word = xml_.readElementText().simplified().toLower();
      if (!WordForm().match(word).hasMatch() || !SoundForm().match(sound).hasMatch())
        Fault("a LEXICON entry is not a word with its sounds");
      // A word given twice keeps its last sounds.
      sounds_.insert(word, sound);
    }
  }

  // The JSGF of the children of the current element, in order.
  QString Sequence() {
    QStringList parts;
    while (!xml_.atEnd()) {
      const auto token = xml_.readNext();
      if (token == QXmlStreamReader::EndElement) break;
      if (token == QXmlStreamReader::Characters) {
        // Line breaks and indentation between elements are not speech.
        if (xml_.isWhitespace()) continue;
        parts.append(SpokenWords(xml_.text().toString()).join(' '));
      } else if (token == QXmlStreamReader::StartElement) {
        const QString part = Element();
        if (!part.isEmpty()) parts.append(part);
      }
    }
    return parts.join(' ');
  }

  // Gives the JSGF of one element: P becomes a group, O an optional part, L a choice and RULEREF a
  // rule name. An O of "please" followed by an L of the phrases "pass" and "go on" gives "[please]
  // ((pass) | (go on))". An empty P or O gives an empty text, which callers leave out.
  QString Element() {
    struct Level {
      explicit Level(int& depth) : depth_(depth) {
        // Counts the Element calls under way: 32 are allowed and the 33rd fails. The destructor
        // lowers the count on return, so siblings do not add up.
        if (++depth_ > kDeepestNesting) Fault("the phrases are nested too deeply");
      }
      ~Level() { --depth_; }
      int& depth_;
    } level(depth_);
    const auto name = xml_.name();
    if (name == QLatin1String("P")) {
      const auto attributes = xml_.attributes();
      if (attributes.hasAttribute("VAL")) {
        SpokenPhrase phrase;
        phrase.Value = attributes.value("VAL").toString().simplified();
        // readElementText accepts no child elements, so a phrase with VAL holds plain words.
        phrase.Spoken = SpokenWords(xml_.readElementText());
        // WordsHeard moves on by the length of the phrase it found; an empty phrase would keep it
        // in place for ever.
        if (phrase.Value.isEmpty() || phrase.Spoken.isEmpty()) Fault("a phrase with a value says nothing");
        phrase.Display =
            attributes.hasAttribute("DISP") ? attributes.value("DISP").toString() : phrase.Spoken.join(' ');
        // Taken before the phrase is moved into the list, which leaves its words unspecified.
        const QString text = phrase.Spoken.join(' ');
        phrases_.push_back(std::move(phrase));
        return "(" + text + ")";
      }
      const QString body = Sequence();
      return body.isEmpty() ? QString() : "(" + body + ")";
    }
    if (name == QLatin1String("O")) {
      const QString body = Sequence();
      return body.isEmpty() ? QString() : "[" + body + "]";
    }
    if (name == QLatin1String("L")) {
      QStringList choices;
      while (NextElement()) {
        const QString choice = Element();
        if (!choice.isEmpty()) choices.append(choice);
      }
      if (choices.isEmpty()) Fault("a choice offers nothing");
      return "(" + choices.join(" | ") + ")";
    }
    if (name == QLatin1String("RULEREF")) {
      const QString ref = xml_.attributes().value("NAME").toString();
      if (!NameForm().match(ref).hasMatch()) Fault("a RULEREF names no rule");
      refs_.insert(ref);
      // Moves past the end tag, which the caller would otherwise take for the end of its own
      // element.
      xml_.skipCurrentElement();
      return "<r_" + ref + ">";
    }
    Fault("unexpected element " + name.toString());
  }

  QXmlStreamReader xml_;
  int depth_ = 0;
  QMap<QString, QString> rules_;
  QSet<QString> refs_;
  QSet<QString> words_;
  QMap<QString, QString> sounds_;
  std::vector<SpokenPhrase> phrases_;
};

}  // namespace

// Only faults of form become an Error text; other exceptions pass through. Valid is set as the
// last step of Read, so a failed text does not get it.
SpeechGrammar ParseSpeechGrammar(const QByteArray& text) {
  try {
    if (text.size() > kLargestGrammar) Fault("the file is far too large for a grammar");
    return Reader(text).Read();
  } catch (const GrammarFault& fault) {
    SpeechGrammar g;
    g.Error = QString::fromStdString(fault.what());
    return g;
  }
}

SpeechGrammar ReadSpeechGrammar(const QString& file) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) {
    SpeechGrammar g;
    g.Error = "the file cannot be read";
    return g;
  }
  // One byte past the limit is enough to tell a file too large.
  return ParseSpeechGrammar(in.read(kLargestGrammar + 1));
}

// Goes from left to right and takes the longest phrase that starts at each position; of equally
// long ones the first in the grammar wins. With the phrases "two" and "two clubs", hearing "um two
// clubs" skips "um" and gives "two clubs" alone. Empty input gives an empty list.
std::vector<HeardWord> WordsHeard(const SpeechGrammar& grammar, const QString& heard) {
  const QStringList words = heard.simplified().toLower().split(' ', Qt::SkipEmptyParts);
  std::vector<HeardWord> out;
  for (int at = 0; at < words.size();) {
    const SpokenPhrase* best = nullptr;
    for (const SpokenPhrase& phrase : grammar.Phrases) {
      const int n = int(phrase.Spoken.size());
      // The length test comes first: std::equal would otherwise read beyond the last word heard.
      if (at + n > words.size() || (best && n <= int(best->Spoken.size()))) continue;
      if (std::equal(phrase.Spoken.begin(), phrase.Spoken.end(), words.begin() + at)) best = &phrase;
    }
    if (!best) {
      // No phrase starts here, so one word is dropped and the search goes on with the next.
      ++at;
      continue;
    }
    out.push_back({best->Value, best->Display});
    at += int(best->Spoken.size());
  }
  return out;
}
