// Speech recognition: the command grammar read from its file, spoken words
// decoded from recordings made with eSpeak NG, and listening started with the
// player's or the installed grammar.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <array>
#include <thread>
#include <vector>

#include "audio_support.h"
#include "foundation/settings/options_ini.h"
#include "platform/desktop/speech_recognizer.h"
#include "support/sound_server.h"
#include "table/audio/speech_grammar.h"
#include "table/audio/speech_listen.h"

namespace {

QString InstalledGrammar() { return QString(DURAVOZO_SOURCE_DIR) + "/assets/cribgram.xml"; }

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
      {"declare fifteen two", {"Declare", "15"}},
      {"do it", {"Do It"}},
      {"next", {"Next >>"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Values(WordsHeard(g, c.heard)), c.words) << c.heard;
  // The written form of "okay" is the button's caption.
  EXPECT_EQ(WordsHeard(g, "okay").front().Display, "OK");
  EXPECT_EQ(WordsHeard(g, "yes").front().Display, "yes");
}

TEST(SpeechGrammarFile, OnlyThePhrasesOfTheWordsInUseAreListenedFor) {
  const SpeechGrammar g = ReadSpeechGrammar(InstalledGrammar());
  ASSERT_TRUE(g.Valid) << g.Error.toStdString();
  // A box with Yes and No: its captions, "OK" and "Forget", and nothing of the game.
  const QString box = JsgfFor(g, {"Yes", "No", "OK", "Forget"});
  for (const char* heard : {"(yes)", "(no)", "(okay)", "(forget)", "(forget it)"})
    EXPECT_TRUE(box.contains(heard)) << heard;
  for (const char* silent : {"discard", "start", "deal", "hint", "hearts", "no thanks"})
    EXPECT_FALSE(box.contains(silent)) << silent;
  // The play: cards are played, claimed and passed, nothing is discarded or started.
  const QString play = JsgfFor(g, {"Play", "Declare", "Go", "Ace", "5", "Hearts", "15", "OK"});
  for (const char* heard : {"(play)", "(go)", "(ace)", "(five)", "(hearts)", "(fifteen)", "(fifteen two)", "(okay)"})
    EXPECT_TRUE(play.contains(heard)) << heard;
  for (const char* silent : {"discard", "select", "start", "deal", "done", "clubs", "king", "pair"})
    EXPECT_FALSE(play.contains(silent)) << silent;
  // A sequence that needs a word not in use goes with it.
  EXPECT_FALSE(JsgfFor(g, {"Discard", "OK"}).contains("discard <r_card>"));
  EXPECT_TRUE(JsgfFor(g, {"Nothing Of The Grammar"}).isEmpty());
}

TEST(SpeechGrammarFile, AChoicesWeightsGoToTheRecognizerAndALoneRankOrSuitWeighsLittle) {
  const SpeechGrammar own = ParseSpeechGrammar(
      "<GRAMMAR><RULE NAME=\"a\" TOPLEVEL=\"ACTIVE\"><L><P VAL=\"Done\">done</P>"
      "<P VAL=\"9\" WEIGHT=\"0.25\">nine</P></L></RULE></GRAMMAR>");
  ASSERT_TRUE(own.Valid) << own.Error.toStdString();
  // Every part of a weighed choice carries its weight, the ones not given 1.
  EXPECT_TRUE(own.Jsgf.contains("(/1/ (done) | /0.25/ (nine))")) << own.Jsgf.toStdString();
  EXPECT_FALSE(JsgfFor(own, {"Done"}).contains("/")) << "a choice left with its plain parts only";
  // In the show a lone rank or suit of the cards held cannot outweigh
  // "done", and no "okay" follows it.
  const SpeechGrammar g = ReadSpeechGrammar(InstalledGrammar());
  ASSERT_TRUE(g.Valid) << g.Error.toStdString();
  const QString show = JsgfFor(g, {"Select", "Done", "9", "Clubs", "OK"}, {{"9", "Clubs"}});
  EXPECT_TRUE(show.contains("[<r_confirm>]) | /0.004/ <r_rank> | /0.004/ <r_suit>)")) << show.toStdString();
}

TEST(SpeechGrammarFile, AFileThatIsNoGrammarIsRefusedWithItsReason) {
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
      {"<GRAMMAR><RULE NAME=\"a\" TOPLEVEL=\"ACTIVE\"><L><P VAL=\"OK\" WEIGHT=\"lots\">okay</P></L></RULE></GRAMMAR>",
       "a WEIGHT is not a positive number"},
      {"<GRAMMAR><RULE NAME=\"a\" TOPLEVEL=\"ACTIVE\"><L><P VAL=\"OK\" WEIGHT=\"0\">okay</P></L></RULE></GRAMMAR>",
       "a WEIGHT is not a positive number"},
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
  const auto grammarFile = [&](const QByteArray& text) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    return ReadSpeechGrammar(path);
  };
  // A well-formed grammar padded past a megabyte with a comment.
  const QByteArray rule = "<RULE NAME=\"a\" TOPLEVEL=\"ACTIVE\"><P VAL=\"OK\">okay</P></RULE>";
  SpeechGrammar g = grammarFile("<GRAMMAR>" + rule + "<!--" + QByteArray(1100 * 1024, 'x') + "--></GRAMMAR>");
  EXPECT_FALSE(g.Valid);
  EXPECT_EQ(g.Error, "the file is far too large for a grammar");
  // Optional parts nested a hundred thousand deep, in well under a megabyte:
  // reading them once overran the stack.
  const int depth = 100000;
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

// The samples of a recording, as the microphone gives them.
QByteArray Samples(const QString& file) {
  const std::vector<qint16> samples = WaveSamples(file);
  return QByteArray(reinterpret_cast<const char*>(samples.data()), qsizetype(samples.size() * 2));
}

class SpokenRecordings : public ::testing::Test {
 protected:
  QString Record(const QString& text) { return SpokenRecording(text, dir.path()); }
  // The samples of a text said by an eSpeak NG voice at a speed, with quiet
  // before and after, as the microphone would give them.
  QByteArray Said(const char* voice, const char* speed, const QString& said) {
    const QString raw = dir.filePath(QString(voice) + "-espeak.wav"), file = dir.filePath(QString(voice) + ".wav");
    EXPECT_EQ(QProcess::execute("espeak-ng", {"-v", voice, "-s", speed, "-w", raw, said}), 0);
    EXPECT_EQ(QProcess::execute("sox",
                                {raw, "-t", "wavpcm", "-r", "16000", "-c", "1", "-b", "16", file, "pad", "0.6", "1.4"}),
              0);
    return Samples(file);
  }
  // The installed grammar as it stands, and the same with some of a word's
  // own sounds taken out of its LEXICON.
  static SpeechGrammar Installed(const QStringList& soundsLeftOut = {}, const QString& word = {}) {
    QFile file(InstalledGrammar());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    for (const QString& sound : soundsLeftOut)
      text.replace(QString("    <W PRON=\"%1\">%2</W>\n").arg(sound, word).toUtf8(), "");
    const SpeechGrammar g = ParseSpeechGrammar(text);
    EXPECT_TRUE(g.Valid) << g.Error.toStdString();
    return g;
  }
  // The game's words heard in samples by a recognizer fresh from loading a
  // grammar, listening for some words and cards, that has heard the room's
  // quiet and then the player's voice say something before.
  static std::string HeardAfter(const SpeechGrammar& g, const QStringList& words, const QList<QStringList>& cards,
                                const QByteArray& before, const QByteArray& samples) {
    platform::SpeechRecognizer recognizer;
    QString error;
    EXPECT_TRUE(LoadGrammarInto(recognizer, g, error)) << error.toStdString();
    EXPECT_TRUE(recognizer.AddGrammar("now", JsgfFor(g, QSet<QString>(words.begin(), words.end()), cards)));
    EXPECT_TRUE(recognizer.UseGrammar("now"));
    HearTheRoomsQuiet(recognizer);
    recognizer.HearSamples(before);
    QStringList heard;
    for (const platform::HeardUtterance& u : recognizer.HearSamples(samples))
      if (!u.Refused) heard << Values(WordsHeard(g, u.Words));
    return heard.join(' ').toStdString();
  }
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
    EXPECT_EQ(Values(WordsHeard(g, heard)), QStringList{c.word}) << c.said << " heard as " << heard.toStdString();
  }
  EXPECT_EQ(recognizer.DecodeWave(dir.filePath("missing.wav")), "");
}

