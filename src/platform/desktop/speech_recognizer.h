#pragma once
// Speech recognition over PocketSphinx with the US English model: the
// decoder is given a grammar (JSGF text) and the pronunciations of the words
// it uses, then hears the microphone or decodes a recording. The microphone
// is the sound server's default input (see MicrophoneStream), its samples
// decoded on the thread that records them; the words of each utterance come back as one Heard
// signal on the thread that owns the recognizer (the user-interface thread),
// never touching anything else.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// The folder of the installed acoustic model; "" when it is not installed
// (the environment variable DURAVOZO_SPEECH_MODEL names another folder).
QString RecognizerModelFolder();

// The dictionary lines ("word PHONES") of the words, taken from the model's
// own dictionary (alternative pronunciations included); a word it lacks
// is put in missing.
QString RecognizerDictionary(const QStringList& words, QStringList& missing);

// Whether the recognizer would take the grammar (JSGF text), found without
// loading the acoustic model: the model is installed and the grammar
// parses. False, with the reason in error, otherwise.
bool RecognizerAccepts(const QString& jsgf, QString& error);

// How many times this process has loaded the acoustic model.
int RecognizerModelLoads();

// True when the sound server's default input is a microphone (not the
// monitor of an output, which the server falls back on when it has no input).
bool MicrophonePresent();

// What one utterance came to: the words the grammar gives it, or refused
// when what was heard is not something the grammar says (talk, noise).
struct HeardUtterance {
  QString Words;
  // The name of the grammar it was heard with.
  QString Grammar;
  // The hearing it began in (see HearAfresh).
  int Hearing = 0;
  bool Refused = false;
  // The seconds of speech that lie outside the words heard: talk the
  // decoder put under its silence.
  double Untaken = 0;
  // How much better (above 0) or worse per frame the grammar's words fit the
  // sounds than the best string of bare speech sounds; 0 when not judged.
  double Fit = 0;
  // The next word strings the grammar could give the sounds, best first,
  // each with how much worse per frame it fits than the best string does.
  struct Other {
    QString Words;
    double Behind = 0;
  };
  std::vector<Other> Others;
  // What the grammar's wider companion (see AddGrammar) heard in the same
  // sounds: its word strings, best first (the best 0 behind), each with how
  // much worse per frame it fits than its best; empty without a companion.
  std::vector<Other> Wider;
  // The words are carried out only once an "okay" said on its own confirms
  // them (the listener's judge puts them in doubt).
  bool InDoubt = false;
};

class SpeechRecognizer : public QObject {
  Q_OBJECT
 public:
  SpeechRecognizer();
  ~SpeechRecognizer() override;
  SpeechRecognizer(const SpeechRecognizer&) = delete;
  SpeechRecognizer& operator=(const SpeechRecognizer&) = delete;

  // Sets up the decoder with the grammar and the dictionary lines; false
  // (with ErrorText) when the model, the dictionary or the grammar fails.
  // A loaded decoder is replaced.
  bool Load(const QString& jsgf, const QString& dictionary);
  bool Loaded() const;
  QString ErrorText() const;

  // Another grammar over the same dictionary, kept under a name; a name
  // already added keeps its grammar unless replace is asked, which is refused
  // for the grammar in use or wanted next. False when the grammar is refused.
  // With a wider grammar, each utterance heard with it is heard again, once
  // it ends, with the wider one too (see HeardUtterance::Wider): one search
  // finds the words the grammar says best, the other tells whether words it
  // leaves out fit the same sounds better.
  bool AddGrammar(const QString& name, const QString& jsgf, bool replace = false, const QString& wider = {});
  // Lets a grammar go (with its wider companion); refused for the grammar
  // given to Load and for the one in use or wanted next.
  bool RemoveGrammar(const QString& name);
  // How many grammars this recognizer has been given (Load's included).
  int GrammarsGiven() const;
  // The name of the grammar given to Load.
  static constexpr const char* kAllWords = "commands";
  // The grammar that the next utterance is heard with (the one given to
  // Load is named kAllWords); an utterance under way keeps its own.
  // False for a name that was never added.
  bool UseGrammar(const QString& name);
  // Begins a new hearing and returns its number: an utterance whose speech
  // is already under way keeps the hearing it began in, and the silence
  // heard so far is let go, so that only what is said from now on is of
  // the new hearing (what listens now tells it from what was begun before).
  int HearAfresh();

  // Decodes a whole recording, a RIFF WAVE of 16-bit mono samples at 16 kHz,
  // and returns its words in lower case, one blank apart; "" when nothing in
  // the grammar was heard or the file is no such recording.
  QString DecodeWave(const QString& file);
  QString DecodeSamples(const QByteArray& samples);

  // Hears a recording exactly as the microphone's samples are heard: in the
  // pieces the audio system delivers, each utterance ended by the silence
  // after it and judged as it ends. Nothing while listening.
  std::vector<HeardUtterance> HearSamples(const QByteArray& samples);
  // A judge of each utterance the grammar's words fit (the listener's doubt
  // about what it means): it may refuse it as if it were not understood,
  // put it in doubt, or give it other words of the grammar. Called on the
  // thread that hears; empty: none.
  void SetDoubt(std::function<void(HeardUtterance&)> doubt);
  // The refusal's limit for one utterance, given what it heard (its words
  // and grammar): the listener may give a word more room where it alone is
  // expected. Called on the thread that hears; empty: the limit in use.
  void SetRefusalLimit(std::function<double(const HeardUtterance&)> limit);
  // The seconds spent decoding since the recognizer was loaded, every
  // search of every utterance counted (the time it takes to hear).
  double DecodingSeconds() const;
  // The refusal's limit (0: nothing refused that the grammar could say).
  static void SetRefusalMargin(double margin);
  static double RefusalMarginInUse();
  // The decoder's settings ("-name", "value", ...) that the next Load uses,
  // beyond its model and dictionary; for tuning them on recordings.
  static void SetDecoderSettings(const QStringList& settings);
  static QStringList DecoderSettingsInUse();
  // The front end's settings (how the samples become features), given to
  // the grammar's decoder and to the second hearing's alike.
  static void SetFrontEndSettings(const QStringList& settings);
  static QStringList FrontEndSettingsInUse();
  // How many seconds of speech outside the words heard refuse an utterance
  // (0: none is refused for it).
  static void SetUntakenSpeechLimit(double seconds);
  static double UntakenSpeechLimitInUse();
  // The largest sample of the hiss laid under what is heard (0: none).
  static void SetNoiseFloor(int level);
  static int NoiseFloorInUse();

  // Starts hearing the microphone: the sound server's default input, and
  // whichever input the player makes the default while it listens. False
  // when there is none or it cannot be opened. Each utterance that matches
  // the grammar is signalled by Heard, with the name of the grammar it was
  // heard with, the hearing it began in and whether it is in doubt, each one
  // refused by Refused.
  bool StartListening();
  void StopListening();
  bool Listening() const;

 signals:
  void Heard(const QString& words, const QString& grammar, int hearing, bool inDoubt);
  void Refused();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
