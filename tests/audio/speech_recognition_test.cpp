// Speech recognition: the command grammar read from its file, spoken words
// decoded from recordings made with eSpeak NG, and listening started with the
// player's or the installed grammar.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "audio/speech_grammar.h"
#include "audio/speech_listen.h"
#include "audio_support.h"
#include "platform/speech_recognizer.h"
#include "settings/options_ini.h"

namespace {

QString InstalledGrammar() { return QString(DURAVOZO_SOURCE_DIR) + "/assets/cribgram.xml"; }

// Display is dropped here, so tests built on this compare only the values and their order; the
// written form has to be checked on its own.
QStringList Values(const std::vector<HeardWord>& words) {
  QStringList out;
  for (const HeardWord& w : words) out << w.Value;
  return out;
}

TEST(SpeechGrammarFile, TheInstalledGrammarGivesTheGamesWordsForWholeUtterances) {
  const SpeechGrammar g = ReadSpeechGrammar(InstalledGrammar());
  ASSERT_TRUE(g.Valid) << g.Error.toStdString();
  EXPECT_TRUE(g.Jsgf.startsWith("#JSGF V1.0;"));
  EXPECT_TRUE(g.OwnSounds.contains("muggins")) << "the model's dictionary lacks it";
  // Filler such as "of" yields no value, and a number of two words yields one: "twenty five" gives
  // the single value "25", not "20" and "5". The three phrases that begin with "no" show that the
  // whole phrase decides: "no", "no thanks" and "no muggins" each give one value of their own.
  const struct {
    const char* heard;
    QStringList words;
  } cases[] = {
      {"discard ace of hearts five of clubs okay", {"Discard", "Ace", "Hearts", "5", "Clubs", "OK"}},
      {"play ten of diamonds", {"Play", "10", "Diamonds"}},
      {"select seven spades and eight spades declare fifteen",
       {"Select", "7", "Spades", "8", "Spades", "Declare", "15"}},
      {"declare twenty five play king of clubs", {"Declare", "25", "Play", "King", "Clubs"}},
      {"no muggins", {"No Muggins"}},
      {"no", {"No"}},
      {"no thanks", {"No Thanks"}},
      {"forget it", {"Forget"}},
      {"run", {"Sequence"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Values(WordsHeard(g, c.heard)), c.words) << c.heard;
  // The written form of "okay" is the button's caption.
  EXPECT_EQ(WordsHeard(g, "okay").front().Display, "OK");
  EXPECT_EQ(WordsHeard(g, "yes").front().Display, "yes");
}

TEST(SpeechGrammarFile, AFileThatIsNoGrammarIsRefusedWithItsReason) {
  // An empty `why` means that only the refusal is checked, not its wording. The last case uses it:
  // its closing tag is missing, so its message is not pinned here.
  const struct {
    const char* text;
    const char* why;
  } cases[] = {
      {"", "the file holds no GRAMMAR"},
      {"<GRAMMAR><RULE NAME=\"a\"><P VAL=\"OK\">okay</P></RULE></GRAMMAR>", "no rule may be said on its own"},
      {"<GRAMMAR><RULE NAME=\"a\" TOPLEVEL=\"ACTIVE\"><RULEREF NAME=\"b\"/></RULE></GRAMMAR>",
       "the rule b is not defined"},
      {"<GRAMMAR><RULE NAME=\"a\" TOPLEVEL=\"ACTIVE\"><P VAL=\"OK\">ok@y</P></RULE></GRAMMAR>",
       "\"ok@y\" cannot be said"},
      {"<GRAMMAR><RULE NAME=\"a\" TOPLEVEL=\"ACTIVE\"><P VAL=\"OK\">okay</P>", ""},
  };
  for (const auto& c : cases) {
    const SpeechGrammar g = ParseSpeechGrammar(c.text);
    EXPECT_FALSE(g.Valid) << c.text;
    if (*c.why) {
      EXPECT_EQ(g.Error, c.why);
    }
  }
}

TEST(SpeechGrammarFile, AFileFarBeyondAGrammarsSizeOrNestingIsRefusedUnread) {
  QTemporaryDir folder;
  const QString path = folder.filePath("cribgram.xml");
  // Each call replaces the same file: WriteOnly truncates it, so nothing of a longer text before
  // it remains. The close must come before the read, or bytes still buffered would be missing from
  // what the reader sees.
  const auto grammarFile = [&](const QByteArray& text) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    return ReadSpeechGrammar(path);
  };
  // A well-formed grammar padded past a megabyte with a comment.
  const QByteArray rule = "<RULE NAME=\"a\" TOPLEVEL=\"ACTIVE\"><P VAL=\"OK\">okay</P></RULE>";
  // The comment holds 1100 * 1024 = 1,126,400 bytes, more than the 1,048,576 of a megabyte. The
  // rule beside it is valid by itself, so size is the only ground for refusal.
  SpeechGrammar g = grammarFile("<GRAMMAR>" + rule + "<!--" + QByteArray(1100 * 1024, 'x') + "--></GRAMMAR>");
  EXPECT_FALSE(g.Valid);
  EXPECT_EQ(g.Error, "the file is far too large for a grammar");
  // Optional parts nested a hundred thousand deep, in well under a megabyte:
  // reading them once overran the stack.
  const int depth = 100000;
  // Each level costs 3 bytes to open and 4 to close, so 100,000 levels take about 700,000 bytes.
  // That stays below the megabyte, so the refusal has to come from the depth check and not from
  // the size check.
  g = grammarFile("<GRAMMAR><RULE NAME=\"a\" TOPLEVEL=\"ACTIVE\">" + QByteArray("<O>").repeated(depth) + "okay" +
                  QByteArray("</O>").repeated(depth) + "</RULE></GRAMMAR>");
  EXPECT_FALSE(g.Valid);
  EXPECT_EQ(g.Error, "the phrases are nested too deeply");
  // The installed grammar's own nesting is well inside the limit.
  EXPECT_TRUE(grammarFile("<GRAMMAR>" + rule + "<RULE NAME=\"b\" TOPLEVEL=\"ACTIVE\">" +
                          QByteArray("<O>").repeated(30) + "okay" + QByteArray("</O>").repeated(30) +
                          "</RULE></GRAMMAR>")
                  .Valid);
}

// Recordings of single words spoken by eSpeak NG, as a microphone would give
// them: 16 kHz mono with a little silence around and the faint noise floor
// of a real microphone (sox's repeatable noise). Perfectly silent digital
// padding throws the recognizer's noise tracking off, which no microphone does.
class SpokenRecordings : public ::testing::Test {
 protected:
  // A program that cannot be started, runs past 20 seconds, crashes or returns a nonzero code
  // counts as failed. The exit status is asked as well because an exit code means nothing after a
  // crash.
  static bool Run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }
  // Builds the recording in four steps: speech, conversion with padding, noise of the same length,
  // and the mix of both. Any step that fails gives an empty string, which the caller must check.
  // The intermediate files are overwritten by each call, while the result is named after the text
  // with blanks as "_", so recordings of different words stand side by side.
  QString Record(const QString& text) {
    const QString raw = dir.filePath("raw.wav"), clean = dir.filePath("clean.wav"), noise = dir.filePath("noise.wav");
    const QString out = dir.filePath(QString(text).replace(' ', '_') + ".wav");
    if (!Run("espeak-ng", {"-v", "en-us", "-s", "140", "-w", raw, text})) return {};
    if (!Run("sox", {raw, "-t", "wavpcm", "-r", "16000", "-c", "1", "-b", "16", clean, "pad", "0.3", "0.3"})) return {};
    // Measured after the padding, so the noise also covers the 0.3 seconds of silence at either
    // end; a length taken from the raw speech would leave the tail digitally silent.
    const double seconds = SoxSeconds(clean);
    if (seconds <= 0) return {};
    if (!Run("sox", {"-R", "-n", "-r", "16000", "-c", "1", "-b", "16", noise, "synth", QString::number(seconds),
                     "pinknoise", "vol", "0.015"}))
      return {};
    if (!Run("sox", {"-R", "-m", clean, noise, "-t", "wavpcm", "-b", "16", out})) return {};
    return out;
  }
  // Removed with the fixture, so a recording lasts no longer than the test that made it.
  QTemporaryDir dir;
};

TEST_F(SpokenRecordings, SingleWordsAreDecodedToTheirWords) {
  ASSERT_FALSE(platform::RecognizerModelFolder().isEmpty()) << "the US English model is installed";
  const SpeechGrammar g = ReadSpeechGrammar(InstalledGrammar());
  platform::SpeechRecognizer recognizer;
  QString error;
  ASSERT_TRUE(LoadGrammarInto(recognizer, g, error)) << error.toStdString();
  const struct {
    const char* said;
    const char* word;
  } cases[] = {{"OK", "OK"},         {"Forget", "Forget"}, {"Play", "Play"}, {"Five", "5"},
               {"Hearts", "Hearts"}, {"Hint", "Hint"},     {"Yes", "Yes"}};
  for (const auto& c : cases) {
    const QString file = Record(c.said);
    ASSERT_FALSE(file.isEmpty()) << "espeak-ng and sox make the recording";
    const QString heard = recognizer.DecodeWave(file);
    // The list must hold exactly one value, so an extra word heard in the noise fails the case
    // just as a wrong word does.
    EXPECT_EQ(Values(WordsHeard(g, heard)), QStringList{c.word}) << c.said << " heard as " << heard.toStdString();
  }
  // A file that cannot be read gives an empty text. Asked after successful decodes, this also
  // shows that the last word heard is not handed out again.
  EXPECT_EQ(recognizer.DecodeWave(dir.filePath("missing.wav")), "");
}

// Works on a copy of the grammar in App.InstallFolder, so a test may delete or damage it.
// StartAudio would point that folder at DURAVOZO_DATA_DIR and make installed() name the data
// folder's file; the tests here do not call it.
class Listening : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    ResetListenerState();
    Records.PlayerName = "Ann";
    QFile::copy(InstalledGrammar(), installed());
  }
  void TearDown() override {
    ResetSpeechRec();
    ResetListenerState();
    AudioTest::TearDown();
  }
  QString installed() const { return App.InstallFolder + "/cribgram.xml"; }
  // The name is the player's in lower case, so it must stay in step with the "Ann" given in SetUp.
  QString personal() const { return App.UserFilesFolder + "/ann_cribgram.xml"; }
};