TEST_F(SpokenRecordings, AWordIsHeardOnlyWhereItMeansSomething) {
  ASSERT_FALSE(platform::RecognizerModelFolder().isEmpty()) << "the US English model is installed";
  const SpeechGrammar g = ReadSpeechGrammar(InstalledGrammar());
  platform::SpeechRecognizer recognizer;
  QString error;
  ASSERT_TRUE(LoadGrammarInto(recognizer, g, error)) << error.toStdString();
  const QSet<QString> common{"OK", "Forget", "No", "Hint", "Assist", "Exit", "Preferences"};
  ASSERT_TRUE(recognizer.AddGrammar("play", JsgfFor(g, common + QSet<QString>{"Play", "Go", "Pass", "5", "Hearts"})));
  ASSERT_TRUE(recognizer.AddGrammar("show", JsgfFor(g, common + QSet<QString>{"Select", "Done", "5", "Hearts"})));
  ASSERT_TRUE(recognizer.AddGrammar("box", JsgfFor(g, {"OK", "Forget", "Start", "Cancel"})));
  EXPECT_FALSE(recognizer.UseGrammar("never added"));
  const QString start = Record("Start"), done = Record("Done");
  ASSERT_FALSE(start.isEmpty() || done.isEmpty()) << "espeak-ng and sox make the recordings";
  const auto heard = [&](const char* grammar, const QString& file) {
    EXPECT_TRUE(recognizer.UseGrammar(grammar));
    return Values(WordsHeard(g, recognizer.DecodeWave(file)));
  };
  EXPECT_EQ(heard("box", start), QStringList{"Start"});
  EXPECT_EQ(heard("show", done), QStringList{"Done"});
  EXPECT_FALSE(heard("play", start).contains("Start")) << "a box's word is not heard in the play";
  EXPECT_FALSE(heard("play", done).contains("Done")) << "nor the show's";
  EXPECT_FALSE(heard("box", done).contains("Done")) << "nor a game word while a box listens";
}

TEST_F(SpokenRecordings, ACardIsHeardOnlyAsOneOfTheCardsThatCanBeNamed) {
  ASSERT_FALSE(platform::RecognizerModelFolder().isEmpty()) << "the US English model is installed";
  const SpeechGrammar g = ReadSpeechGrammar(InstalledGrammar());
  platform::SpeechRecognizer recognizer;
  QString error;
  ASSERT_TRUE(LoadGrammarInto(recognizer, g, error)) << error.toStdString();
  // Five of hearts and king of clubs held: neither five of clubs nor king of hearts can be named.
  const QString jsgf = JsgfFor(g, {"Play", "5", "King", "Hearts", "Clubs", "OK"}, {{"5", "Hearts"}, {"King", "Clubs"}});
  ASSERT_TRUE(recognizer.AddGrammar("held", jsgf));
  ASSERT_TRUE(recognizer.UseGrammar("held"));
  const QString held = SpokenRecording("play king of clubs", dir.path(), 1.0);
  const QString other = SpokenRecording("play five of clubs", dir.path(), 1.0);
  ASSERT_FALSE(held.isEmpty() || other.isEmpty()) << "espeak-ng and sox make the recordings";
  EXPECT_EQ(Values(WordsHeard(g, recognizer.DecodeWave(held))), (QStringList{"Play", "King", "Clubs"}));
  EXPECT_NE(Values(WordsHeard(g, recognizer.DecodeWave(other))), (QStringList{"Play", "5", "Clubs"}));
}

