// The grammar's words are found in the recognizer's dictionary, with every
// pronunciation each has, however the dictionary's lines begin.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/desktop/speech_recognizer.h"

namespace {

TEST(RecognizerDictionary, OnlyTheWantedWordsLinesAreTakenAndMissingWordsAreNamed) {
  QTemporaryDir model;
  ASSERT_TRUE(model.isValid());
  QFile dictionary(model.filePath("cmudict-en-us.dict"));
  ASSERT_TRUE(dictionary.open(QIODevice::WriteOnly));
  dictionary.write(
      "a AH0\n"
      "a(2) EY1\n"
      "aa EY2 EY1\n"
      "ace EY1 S\n"
      "  deal D IY1 L\n"
      "dealer D IY1 L ER0\n"
      "go G OW1\n"
      "go(2) G OW0\n"
      "gone G AO1 N\n"
      "x EH1 K S");  // the last line has no line end
  dictionary.close();
  qputenv("DURAVOZO_SPEECH_MODEL", model.path().toUtf8());
  QStringList missing;
  const QString text = platform::RecognizerDictionary({"A", "Deal", "go", "x", "muggins"}, missing);
  qunsetenv("DURAVOZO_SPEECH_MODEL");
  EXPECT_EQ(text,
            "a AH0\n"
            "a(2) EY1\n"
            "deal D IY1 L\n"
            "go G OW1\n"
            "go(2) G OW0\n"
            "x EH1 K S\n");
  EXPECT_EQ(missing, QStringList{"muggins"});
}

}  // namespace
