#include "table/audio/speech_grammar.h"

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

const QRegularExpression& WordForm() {
  static const QRegularExpression form("^[a-z][a-z']*$");
  return form;
}

const QRegularExpression& NameForm() {
  static const QRegularExpression form("^[A-Za-z][A-Za-z0-9_]*$");
  return form;
}

const QRegularExpression& SoundForm() {
  static const QRegularExpression form("^[A-Z]+[0-2]?( [A-Z]+[0-2]?)*$");
  return form;
}

// A grammar is a few kilobytes of phrases; a file far beyond that, or one
// nested deeper than any grammar needs, is not one (and reading it whole, or
// following its nesting, would cost memory and stack without end).
constexpr qint64 kLargestGrammar = 1024 * 1024;
constexpr int kDeepestNesting = 32;

// The rule that names one card, said only of the cards in use when they are given.
const QString kCardRule = "card";

QString WriteJsgf(const SpeechGrammar& grammar, const std::optional<QSet<QString>>& words);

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
        GrammarPart body = Sequence();
        if (body.parts.empty()) Fault("the rule " + name + " is empty");
        rules_.insert(name, std::move(body));
        if (active) top.append(name);
      } else {
        Fault("unexpected element " + xml_.name().toString());
      }
    }
    if (xml_.hasError()) Fault(xml_.errorString());
    if (top.isEmpty()) Fault("no rule may be said on its own");
    for (const QString& ref : std::as_const(refs_))
      if (!rules_.contains(ref)) Fault("the rule " + ref + " is not defined");

    g.Rules = std::move(rules_);
    g.TopRules = top;
    g.Jsgf = WriteJsgf(g, std::nullopt);
    g.Words = QStringList(words_.begin(), words_.end());
    g.Words.sort();
    g.Phrases = std::move(phrases_);
    g.OwnSounds = std::move(sounds_);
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
      // A word given more than once is said in each of those ways.
      if (!sounds_[word].contains(sound)) sounds_[word].append(sound);
    }
  }

  // The children of the current element, in order.
  GrammarPart Sequence() {
    GrammarPart sequence;
    while (!xml_.atEnd()) {
      const auto token = xml_.readNext();
      if (token == QXmlStreamReader::EndElement) break;
      if (token == QXmlStreamReader::Characters) {
        if (xml_.isWhitespace()) continue;
        sequence.parts.push_back({GrammarPart::Words, SpokenWords(xml_.text().toString()).join(' '), {}, {}});
      } else if (token == QXmlStreamReader::StartElement) {
        sequence.parts.push_back(Element());
      }
    }
    return sequence;
  }

  GrammarPart Element() {
    struct Level {
      explicit Level(int& depth) : depth_(depth) {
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
        phrase.Spoken = SpokenWords(xml_.readElementText());
        if (phrase.Value.isEmpty() || phrase.Spoken.isEmpty()) Fault("a phrase with a value says nothing");
        phrase.Display =
            attributes.hasAttribute("DISP") ? attributes.value("DISP").toString() : phrase.Spoken.join(' ');
        GrammarPart part{GrammarPart::Phrase, phrase.Spoken.join(' '), phrase.Value, {}};
        phrases_.push_back(std::move(phrase));
        return part;
      }
      return Sequence();
    }
    if (name == QLatin1String("O")) {
      GrammarPart optional = Sequence();
      optional.kind = GrammarPart::Optional;
      return optional;
    }
    if (name == QLatin1String("L")) {
      GrammarPart choice{GrammarPart::Choice, {}, {}, {}};
      while (NextElement()) {
        // A choice's part may say how likely it is beside the others.
        const QStringView given = xml_.attributes().value("WEIGHT");
        bool number = true;
        const double weight = given.isNull() ? 1 : given.toDouble(&number);
        if (!number || !(weight > 0) || weight > 1000) Fault("a WEIGHT is not a positive number");
        choice.parts.push_back(Element());
        choice.parts.back().weight = weight;
      }
      if (choice.parts.empty()) Fault("a choice offers nothing");
      return choice;
    }
    if (name == QLatin1String("RULEREF")) {
      const QString ref = xml_.attributes().value("NAME").toString();
      if (!NameForm().match(ref).hasMatch()) Fault("a RULEREF names no rule");
      refs_.insert(ref);
      xml_.skipCurrentElement();
      return {GrammarPart::RuleRef, ref, {}, {}};
    }
    Fault("unexpected element " + name.toString());
  }

  QXmlStreamReader xml_;
  int depth_ = 0;
  QMap<QString, GrammarPart> rules_;
  QSet<QString> refs_;
  QSet<QString> words_;
  QMap<QString, QStringList> sounds_;
  std::vector<SpokenPhrase> phrases_;
};