TEST_F(SpokenRecordings, NoiseHeardAsTheMicrophoneGivesItIsRefusedCommandsAreNot) {
  ASSERT_FALSE(platform::RecognizerModelFolder().isEmpty()) << "the US English model is installed";
  const SpeechGrammar g = ReadSpeechGrammar(InstalledGrammar());
  platform::SpeechRecognizer recognizer;
  QString error;
  ASSERT_TRUE(LoadGrammarInto(recognizer, g, error)) << error.toStdString();
  const auto heard = [&](const QString& file) {
    QStringList words;
    int refused = 0;
    for (const platform::HeardUtterance& u : recognizer.HearSamples(Samples(file))) {
      if (u.Refused)
        ++refused;
      else
        words << Values(WordsHeard(g, u.Words));
    }
    return std::pair{words, refused};
  };
  const struct {
    const char* said;
    QStringList words;
  } commands[] = {{"play five of hearts okay", {"Play", "5", "Hearts", "OK"}},
                  {"discard king of clubs", {"Discard", "King", "Clubs"}},
                  {"hint", {"Hint"}}};
  for (const auto& c : commands) {
    const QString file = SpokenRecording(c.said, dir.path(), 1.0);
    ASSERT_FALSE(file.isEmpty()) << "espeak-ng and sox make the recording";
    EXPECT_EQ(heard(file).first, c.words) << c.said;
  }
  // A rumble in the room, under the microphone's own faint noise.
  const QString rumble = dir.filePath("rumble.wav");
  ASSERT_TRUE(QProcess::execute("sox", {"-R", "-n", "-r", "16000", "-c", "1", "-b", "16", rumble, "synth", "1.2",
                                        "brownnoise", "vol", "0.25", "pad", "0.5", "1.0"}) == 0);
  const auto [words, refused] = heard(rumble);
  EXPECT_TRUE(words.isEmpty()) << "noise is no command, heard as " << words.join(' ').toStdString();
  EXPECT_GE(refused, 1) << "and is answered as a word not understood";
}

// A microphone that gives exact zeros between words (a gated or virtual
// input) is heard as well as one with a faint noise floor of its own: the
// commands of the throw and the play, said with a hand that holds the
// cards most alike, come out word for word.
TEST_F(SpokenRecordings, CommandsOnADigitallySilentMicrophoneAreHeardWordForWord) {
  ASSERT_FALSE(platform::RecognizerModelFolder().isEmpty()) << "the US English model is installed";
  const SpeechGrammar g = ReadSpeechGrammar(InstalledGrammar());
  platform::SpeechRecognizer recognizer;
  QString error;
  ASSERT_TRUE(LoadGrammarInto(recognizer, g, error)) << error.toStdString();
  const QList<QStringList> hand{{"9", "Spades"}, {"6", "Spades"},    {"5", "Spades"},
                                {"5", "Clubs"},  {"Jack", "Hearts"}, {"2", "Diamonds"}};
  const QStringList common{"OK", "Forget", "No",   "Hint", "Assist", "Exit",  "Preferences", "9",
                           "6",  "5",      "Jack", "2",    "Spades", "Clubs", "Hearts",      "Diamonds"};
  const QStringList throwing = common + QStringList{"Discard"};
  const QStringList playing =
      common + QStringList{"Play", "Declare", "Go", "Pass", "Undo", "15", "31", "Pair", "Sequence"};
  ASSERT_TRUE(recognizer.AddGrammar("throw", JsgfFor(g, QSet<QString>(throwing.begin(), throwing.end()), hand)));
  ASSERT_TRUE(recognizer.AddGrammar("play", JsgfFor(g, QSet<QString>(playing.begin(), playing.end()), hand)));
  const struct {
    const char* grammar;
    const char* said;
    QStringList words;
  } commands[] = {
      {"throw", "discard six of spades and five of spades okay", {"Discard", "6", "Spades", "5", "Spades", "OK"}},
      {"play", "play nine of spades okay", {"Play", "9", "Spades", "OK"}},
      {"play", "play jack of hearts okay", {"Play", "Jack", "Hearts", "OK"}},
  };
  for (const auto& c : commands) {
    const QString said = QString(c.said).replace(' ', '_');
    const QString raw = dir.filePath(said + "-espeak.wav"), file = dir.filePath(said + ".wav");
    ASSERT_EQ(QProcess::execute("espeak-ng", {"-v", "en-us", "-s", "150", "-w", raw, c.said}), 0);
    ASSERT_EQ(QProcess::execute("sox",
                                {raw, "-t", "wavpcm", "-r", "16000", "-c", "1", "-b", "16", file, "pad", "0.6", "1.4"}),
              0);
    ASSERT_TRUE(recognizer.UseGrammar(c.grammar));
    QStringList words;
    for (const platform::HeardUtterance& u : recognizer.HearSamples(Samples(file)))
      if (!u.Refused) words << Values(WordsHeard(g, u.Words));
    EXPECT_EQ(words.join(" ").toStdString(), c.words.join(" ").toStdString()) << c.said;
  }
}

