// The recognizer's pronouncing dictionary: the lines of the words the
// grammar uses are taken from it, whatever else the file holds.

#include <QDir>
#include <QStringList>
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "platform/speech_recognizer.h"

namespace {
QString ModelFolder() { return fuzz::WorkFolder() + "/model"; }
}  // namespace

namespace {

void Prepare() {
  QDir().mkpath(ModelFolder());
  qputenv("DURAVOZO_SPEECH_MODEL", ModelFolder().toLocal8Bit());
}

int RunOne(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes = fuzz::Bytes(data, size);
  fuzz::WriteFile(ModelFolder() + "/cmudict-en-us.dict", bytes);
  // The grammar's words, and one of the file's own so that found words come often.
  QStringList words = {"ace", "hearts", "discard", "go", "muggins"};
  const QByteArray first = bytes.left(bytes.indexOf(' ')).trimmed();
  if (!first.isEmpty() && first.size() < 40) words << QString::fromUtf8(first);
  QStringList missing;
  const QString lines = platform::RecognizerDictionary(words, missing);
  for (const QString& line : lines.split('\n', Qt::SkipEmptyParts)) {
    QString word = line.left(line.indexOf(' '));
    if (const int paren = word.indexOf('('); paren > 0) word.truncate(paren);
    fuzz::Require(words.contains(word, Qt::CaseInsensitive), "only the lines of the words asked for");
  }
  for (const QString& word : missing) fuzz::Require(words.contains(word), "only words asked for are missing");
  return 0;
}

const fuzz::Target target("recognizer_dictionary", RunOne, Prepare);

}  // namespace