// Writes the grammar as JSGF, keeping only the phrases of the words given
// (all of them without a set). A part renders as nothing when it must be
// left out, and as "" when it says nothing but may stay.
class JsgfWriter {
 public:
  JsgfWriter(const SpeechGrammar& grammar, const std::optional<QSet<QString>>& words,
             const QList<QStringList>& cards = {}, bool inlineRules = false, bool repeated = false,
             const QSet<QString>& notAlone = {}, const QSet<QString>& notBare = {}, const QStringList& talk = {})
      : grammar_(grammar),
        words_(words),
        cards_(cards),
        inline_(inlineRules),
        repeated_(repeated),
        notAlone_(notAlone),
        notBare_(notBare),
        talk_(talk) {}

  QString Write() {
    QStringList alternatives;
    for (const QString& name : grammar_.TopRules)
      if (const std::optional<QString> rule = Rule(name); rule && !rule->isEmpty())
        alternatives.append("<r_" + name + ">");
    if (alternatives.isEmpty()) return {};
    // Talk is no rule of the grammar (whose rules are all named r_...).
    if (!talk_.isEmpty()) alternatives.append("<talk>");
    const QString said = alternatives.join(" | ");
    QString jsgf =
        "#JSGF V1.0;\ngrammar duravozo;\npublic <utterance> = " + (repeated_ ? "(" + said + ")+" : said) + ";\n";
    for (auto rule = written_.cbegin(); rule != written_.cend(); ++rule)
      if (rule.value() && !rule.value()->isEmpty()) jsgf += "<r_" + rule.key() + "> = " + *rule.value() + ";\n";
    if (!talk_.isEmpty()) jsgf += "<talk> = (" + talk_.join(" | ") + ");\n";
    return jsgf;
  }

 private:
  std::optional<QString> Rule(const QString& name) {
    if (const auto known = written_.constFind(name); known != written_.cend()) return *known;
    written_.insert(name, std::nullopt);  // a rule that refers to itself is left out
    const GrammarPart rule =
        grammar_.TopRules.contains(name) ? WithoutLoneWords(grammar_.Rules.value(name)) : grammar_.Rules.value(name);
    const std::optional<QString> body = name == kCardRule && !cards_.isEmpty() ? Cards() : Part(rule);
    written_.insert(name, body);
    return body;
  }

  // The card rule said of the given cards only: the rule once for each
  // card, with only that card's words.
  std::optional<QString> Cards() {
    QStringList choices;
    for (const QStringList& card : cards_) {
      const std::optional<QSet<QString>> words = QSet<QString>(card.begin(), card.end());
      JsgfWriter one(grammar_, words, {}, true);
      if (const std::optional<QString> text = one.Part(grammar_.Rules.value(kCardRule)); text && !text->isEmpty())
        choices.append(*text);
    }
    if (choices.isEmpty()) return std::nullopt;
    return "(" + choices.join(" | ") + ")";
  }

  std::optional<QString> Part(const GrammarPart& part) {
    switch (part.kind) {
      case GrammarPart::Words:
        return part.text;
      case GrammarPart::Phrase:
        if (words_ && !words_->contains(part.value)) return std::nullopt;
        return "(" + part.text + ")";
      case GrammarPart::RuleRef: {
        const std::optional<QString> rule = Rule(part.text);
        if (!rule) return std::nullopt;
        if (rule->isEmpty()) return QString();
        return inline_ ? "(" + *rule + ")" : "<r_" + part.text + ">";
      }
      case GrammarPart::Choice: {
        QStringList choices;
        std::vector<double> weights;
        for (const GrammarPart& choice : part.parts) {
          if (!notBare_.isEmpty() && SaysOnly(choice, notBare_, 0)) continue;
          if (const std::optional<QString> text = Part(choice); text && !text->isEmpty()) {
            choices.append(*text);
            weights.push_back(choice.weight);
          }
        }
        // Weights are given to every part of a choice or to none.
        if (std::any_of(weights.begin(), weights.end(), [](double w) { return w != 1; }))
          for (qsizetype i = 0; i < choices.size(); ++i)
            choices[i] = "/" + QString::number(weights[std::size_t(i)], 'g', 6) + "/ " + choices[i];
        if (choices.isEmpty()) return std::nullopt;
        return "(" + choices.join(" | ") + ")";
      }
      case GrammarPart::Sequence:
      case GrammarPart::Optional: {
        QStringList items;
        bool whole = true;
        for (const GrammarPart& item : part.parts) {
          const std::optional<QString> text = Part(item);
          if (!text)
            whole = false;
          else if (!text->isEmpty())
            items.append(*text);
        }
        if (part.kind == GrammarPart::Optional)
          return whole && !items.isEmpty() ? "[" + items.join(' ') + "]" : QString();
        if (!whole) return std::nullopt;
        return items.isEmpty() ? QString() : "(" + items.join(' ') + ")";
      }
    }
    return std::nullopt;
  }