// A card said by a voice the model hears badly: the West Midlands voice's
// "ten of spades", with the dictionary's sound of "ten" alone, comes out as
// the two of spades, which the player also holds. The grammar's own closer
// vowel of "ten" hears it as said once the recognizer has heard the voice
// (the player's first command, whatever it was).
TEST_F(SpokenRecordings, ATenSaidWithTheWestMidlandsVowelIsHeardAsSaid) {
  ASSERT_FALSE(platform::RecognizerModelFolder().isEmpty()) << "the US English model is installed";
  const SpeechGrammar installed = Installed();
  ASSERT_TRUE(installed.Valid);
  EXPECT_EQ(installed.OwnSounds.value("ten"), (QStringList{"T EH N", "T IH N"}));
  // The same grammar with the dictionary's sound of "ten" only.
  const SpeechGrammar plainTen = Installed({"T IH N"}, "ten");
  ASSERT_EQ(plainTen.OwnSounds.value("ten"), QStringList{"T EH N"});
  const QStringList playing{"10",       "15",   "2",      "3",           "31",       "5",      "Assist", "Declare",
                            "Diamonds", "Exit", "Forget", "Go",          "Hearts",   "Hint",   "No",     "OK",
                            "Pair",     "Pass", "Play",   "Preferences", "Sequence", "Spades", "Undo"};
  const QList<QStringList> hand{{"10", "Spades"}, {"2", "Spades"}, {"3", "Hearts"}, {"5", "Diamonds"}};
  const QByteArray ten = Said("en-gb-x-gbcwmd", "155", "play ten of spades okay");
  ASSERT_FALSE(ten.isEmpty()) << "espeak-ng and sox make the recordings";
  int heardWithoutItsSound = 0;
  for (const char* first : {"play five of diamonds okay", "play three of hearts okay", "hint okay"}) {
    const QByteArray before = Said("en-gb-x-gbcwmd", "155", first);
    ASSERT_FALSE(before.isEmpty());
    EXPECT_EQ(HeardAfter(installed, playing, hand, before, ten), "Play 10 Spades OK") << "after " << first;
    if (HeardAfter(plainTen, playing, hand, before, ten) == "Play 10 Spades OK") ++heardWithoutItsSound;
  }
  EXPECT_EQ(heardWithoutItsSound, 0) << "the recordings show the fault";
}

// "done" said the way of the north of England or of the Caribbean is not
// the sound the model's dictionary gives it: with that sound alone the word
// is lost and only "okay" is heard. The grammar's own sounds for it are heard.
TEST_F(SpokenRecordings, DoneSaidWithANorthernOrCaribbeanVowelIsHeardInTheShow) {
  ASSERT_FALSE(platform::RecognizerModelFolder().isEmpty()) << "the US English model is installed";
  const SpeechGrammar g = Installed();
  ASSERT_TRUE(g.Valid);
  EXPECT_EQ(g.OwnSounds.value("done"), (QStringList{"D AH N", "D UH N", "D AO N"}));
  // The same grammar with the dictionary's sound of "done" only.
  const SpeechGrammar plain = Installed({"D UH N", "D AO N"}, "done");
  ASSERT_EQ(plain.OwnSounds.value("done"), QStringList{"D AH N"});
  const QStringList showing{"15", "25",   "31",       "5",     "8",    "Clubs", "Hearts", "Jack",   "Done",
                            "OK", "Pair", "Sequence", "Flush", "Hint", "Undo",  "Exit",   "Forget", "No"};
  const QList<QStringList> hand{{"5", "Clubs"}, {"8", "Hearts"}, {"Jack", "Clubs"}, {"5", "Hearts"}};
  int lostWithoutTheirSounds = 0;
  for (const auto& [voice, speed] : {std::pair{"en-gb-x-gbclan", "185"}, std::pair{"en-029", "160"}}) {
    // The player has claimed his points: the recognizer has heard his voice.
    const QByteArray before = Said(voice, speed, "fifteen two okay");
    const QByteArray samples = Said(voice, speed, "done okay");
    ASSERT_FALSE(before.isEmpty() || samples.isEmpty()) << "espeak-ng and sox make the recordings";
    EXPECT_EQ(HeardAfter(g, showing, hand, before, samples), "Done OK") << voice;
    if (HeardAfter(plain, showing, hand, before, samples) != "Done OK") ++lostWithoutTheirSounds;
  }
  EXPECT_GE(lostWithoutTheirSounds, 1) << "the recordings show the fault";
}

// The decoder puts what it cannot fit to the grammar under its silence:
// "okay, one moment" is heard as "okay", "undo that later maybe" as "undo",
// each fitting well, the rest of the remark heard as quiet. Such speech
// outside the words heard refuses the utterance; a command said alone has
// none.
TEST_F(SpokenRecordings, SpeechOutsideTheWordsHeardRefusesTheUtterance) {
  ASSERT_FALSE(platform::RecognizerModelFolder().isEmpty()) << "the US English model is installed";
  const SpeechGrammar g = Installed();
  const QStringList playing{"OK", "Forget", "No", "Hint", "Exit", "Play", "Go", "Undo", "4", "5", "Clubs", "Spades"};
  const QList<QStringList> hand{{"4", "Clubs"}, {"5", "Spades"}};
  const QByteArray before = Said("en-gb-x-gbclan", "170", "play four of clubs");
  const struct {
    const char* said;
    const char* heard;
  } cases[] = {{"okay, one moment", ""}, {"undo that later maybe", ""}, {"okay", "OK"}, {"go okay", "Go OK"}};
  for (const auto& c : cases) {
    const QByteArray samples = Said("en-gb-x-gbclan", "170", c.said);
    ASSERT_FALSE(before.isEmpty() || samples.isEmpty()) << "espeak-ng and sox make the recordings";
    EXPECT_EQ(HeardAfter(g, playing, hand, before, samples), c.heard) << c.said;
  }
}