TEST_F(Listening, TheStartUpsTrialFindsTheRecognizerAndLeavesItOff) {
  Options.SpeechRecBeta = 0;
  CheckSpeechRec();
  EXPECT_TRUE(Audio.SpeechRecAvailable);
  EXPECT_FALSE(Listener.SpeechRecActive) << "stopped again after the trial";
  EXPECT_EQ(Options.SpeechRecBeta, 0);
  EXPECT_TRUE(messages.isEmpty()) << "the trial leaves the microphone alone";

  // The first trial left SpeechRecAvailable true, so the second has to clear it and not merely
  // leave it unset.
  QFile::remove(installed());
  CheckSpeechRec();
  EXPECT_FALSE(Audio.SpeechRecAvailable) << "without its grammar recognition is not offered";
}

TEST_F(Listening, ACorruptPersonalGrammarIsToldAndKeptAndTheInstalledOneIsUsed) {
  // Set by hand because CheckSpeechRec, which would find it out, is not run in this test.
  Audio.SpeechRecAvailable = true;
  Options.SpeechRecBeta = -1;
  Options.SRCustGram = -1;
  const QByteArray broken = "<GRAMMAR><RULE NAME=\"broken\"";
  touch(personal(), broken);
  InitListen(2);
  EXPECT_TRUE(Listener.SpeechRecActive);
  EXPECT_EQ(Listener.GrammarInUse, installed());
  ASSERT_EQ(messages.filter("Speech Recognition|Your speech grammar").size(), 1) << messages.join("\n").toStdString();
  EXPECT_TRUE(
      messages.filter("Speech Recognition|Your speech grammar").first().contains(personal() + "\r\ncannot be used: "));
  EXPECT_EQ(Options.SRCustGram, 0);
  // The default of 99 tells a stored 0 from a missing entry, which would otherwise look the same.
  EXPECT_EQ(IniReadLong("Ann", "SRCustGram", 99), 0) << "stored at once";
  EXPECT_EQ(readAll(personal()), broken) << "left as it was";

  // A sound personal grammar is used while it is chosen.
  ResetSpeechRec();
  // QFile::copy does not overwrite, so the broken file has to go before the sound one can take its
  // place. The choice is then made again, since the refusal above set it to 0.
  QFile::remove(personal());
  QFile::copy(installed(), personal());
  Options.SRCustGram = -1;
  InitListen(2);
  EXPECT_EQ(Listener.GrammarInUse, personal());
  // A missing one falls back quietly and stays chosen.
  ResetSpeechRec();
  QFile::remove(personal());
  InitListen(2);
  EXPECT_EQ(Listener.GrammarInUse, installed());
  EXPECT_EQ(Options.SRCustGram, -1);
}