  // A rule that may be said on its own without the choices that say
  // nothing but a word not listened for alone; an empty choice when the
  // whole rule says only such words.
  GrammarPart WithoutLoneWords(const GrammarPart& rule) const {
    if (notAlone_.isEmpty()) return rule;
    GrammarPart kept = rule;
    if (SaysOnly(rule, notAlone_, 0)) {
      kept.kind = GrammarPart::Choice;
      kept.parts.clear();
      return kept;
    }
    // A rule's body is the sequence of its children: a lone choice is looked into.
    if (rule.kind == GrammarPart::Sequence && rule.parts.size() == 1) {
      kept.parts = {WithoutLoneWords(rule.parts.front())};
      return kept;
    }
    if (rule.kind != GrammarPart::Choice) return rule;
    kept.parts.clear();
    for (const GrammarPart& choice : rule.parts)
      if (!SaysOnly(choice, notAlone_, 0)) kept.parts.push_back(choice);
    return kept;
  }

  // Whether every way of saying the part is one phrase whose word is one of
  // the values.
  bool SaysOnly(const GrammarPart& part, const QSet<QString>& values, int depth) const {
    if (depth > kDeepestNesting) return false;
    switch (part.kind) {
      case GrammarPart::Phrase:
        return values.contains(part.value);
      case GrammarPart::RuleRef:
        return grammar_.Rules.contains(part.text) && SaysOnly(grammar_.Rules.value(part.text), values, depth + 1);
      case GrammarPart::Choice:
        return !part.parts.empty() && std::all_of(part.parts.begin(), part.parts.end(),
                                                  [&](const GrammarPart& p) { return SaysOnly(p, values, depth + 1); });
      case GrammarPart::Sequence:
        return part.parts.size() == 1 && SaysOnly(part.parts.front(), values, depth + 1);
      case GrammarPart::Words:
      case GrammarPart::Optional:
        return false;
    }
    return false;
  }

  const SpeechGrammar& grammar_;
  const std::optional<QSet<QString>> words_;
  const QList<QStringList> cards_;
  const bool inline_;             // other rules are written out where they are used
  const bool repeated_;           // the utterance is its phrases one or more times
  const QSet<QString> notAlone_;  // words not listened for said alone
  const QSet<QString> notBare_;   // words not listened for without the rest of their phrase
  const QStringList talk_;        // words heard said alone as no phrase
  QMap<QString, std::optional<QString>> written_;
};

QString WriteJsgf(const SpeechGrammar& grammar, const std::optional<QSet<QString>>& words) {
  return JsgfWriter(grammar, words).Write();
}

}  // namespace

QString JsgfFor(const SpeechGrammar& grammar, const QSet<QString>& words, const QList<QStringList>& cards,
                bool repeated, const QSet<QString>& notAlone, const QSet<QString>& notBare, const QStringList& talk) {
  return JsgfWriter(grammar, words, cards, false, repeated, notAlone, notBare, talk).Write();
}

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

std::vector<HeardWord> WordsHeard(const SpeechGrammar& grammar, const QString& heard) {
  const QStringList words = heard.simplified().toLower().split(' ', Qt::SkipEmptyParts);
  std::vector<HeardWord> out;
  for (int at = 0; at < words.size();) {
    const SpokenPhrase* best = nullptr;
    for (const SpokenPhrase& phrase : grammar.Phrases) {
      const int n = int(phrase.Spoken.size());
      if (at + n > words.size() || (best && n <= int(best->Spoken.size()))) continue;
      if (std::equal(phrase.Spoken.begin(), phrase.Spoken.end(), words.begin() + at)) best = &phrase;
    }
    if (!best) {
      ++at;
      continue;
    }
    out.push_back({best->Value, best->Display});
    at += int(best->Spoken.size());
  }
  return out;
}