// With "okay" after a rank said alone, the West Midlands voice's "done
// okay" in the show was heard as "two okay" (the hand holds a two), no
// command, and the player was asked again. Without it, "done" is heard.
// (Since the first words are heard with their own mean, the grammar as it
// was hears this recording right too.)
TEST_F(SpokenRecordings, DoneOkayIsNotHeardAsARankOfTheHandSaidAlone) {
  ASSERT_FALSE(platform::RecognizerModelFolder().isEmpty()) << "the US English model is installed";
  const SpeechGrammar g = Installed();
  const QStringList showing{"15",   "Pair", "Sequence", "Flush", "Select", "Declare", "Done",
                            "Undo", "OK",   "Forget",   "No",    "Hint",   "Exit",    "2",
                            "5",    "Jack", "King",     "Clubs", "Hearts", "Spades"};
  const QList<QStringList> hand{{"2", "Clubs"}, {"5", "Hearts"}, {"Jack", "Spades"}, {"King", "Clubs"}};
  // The player has claimed his points: the recognizer has heard his voice.
  const QByteArray claim = Said("en-gb-x-gbcwmd", "155", "fifteen two okay");
  const QByteArray done = Said("en-gb-x-gbcwmd", "155", "done okay");
  ASSERT_FALSE(claim.isEmpty() || done.isEmpty()) << "espeak-ng and sox make the recordings";
  EXPECT_EQ(HeardAfter(g, showing, hand, claim, done), "Done OK");
}

// While a play waits for its "okay", short talk said alone is never heard
// as that "okay" (an "oh" heard as "go" is the listener's to refuse), and
// "okay" said alone is, each said after the pause a player takes to look at
// the play shown, on a digitally silent microphone and on one with a faint
// hiss. "kay", the second half of "okay" said alone, was heard as "okay";
// it is the sound the Received Pronunciation voice's "hey" through the
// hiss fits, and that "hey" laid the card.
TEST_F(SpokenRecordings, ShortTalkSaidAloneWhileAPlayWaitsIsNoOkayAndOkayIs) {
  ASSERT_FALSE(platform::RecognizerModelFolder().isEmpty()) << "the US English model is installed";
  const SpeechGrammar g = Installed();
  const QStringList playing{"OK", "Forget", "No",    "Hint",    "Assist", "Exit",    "Preferences", "Play",
                            "Go", "Pass",   "Undo",  "Declare", "15",     "31",      "Pair",        "Sequence",
                            "5",  "Ace",    "Queen", "Hearts",  "Clubs",  "Diamonds"};
  const QList<QStringList> hand{{"5", "Hearts"}, {"Ace", "Clubs"}, {"Queen", "Diamonds"}};
  const struct {
    const char* voice;
    int speed;
  } voices[] = {{"en-gb-x-rp", 160}, {"en-gb-x-rp", 190}, {"en-gb-x-gbcwmd", 155}, {"en-us", 150}};
  const char* const talk[] = {"hey", "oh", "eh", "um", "hmm", "kay"};
  for (const auto& v : voices)
    for (const bool hiss : {false, true}) {
      platform::SpeechRecognizer recognizer;
      QString error;
      ASSERT_TRUE(LoadGrammarInto(recognizer, g, error)) << error.toStdString();
      ASSERT_TRUE(recognizer.AddGrammar("play", ListeningGrammar(g, playing, hand, false, false)));
      ASSERT_TRUE(recognizer.AddGrammar("waiting", ListeningGrammar(g, playing, hand, false, true)));
      // "okay" said alone while the play waits has the game's own refusal limit.
      recognizer.SetRefusalLimit([&g](const platform::HeardUtterance& u) {
        return RefusalLimitFor(g, u, u.Grammar == "waiting", platform::SpeechRecognizer::RefusalMarginInUse());
      });
      HearTheRoomsQuiet(recognizer);
      // The recordings as the microphone gives them, with its faint hiss or
      // none; the word is said after the pause the player takes.
      const auto said = [&](const char* text, double before) {
        const QString file = SpokenRecordingBy(text, dir.path(), v.voice, v.speed, before, 1.4, hiss);
        EXPECT_FALSE(file.isEmpty()) << "espeak-ng and sox make the recording of " << text;
        return Samples(file);
      };
      const QByteArray play = said("play five of hearts", 0.6);
      const auto afterThePlay = [&](const char* word) {
        EXPECT_TRUE(recognizer.UseGrammar("play"));
        recognizer.HearSamples(play);
        EXPECT_TRUE(recognizer.UseGrammar("waiting"));
        QStringList words;
        for (const platform::HeardUtterance& u : recognizer.HearSamples(said(word, 3.6)))
          if (!u.Refused) words << Values(WordsHeard(g, u.Words));
        return words.join(' ').toStdString();
      };
      for (const char* word : talk)
        EXPECT_NE(afterThePlay(word), "OK") << v.voice << " said \"" << word << "\"" << (hiss ? " through a hiss" : "");
      EXPECT_EQ(afterThePlay("okay"), "OK") << v.voice << (hiss ? " through a hiss" : "");
    }
}

TEST(CardsHeard, AreInDoubtWhenWordsNamingOtherCardsFitTheSoundsAlmostAsWell) {
  const SpeechGrammar g = ReadSpeechGrammar(InstalledGrammar());
  ASSERT_TRUE(g.Valid) << g.Error.toStdString();
  const double near = kCardDoubtMargin / 2, far = kCardDoubtMargin * 2;
  const struct {
    const char* heard;
    std::vector<platform::HeardUtterance::Other> others;
    bool doubt;
  } cases[] = {
      // The runner-up only drops a word that names nothing: the next one decides.
      {"play two of spades okay", {{"play two spades okay", 0.01}, {"play ten of spades okay", near}}, true},
      {"play two of spades okay", {{"play two spades okay", 0.01}, {"play ten of spades okay", far}}, false},
      {"play two of spades okay", {{"play two of hearts okay", near}}, true},
      {"play two of spades okay", {}, false},
      // A runner-up that names the cards heard and more leaves them as sure
      // as they were ("okay" heard as a rank, a second card said).
      {"discard nine of hearts okay", {{"discard nine of hearts three", 0.01}}, false},
      {"discard five of clubs okay", {{"discard five of clubs and eight of clubs okay", near}}, false},
      {"discard five of clubs okay",
       {{"discard five of clubs and eight of clubs okay", near}, {"discard six of clubs okay", near}},
       true},
      // Nothing named is a card: a game word is not doubted.
      {"go okay", {{"undo okay", 0.01}}, false},
      // The same card with its rank said again alone names no other card.
      {"discard eight of diamonds okay", {{"discard eight of diamonds eight", 0.01}}, false},
      // A card named twice is no command: the next runner-up decides.
      {"discard four of hearts and four of clubs okay",
       {{"discard four of clubs and four of clubs okay", near}, {"discard four of hearts and four of clubs", far}},
       false},
      {"discard four of hearts and four of clubs okay",
       {{"discard four of clubs and four of clubs okay", near}, {"discard four of spades and four of clubs", near}},
       true},
      // A rank said alone is not made sure by a runner-up that names its suit.
      {"play five okay", {{"play five of clubs okay", near}}, true},
  };
  for (const auto& c : cases) {
    platform::HeardUtterance u;
    u.Words = c.heard;
    u.Others = c.others;
    EXPECT_EQ(CardHeardInDoubt(g, u), c.doubt) << c.heard;
  }
}