TEST_F(Listening, ADamagedInstalledGrammarTurnsRecognitionOffAndSaysWhy) {
  Audio.SpeechRecAvailable = true;
  Options.SpeechRecBeta = -1;
  // The rule itself is closed but GRAMMAR is not, so the file is cut short in a way that a look at
  // its rules alone would miss.
  touch(installed(), "<GRAMMAR><RULE NAME=\"open\" TOPLEVEL=\"ACTIVE\">deal</RULE>");
  InitListen(2);
  EXPECT_FALSE(Listener.SpeechRecActive);
  ASSERT_EQ(messages.filter("Speech Recognition|The installed speech grammar").size(), 1)
      << messages.join("\n").toStdString();
  EXPECT_TRUE(messages.filter("Speech Recognition|The installed speech grammar")
                  .first()
                  .contains(installed() + "\r\ncannot be used: "));
}

TEST_F(Listening, WithoutAMicrophoneTheGameSaysSoOnceAndGoesOn) {
  if (platform::MicrophonePresent()) GTEST_SKIP() << "this machine has a microphone";
  Audio.SpeechRecAvailable = true;
  Options.SpeechRecBeta = -1;
  InitListen(2);
  EXPECT_TRUE(Listener.SpeechRecActive) << "the words of the grammar are still taken";
  ResetSpeechRec();
  InitListen(2);
  // Counts over both starts: the reset between them must not bring the notice up a second time.
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages.first().startsWith("Speech Recognition|No microphone was found"));
}

TEST_F(Listening, TrainingIsSaidPlainlyToBeUnavailable) {
  SAPI5Train();
  EXPECT_EQ(systemBoxes, QStringList{"Duravozo|User Speech Training is not available."});
}

}  // namespace