// Where every card is listened for too, the cards held are carried out
// unless a card not held fits the same sounds better: by the refusal limit
// it was said (the game is given it, to show and ask again), by less than
// that but more than the waiting limit the words wait for "okay" alone.
TEST(CardsHeard, ACardNotHeldThatFitsBetterIsRefusedOrPutsTheCardsHeldInDoubt) {
  const SpeechGrammar g = ReadSpeechGrammar(InstalledGrammar());
  ASSERT_TRUE(g.Valid) << g.Error.toStdString();
  const QList<QStringList> held{{"Queen", "Clubs"}, {"Queen", "Hearts"}, {"2", "Spades"}, {"10", "Spades"}};
  ASSERT_LT(kNotHeldWaitMargin, kNotHeldRefusalMargin);
  const double between = (kNotHeldWaitMargin + kNotHeldRefusalMargin) / 2, clear = kNotHeldRefusalMargin + 0.5;
  enum Verdict { Take, Wait, Refuse };
  const struct {
    const char* heard;
    std::vector<platform::HeardUtterance::Other> wider;
    Verdict verdict;
    const char* words;  // the words the game is given
  } cases[] = {
      // The wider hearing agrees, or its card not held fits worse.
      {"play queen of clubs okay", {{"play queen of clubs okay", 0}, {"play three of clubs okay", 0.4}}, Take, ""},
      {"play queen of clubs okay", {{"play queen of clubs okay", 0}}, Take, ""},
      // The card not held fits better by a little: the card held waits.
      {"play queen of clubs okay", {{"play three of clubs okay", 0}, {"play queen of clubs okay", between}}, Wait, ""},
      // By far: it was said, and the game is given it.
      {"play queen of clubs okay",
       {{"play three of clubs okay", 0}, {"play queen of clubs okay", clear}},
       Refuse,
       "play three of clubs okay"},
      // The cards heard are not among the wider hearing's strings at all.
      {"discard two of spades and ten of spades okay",
       {{"discard two of hearts and ten of spades okay", 0}, {"discard two of spades and ten of clubs okay", 0.2}},
       Refuse,
       "discard two of hearts and ten of spades okay"},
      // A game word names no card: nothing to weigh.
      {"go okay", {{"play three of clubs okay", 0}}, Take, ""},
  };
  for (const auto& c : cases) {
    platform::HeardUtterance u;
    u.Words = c.heard;
    u.Wider = c.wider;
    JudgeCardsHeard(g, u, held);
    EXPECT_FALSE(u.Refused) << c.heard;
    EXPECT_EQ(u.InDoubt, c.verdict == Wait) << c.heard << " / " << c.wider.front().Words.toStdString();
    EXPECT_EQ(u.Words.toStdString(), c.verdict == Refuse ? c.words : c.heard) << c.wider.front().Words.toStdString();
  }
  // Two cards held close to each other are refused first, whatever the wider hearing says.
  platform::HeardUtterance close;
  close.Words = "play queen of clubs okay";
  close.Others = {{"play queen of hearts okay", kCardDoubtMargin / 2}};
  close.Wider = {{"play queen of clubs okay", 0}};
  JudgeCardsHeard(g, close, held);
  EXPECT_TRUE(close.Refused);
}

// Every card can be named in the throw and the play: one not held is heard
// as itself, and a card held still as itself.
TEST_F(SpokenRecordings, ACardNotHeldIsHeardAsItselfWhereEveryCardIsListenedFor) {
  ASSERT_FALSE(platform::RecognizerModelFolder().isEmpty()) << "the US English model is installed";
  const SpeechGrammar g = ReadSpeechGrammar(InstalledGrammar());
  platform::SpeechRecognizer recognizer;
  QString error;
  ASSERT_TRUE(LoadGrammarInto(recognizer, g, error)) << error.toStdString();
  recognizer.SetDoubt({});
  QStringList words{"Play", "OK"};
  for (const char* w : {"Ace", "2", "3", "4", "5", "6", "7", "8", "9", "10", "Jack", "Queen", "King", "Clubs",
                        "Diamonds", "Spades", "Hearts"})
    words << w;
  const QList<QStringList> held{{"2", "Spades"}, {"10", "Spades"}, {"Queen", "Clubs"}, {"Queen", "Hearts"}};
  ASSERT_TRUE(recognizer.AddGrammar("every", ListeningGrammar(g, words, held, false, false, true)));
  ASSERT_TRUE(recognizer.AddGrammar("held", ListeningGrammar(g, words, held, false, false, false)));
  const struct {
    const char* said;
    QStringList words;
  } cases[] = {{"play king of hearts", {"Play", "King", "Hearts"}},
               {"play jack of spades", {"Play", "Jack", "Spades"}},
               {"play queen of clubs", {"Play", "Queen", "Clubs"}}};
  for (const auto& c : cases) {
    const QString file = SpokenRecording(c.said, dir.path(), 1.0);
    ASSERT_FALSE(file.isEmpty()) << "espeak-ng and sox make the recordings";
    ASSERT_TRUE(recognizer.UseGrammar("every"));
    EXPECT_EQ(Values(WordsHeard(g, recognizer.DecodeWave(file))), c.words) << c.said;
  }
  // With the cards held alone, the card not held is forced onto one held.
  ASSERT_TRUE(recognizer.UseGrammar("held"));
  EXPECT_NE(Values(WordsHeard(g, recognizer.DecodeWave(SpokenRecording("play king of hearts", dir.path(), 1.0)))),
            (QStringList{"Play", "King", "Hearts"}));
}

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
  QString personal() const { return App.UserFilesFolder + "/ann_cribgram.xml"; }
};

// Whether the recognizer's library is mapped into this process.
bool RecognizerLibraryOpen() {
  QFile maps("/proc/self/maps");
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libpocketsphinx");
}

TEST_F(Listening, TheStartUpsTrialFindsTheRecognizerAndLeavesItOff) {
  Options.SpeechRecBeta = 0;
  const int loads = platform::RecognizerModelLoads();
  CheckSpeechRec();
  EXPECT_TRUE(Audio.SpeechRecAvailable);
  EXPECT_FALSE(Listener.SpeechRecActive) << "stopped again after the trial";
  EXPECT_EQ(Options.SpeechRecBeta, 0);
  EXPECT_TRUE(messages.isEmpty()) << "the trial leaves the microphone alone";
  EXPECT_EQ(platform::RecognizerModelLoads(), loads) << "the trial loads no speech model";
  EXPECT_FALSE(RecognizerLibraryOpen()) << "the trial closes the recognizer's library again";

  // Switched on, recognition loads its model and listens with the grammar.
  Options.SpeechRecBeta = -1;
  InitListen(2);
  EXPECT_TRUE(Listener.SpeechRecActive);
  ASSERT_NE(ActiveRecognizer(), nullptr);
  EXPECT_TRUE(ActiveRecognizer()->Loaded());
  EXPECT_EQ(platform::RecognizerModelLoads(), loads + 1);
  EXPECT_EQ(Listener.GrammarInUse, installed());
  EXPECT_TRUE(RecognizerLibraryOpen());
  ResetSpeechRec();
  EXPECT_FALSE(RecognizerLibraryOpen()) << "switched off, recognition holds no library";
  Options.SpeechRecBeta = 0;
  messages.clear();

  QFile::remove(installed());
  CheckSpeechRec();
  EXPECT_FALSE(Audio.SpeechRecAvailable) << "without its grammar recognition is not offered";
}

TEST_F(Listening, ACorruptPersonalGrammarIsToldAndKeptAndTheInstalledOneIsUsed) {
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
  EXPECT_EQ(IniReadLong("Ann", "SRCustGram", 99), 0) << "stored at once";
  EXPECT_EQ(readAll(personal()), broken) << "left as it was";

  // A sound personal grammar is used while it is chosen.
  ResetSpeechRec();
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
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages.first().startsWith("Speech Recognition|No microphone was found"));
}

// The words in use, as the game's listener gives them: a set chosen by the test.
class ChosenWords : public SpokenWordTaker {
 public:
  QStringList WordsInUse() override { return words; }
  QList<QStringList> CardsInUse() override { return cards; }
  QStringList words;
  QList<QStringList> cards;
};

TEST_F(Listening, TheGrammarOfEachSetOfWordsIsGivenToTheRecognizerOnce) {
  ChosenWords chosen;
  InstallSpokenWordTaker(&chosen);
  Audio.SpeechRecAvailable = true;
  Options.SpeechRecBeta = -1;
  InitListen(2);
  ASSERT_NE(ActiveRecognizer(), nullptr);
  const int given = ActiveRecognizer()->GrammarsGiven();
  // The play and the show with hands in turn, a question and the
  // end-of-round box, switched between as a long session of play switches.
  const struct {
    QStringList words;
    QList<QStringList> cards;
    bool box;
  } sets[] = {
      {{"OK", "Forget", "No", "Play", "Go", "5", "King", "Hearts", "Clubs"},
       {{"5", "Hearts"}, {"King", "Clubs"}},
       false},
      {{"OK", "Forget", "No", "Play", "Go", "9", "Spades"}, {{"9", "Spades"}}, false},
      {{"OK", "Forget", "No", "Select", "Done", "9", "Ace", "Spades"}, {{"9", "Spades"}, {"Ace", "Spades"}}, false},
      {{"OK", "Forget", "Yes", "No"}, {}, true},
      {{"OK", "Forget", "Replay", "Undo", "Details"}, {}, true},
  };
  for (int turn = 0; turn < 400; ++turn) {
    const auto& set = sets[turn % std::size(sets)];
    chosen.words = set.words;
    chosen.cards = set.cards;
    Audio.ButtonWordsActive = set.box;
    FollowWordsInUse();
  }
  Audio.ButtonWordsActive = false;
  EXPECT_EQ(ActiveRecognizer()->GrammarsGiven() - given, int(std::size(sets)));
  InstallSpokenWordTaker(nullptr);
}

TEST_F(Listening, TrainingIsSaidPlainlyToBeUnavailable) {
  SAPI5Train();
  EXPECT_EQ(systemBoxes, QStringList{"Duravozo|User Speech Training is not available."});
}

}  // namespace

namespace {

TEST(SpeechGrammarFile, ABoxTakesAWordOnlyWhenTheUtteranceIsThatPhraseAlone) {
  const SpeechGrammar g = ReadSpeechGrammar(InstalledGrammar());
  ASSERT_TRUE(g.Valid) << g.Error.toStdString();
  const struct {
    const char* heard;
    const char* value;
    const char* text;
  } cases[] = {
      {"yes", "Yes", "yes"},
      {"okay", "OK", "OK"},
      {"forget it", "Forget", "forget it"},
      {"next", "Next >>", "Next >>"},
      {"yes please two sugars", "Yes", "yes please two sugars"},  // talk that holds a caption
      {"i wish i could undo that last move", "Undo", "i wish i could undo that last move"},
      {"okay so where was i", "OK", "okay so where was i"},
      {"yes okay", "Yes", "yes okay"},  // two words in one breath answer nothing
      {"kettle please", "", "kettle please"},
  };
  for (const auto& c : cases) {
    const HeardWord w = BoxWordHeard(g, c.heard);
    EXPECT_EQ(w.Value, c.value) << c.heard;
    EXPECT_EQ(w.Display, c.text) << c.heard;
  }
}

TEST(SpeechGrammarFile, ABoxHearsItsCaptionsOneOrMoreTimes) {
  ASSERT_FALSE(platform::RecognizerModelFolder().isEmpty()) << "the US English model is installed";
  const SpeechGrammar g = ReadSpeechGrammar(InstalledGrammar());
  ASSERT_TRUE(g.Valid) << g.Error.toStdString();
  const QString box = ListeningGrammar(g, {"Yes", "No", "OK", "Forget"}, {}, true, false);
  EXPECT_TRUE(box.contains("public <utterance> = (<r_")) << box.toStdString();
  EXPECT_TRUE(box.contains(")+;\n")) << box.toStdString();
  QString error;
  EXPECT_TRUE(platform::RecognizerAccepts(box, error)) << error.toStdString();
  // The game's own listening takes its phrases as they are, but while a
  // command waits for its "okay" a word that only begins a command is heard
  // only with what it names; "discard", which may follow the cards it
  // throws, is still heard on its own.
  const QSet<QString> words{"Play", "Discard", "Declare", "5", "Hearts", "15", "OK"};
  const QString asTheyAre = JsgfFor(g, words);
  const QString waiting = ListeningGrammar(g, QStringList(words.begin(), words.end()), {}, false, true);
  for (const char* bare : {"| (play) |", "| (declare))"}) {
    EXPECT_TRUE(asTheyAre.contains(bare)) << bare << "\n" << asTheyAre.toStdString();
    EXPECT_FALSE(waiting.contains(bare)) << bare << "\n" << waiting.toStdString();
  }
  for (const char* kept : {"(play) <r_card>)", "| (discard))", "(okay)"})
    EXPECT_TRUE(waiting.contains(kept)) << kept << "\n" << waiting.toStdString();
  EXPECT_TRUE(platform::RecognizerAccepts(waiting, error)) << error.toStdString();
}

// Heard as the game hears the microphone (judged against bare speech
// sounds, after the room's quiet): a caption said alone is taken, a remark
// that holds one is not.
TEST_F(SpokenRecordings, TalkInABoxIsHeardAsTalkAndACaptionAloneAsTheCaption) {
  ASSERT_FALSE(platform::RecognizerModelFolder().isEmpty()) << "the US English model is installed";
  const SpeechGrammar g = ReadSpeechGrammar(InstalledGrammar());
  platform::SpeechRecognizer recognizer;
  QString error;
  ASSERT_TRUE(LoadGrammarInto(recognizer, g, error)) << error.toStdString();
  ASSERT_TRUE(recognizer.AddGrammar("sure", ListeningGrammar(g, {"Yes", "No", "OK", "Forget"}, {}, true, false)));
  ASSERT_TRUE(recognizer.AddGrammar(
      "round", ListeningGrammar(g, {"OK", "Replay", "Undo", "Details", "Forget"}, {}, true, false)));
  HearTheRoomsQuiet(recognizer);
  const struct {
    const char* box;
    const char* said;
    const char* taken;  // "" when nothing is taken
  } cases[] = {{"sure", "yes", "Yes"},
               {"sure", "okay", "OK"},
               {"round", "undo", "Undo"},
               {"round", "replay", "Replay"},
               {"sure", "yes please, two sugars", ""},
               {"sure", "okay, so where was I", ""},
               {"round", "I wish I could undo that last move", ""},
               {"round", "okay, so where was I", ""},
               {"round", "okay then", ""}};
  for (const auto& c : cases) {
    ASSERT_TRUE(recognizer.UseGrammar(c.box));
    const QString file = SpokenRecording(c.said, dir.path(), 0.6);
    ASSERT_FALSE(file.isEmpty()) << "espeak-ng and sox make the recording";
    QStringList taken, heard;
    for (const platform::HeardUtterance& u : recognizer.HearSamples(Samples(file))) {
      heard << (u.Refused ? "(refused) " + u.Words : u.Words);
      if (u.Refused) continue;
      const HeardWord w = BoxWordHeard(g, u.Words);
      if (!w.Value.isEmpty() && w.Display.toUpper() == w.Value.toUpper()) taken << w.Value;
    }
    EXPECT_EQ(taken.join(' ').toStdString(), c.taken) << c.said << " heard as " << heard.join(" | ").toStdString();
  }
}

TEST_F(SpokenRecordings, DecodersStartOnSeveralThreadsAtOnce) {
  // The decoders' start shares the library's process-wide state: several
  // started together (as the game's listener and a second hearing are) all
  // start and hear.
  ASSERT_FALSE(platform::RecognizerModelFolder().isEmpty()) << "the US English model is installed";
  const SpeechGrammar g = ReadSpeechGrammar(InstalledGrammar());
  const QString file = Record("Hint");
  ASSERT_FALSE(file.isEmpty());
  std::array<QString, 3> heard;
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < heard.size(); ++i)
    threads.emplace_back([&, i] {
      platform::SpeechRecognizer recognizer;
      QString error;
      if (LoadGrammarInto(recognizer, g, error)) heard[i] = recognizer.DecodeWave(file);
    });
  for (std::thread& t : threads) t.join();
  for (const QString& words : heard) EXPECT_EQ(Values(WordsHeard(g, words)), QStringList{"Hint"});
}

}  // namespace
