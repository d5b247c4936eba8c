#include "platform/desktop/speech_recognizer.h"

#include <dlfcn.h>

#include <QBitArray>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryFile>
#include <QTextStream>
#include <algorithm>
#include <ctime>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <type_traits>
#include <utility>

#include "platform/desktop/microphone_stream.h"
#include "platform/desktop/sound_server_query.h"
#include "platform/desktop/wave_out.h"

extern "C" {
#include <pocketsphinx.h>
#include <sphinxbase/cmn.h>
#include <sphinxbase/err.h>
#include <sphinxbase/feat.h>
#include <sphinxbase/jsgf.h>
}

namespace platform {

namespace {

constexpr int kSampleRate = 16000;
// Silence kept before speech, and the longest silence or speech kept, in bytes.
constexpr int kQuietKept = kSampleRate * 2 / 2;
constexpr int kLongestQuiet = kSampleRate * 2 * 3;
constexpr int kLongestUtterance = kSampleRate * 2 * 20;
// How many of the decoder's best word strings are weighed against each other.
constexpr int kRunnersUp = 30;
// The name under which a grammar's wider companion is given to the decoder.
QString WiderName(const QString& name) { return name + "+wider"; }
// The processor time of the calling thread, in seconds.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}
// The pieces the microphone's samples are heard in (40 ms), the size the
// sound server is asked to deliver them in.
constexpr int kMicrophonePiece = kSampleRate * 2 / 25;

// How much worse per frame, in the decoder's log units, the grammar's words
// may fit than the bare speech sounds before the utterance is refused.
double& RefusalMarginValue() {
  // A command said plainly fits the grammar about as well as bare speech
  // sounds or better; a short word said softly, as the first thing heard,
  // down to about 2.5 worse. Talk forced into the grammar, or a burst of
  // noise heard as a word, mostly fits it 3 or more worse. On the benchmark
  // a lower limit refuses no more talk there but risks a quiet "yes".
  static double margin = 3;
  return margin;
}
double RefusalMargin() { return RefusalMarginValue(); }

// How much speech, in seconds, may lie outside the words the grammar heard
// before the utterance is refused. The decoder puts what it cannot fit to
// the grammar under its silence: "okay, one moment" comes out as "okay",
// "undo that later maybe" as "undo", the rest of the remark heard as
// silence (and, for voices the model hears badly, the bare speech sounds do
// no better, so the fit above does not tell). A command's words last longer
// than its loud sounds: on the benchmark's tuning deals no command has more
// than 0.02 s outside them, and from 0.1 to 0.15 s the least talk is taken.
double& UntakenSpeechLimitValue() {
  static double limit = 0.15;
  return limit;
}

// The decoder's settings beyond the model and the dictionary, as pairs of
// a setting's name and its value.
QStringList& DecoderSettings() {
  // Wide beams: short commands said once are found far more reliably, and
  // the grammar is small enough for it to cost little. A light language
  // weight: every phrase the grammar offers now is one the player may say,
  // so the sounds rather than the phrase's share of the grammar decide
  // (with the decoder's own weight a short "done" or "go" lost to a lone
  // card word).
  static QStringList settings{"-beam", "1e-80", "-wbeam", "1e-60", "-pbeam", "1e-80", "-lw", "3"};
  return settings;
}

// The front end's settings, given to both decoders so that their scores
// are of the same sounds.
QStringList& FrontEndSettings() {
  static QStringList settings{};
  return settings;
}

// The largest sample of a faint steady hiss laid under all that is heard.
// A digitally silent microphone (a muted or gated input, a virtual one)
// gives stretches of exact zeros, which throw the front end's noise and
// cepstral-mean tracking off and cost a third of the commands; under the
// hiss (about -47 dB, far below any voice and about a real microphone's own
// floor) silence sounds like a quiet room whatever the microphone, and a
// microphone with a noise floor of its own loses nothing by it. The
// decoder's own dither (half a bit) is far too faint to do this; from
// about -50 to -45 dB the benchmark's figures hardly change.
int& NoiseFloorValue() {
  static int level = 256;
  return level;
}
int NoiseFloor() { return NoiseFloorValue(); }

// The decoder's frames: one each 10 ms, of 25.6 ms of samples.
constexpr int kFramesASecond = 100;
constexpr int kFrameStep = kSampleRate / kFramesASecond;
constexpr int kFrameLength = kSampleRate * 256 / 10000;
// A frame is speech when it is this much louder than the utterance's
// quietest frames (15 dB in power), and never below about -50 dB.
constexpr double kSpeechOverQuiet = 31.6;
constexpr double kQuietestSpeech = 1.1e4;

// How many frames of the samples are loud enough to be speech, judged
// against the quiet around and between the words. (The decoder leaves out
// long silences, so its frames cannot be laid over the samples one by one;
// but every loud frame is among them, in a word or under a silence.)
int SpeechFrames(const QByteArray& samples) {
  const auto* s = reinterpret_cast<const qint16*>(samples.constData());
  const int count = int(samples.size() / 2);
  std::vector<double> power;
  for (int at = 0; at + kFrameLength <= count; at += kFrameStep) {
    double sum = 0;
    for (int i = at; i < at + kFrameLength; ++i) sum += double(s[i]) * s[i];
    power.push_back(sum / kFrameLength);
  }
  if (power.empty()) return 0;
  std::vector<double> sorted = power;
  const auto quiet = sorted.begin() + std::ptrdiff_t(sorted.size() / 10);
  std::nth_element(sorted.begin(), quiet, sorted.end());
  const double loud = std::max(*quiet * kSpeechOverQuiet, kQuietestSpeech);
  return int(std::count_if(power.begin(), power.end(), [loud](double p) { return p >= loud; }));
}

QString ModelRoot() {
  const QString own = qEnvironmentVariable("DURAVOZO_SPEECH_MODEL");
  if (!own.isEmpty()) return own;
  return "/usr/share/pocketsphinx/model/en-us";
}

QString DictionaryFile() { return ModelRoot() + "/cmudict-en-us.dict"; }

int& ModelLoads() {
  static int loads = 0;
  return loads;
}

// PocketSphinx and its base library are opened when the recognizer is used
// (the start's trial of the grammar, recognition switched on) and closed when
// nothing uses them any more, so that a game that does not listen neither
// holds them nor needs them installed.
struct SphinxApi {
  decltype(&::err_set_logfp) err_set_logfp;
  decltype(&::jsgf_parse_string) jsgf_parse_string;
  decltype(&::jsgf_rule_iter) jsgf_rule_iter;
  decltype(&::hash_table_iter_next) hash_table_iter_next;
  decltype(&::jsgf_rule_public) jsgf_rule_public;
  decltype(&::jsgf_grammar_free) jsgf_grammar_free;
  decltype(&::jsgf_get_public_rule) jsgf_get_public_rule;
  decltype(&::jsgf_build_fsg) jsgf_build_fsg;
  decltype(&::fsg_model_free) fsg_model_free;
  decltype(&::cmd_ln_float_r) cmd_ln_float_r;
  decltype(&::cmn_live_get) cmn_live_get;
  decltype(&::cmn_live_set) cmn_live_set;
  decltype(&::cmd_ln_parse_r) cmd_ln_parse_r;
  decltype(&::cmd_ln_free_r) cmd_ln_free_r;
  decltype(&::ps_args) ps_args;
  decltype(&::ps_init) ps_init;
  decltype(&::ps_free) ps_free;
  decltype(&::ps_set_search) ps_set_search;
  decltype(&::ps_set_fsg) ps_set_fsg;
  decltype(&::ps_unset_search) ps_unset_search;
  decltype(&::ps_get_logmath) ps_get_logmath;
  decltype(&::ps_get_feat) ps_get_feat;
  decltype(&::ps_get_n_frames) ps_get_n_frames;
  decltype(&::ps_start_utt) ps_start_utt;
  decltype(&::ps_process_raw) ps_process_raw;
  decltype(&::ps_end_utt) ps_end_utt;
  decltype(&::ps_get_in_speech) ps_get_in_speech;
  decltype(&::ps_get_hyp) ps_get_hyp;
  decltype(&::ps_nbest) ps_nbest;
  decltype(&::ps_nbest_next) ps_nbest_next;
  decltype(&::ps_nbest_hyp) ps_nbest_hyp;
  decltype(&::ps_nbest_free) ps_nbest_free;
  decltype(&::ps_seg_iter) ps_seg_iter;
  decltype(&::ps_seg_next) ps_seg_next;
  decltype(&::ps_seg_word) ps_seg_word;
  decltype(&::ps_seg_frames) ps_seg_frames;
  decltype(&::ps_seg_free) ps_seg_free;
};

struct SphinxLibraries {
  std::mutex lock;
  void* base = nullptr;
  void* decoder = nullptr;
  int users = 0;
  SphinxApi api{};
};

SphinxLibraries& Sphinx() {
  static SphinxLibraries libraries;
  return libraries;
}

void CloseSphinxLibraries(SphinxLibraries& l) {
  if (l.decoder) dlclose(l.decoder);
  if (l.base) dlclose(l.base);
  l.decoder = l.base = nullptr;
  l.api = {};
}

bool OpenSphinxLibraries(SphinxLibraries& l) {
  l.base = dlopen("libsphinxbase.so.3", RTLD_NOW | RTLD_LOCAL);
  l.decoder = l.base ? dlopen("libpocketsphinx.so.3", RTLD_NOW | RTLD_LOCAL) : nullptr;
  if (!l.decoder) {
    CloseSphinxLibraries(l);
    return false;
  }
  bool found = true;
  auto take = [&](void* library, auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
    found = found && function;
  };
  SphinxApi& a = l.api;
  take(l.base, a.err_set_logfp, "err_set_logfp");
  take(l.base, a.jsgf_parse_string, "jsgf_parse_string");
  take(l.base, a.jsgf_rule_iter, "jsgf_rule_iter");
  take(l.base, a.hash_table_iter_next, "hash_table_iter_next");
  take(l.base, a.jsgf_rule_public, "jsgf_rule_public");
  take(l.base, a.jsgf_grammar_free, "jsgf_grammar_free");
  take(l.base, a.jsgf_get_public_rule, "jsgf_get_public_rule");
  take(l.base, a.jsgf_build_fsg, "jsgf_build_fsg");
  take(l.base, a.fsg_model_free, "fsg_model_free");
  take(l.base, a.cmd_ln_float_r, "cmd_ln_float_r");
  take(l.base, a.cmn_live_get, "cmn_live_get");
  take(l.base, a.cmn_live_set, "cmn_live_set");
  take(l.base, a.cmd_ln_parse_r, "cmd_ln_parse_r");
  take(l.base, a.cmd_ln_free_r, "cmd_ln_free_r");
  take(l.decoder, a.ps_args, "ps_args");
  take(l.decoder, a.ps_init, "ps_init");
  take(l.decoder, a.ps_free, "ps_free");
  take(l.decoder, a.ps_set_search, "ps_set_search");
  take(l.decoder, a.ps_set_fsg, "ps_set_fsg");
  take(l.decoder, a.ps_unset_search, "ps_unset_search");
  take(l.decoder, a.ps_get_logmath, "ps_get_logmath");
  take(l.decoder, a.ps_get_feat, "ps_get_feat");
  take(l.decoder, a.ps_get_n_frames, "ps_get_n_frames");
  take(l.decoder, a.ps_start_utt, "ps_start_utt");
  take(l.decoder, a.ps_process_raw, "ps_process_raw");
  take(l.decoder, a.ps_end_utt, "ps_end_utt");
  take(l.decoder, a.ps_get_in_speech, "ps_get_in_speech");
  take(l.decoder, a.ps_get_hyp, "ps_get_hyp");
  take(l.decoder, a.ps_nbest, "ps_nbest");
  take(l.decoder, a.ps_nbest_next, "ps_nbest_next");
  take(l.decoder, a.ps_nbest_hyp, "ps_nbest_hyp");
  take(l.decoder, a.ps_nbest_free, "ps_nbest_free");
  take(l.decoder, a.ps_seg_iter, "ps_seg_iter");
  take(l.decoder, a.ps_seg_next, "ps_seg_next");
  take(l.decoder, a.ps_seg_word, "ps_seg_word");
  take(l.decoder, a.ps_seg_frames, "ps_seg_frames");
  take(l.decoder, a.ps_seg_free, "ps_seg_free");
  if (!found) {
    CloseSphinxLibraries(l);
    return false;
  }
  // The base library keeps one log for the whole process and closes the old
  // one whenever another is set, even while a decoder on another thread
  // writes to it (which then waits for ever on the closed file's lock). It
  // is switched off once here, before anything can use the library, and no
  // decoder is given a log of its own.
  a.err_set_logfp(nullptr);
  return true;
}

// One user of the libraries: they are open while it lives, when they could
// be opened at all.
class SphinxUse {
 public:
  SphinxUse() {
    SphinxLibraries& l = Sphinx();
    std::lock_guard<std::mutex> guard(l.lock);
    if (l.users == 0 && !OpenSphinxLibraries(l)) return;
    ++l.users;
    api_ = &l.api;
  }
  ~SphinxUse() {
    if (!api_) return;
    SphinxLibraries& l = Sphinx();
    std::lock_guard<std::mutex> guard(l.lock);
    if (--l.users == 0) CloseSphinxLibraries(l);
  }
  SphinxUse(const SphinxUse&) = delete;
  SphinxUse& operator=(const SphinxUse&) = delete;

  // The library's functions; nullptr when it could not be opened.
  const SphinxApi* Api() const { return api_; }

 private:
  const SphinxApi* api_ = nullptr;
};

constexpr const char* kRecognizerMissing = "the speech recognizer's library cannot be opened";

// The library's start of a decoder reads and sets state of its own that is
// kept for the whole process: one decoder starts at a time, whichever
// recognizer and thread starts it.
std::mutex& DecoderStarts() {
  static std::mutex starts;
  return starts;
}

// Parses the settings and starts a decoder with them; nullptr when either
// fails (config then holds what was parsed, for the caller to free).
ps_decoder_t* StartDecoder(const SphinxApi& api, QList<QByteArray> settings, cmd_ln_t*& config) {
  std::vector<char*> argv;
  for (QByteArray& setting : settings) argv.push_back(setting.data());
  std::lock_guard<std::mutex> one(DecoderStarts());
  config = api.cmd_ln_parse_r(nullptr, api.ps_args(), int32(argv.size()), argv.data(), TRUE);
  return config ? api.ps_init(config) : nullptr;
}

}  // namespace

QString RecognizerModelFolder() {
  const QString folder = ModelRoot() + "/en-us";
  return QFile::exists(folder + "/mdef") && QFile::exists(DictionaryFile()) ? folder : QString();
}

QString RecognizerDictionary(const QStringList& words, QStringList& missing) {
  // The dictionary is large and the grammar's words are few: the file is
  // mapped, not copied, and a line is looked at closer only when its first
  // two letters could begin a wanted word; only the lines of wanted words
  // become text.
  QSet<QByteArray> wanted;
  for (const QString& word : words) wanted.insert(word.toLower().toUtf8());
  QBitArray mayBegin(1 << 16);
  const auto isBlank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  const auto pair = [](char a, char b) { return qsizetype(quint8(a)) << 8 | quint8(b); };
  for (const QByteArray& word : std::as_const(wanted)) {
    if (word.isEmpty()) continue;
    if (word.size() >= 2) {
      mayBegin.setBit(pair(word[0], word[1]));
    } else {
      mayBegin.setBit(pair(word[0], ' '));
      mayBegin.setBit(pair(word[0], '('));
    }
  }
  QSet<QByteArray> found;
  QString text;
  QFile file(DictionaryFile());
  if (!wanted.isEmpty() && file.open(QIODevice::ReadOnly)) {
    QByteArray copy;
    const qsizetype size = file.size();
    const char* begin = size > 0 ? reinterpret_cast<const char*>(file.map(0, size)) : nullptr;
    if (!begin) {
      copy = file.readAll();
      begin = copy.constData();
    }
    const qsizetype length = begin == copy.constData() ? copy.size() : size;
    for (qsizetype at = 0; at < length;) {
      const char* const start = begin + at;
      const qsizetype newline = QByteArrayView(start, length - at).indexOf('\n');
      const qsizetype end = newline < 0 ? length : at + newline;
      at = end + 1;
      // A line that begins with a blank is trimmed first; any other is
      // passed by unless its first two letters fit a wanted word.
      if (end - (start - begin) >= 2 && !isBlank(start[0]) && !mayBegin.testBit(pair(start[0], start[1]))) continue;
      const QByteArrayView line = QByteArrayView(start, begin + end - start).trimmed();
      const qsizetype blank = line.indexOf(' ');
      if (blank <= 0) continue;
      QByteArrayView word = line.first(blank);
      if (const qsizetype paren = word.indexOf('('); paren > 0) word = word.first(paren);
      const QByteArray key = QByteArray::fromRawData(word.data(), word.size());
      if (!wanted.contains(key)) continue;
      found.insert(word.toByteArray());
      text += QString::fromUtf8(line) + "\n";
    }
  }
  for (const QString& word : words)
    if (!found.contains(word.toLower().toUtf8())) missing.append(word);
  return text;
}

bool RecognizerAccepts(const QString& jsgf, QString& error) {
  if (RecognizerModelFolder().isEmpty()) {
    error = "the speech model is not installed";
    return false;
  }
  const SphinxUse sphinx;
  const SphinxApi* api = sphinx.Api();
  if (!api) {
    error = kRecognizerMissing;
    return false;
  }
  const QByteArray text = jsgf.toUtf8();
  jsgf_t* grammar = api->jsgf_parse_string(text.constData(), nullptr);
  bool hasRule = false;
  if (grammar) {
    for (jsgf_rule_iter_t* it = api->jsgf_rule_iter(grammar); it; it = api->hash_table_iter_next(it)) {
      if (api->jsgf_rule_public(jsgf_rule_iter_rule(it))) hasRule = true;
    }
    api->jsgf_grammar_free(grammar);
  }
  if (!hasRule) error = "the grammar could not be loaded";
  return hasRule;
}

int RecognizerModelLoads() { return ModelLoads(); }

bool MicrophonePresent() {
  bool microphone = false, answered = false;
  struct Answer {
    bool* microphone;
    bool* answered;
  } answer{&microphone, &answered};
  AskSoundServer(
      [&answer](pa_context* context) {
        // The server's name for whatever input it records from by default.
        return pa_context_get_source_info_by_name(
            context, "@DEFAULT_SOURCE@",
            [](pa_context*, const pa_source_info* source, int last, void* data) {
              auto* a = static_cast<Answer*>(data);
              if (last)
                *a->answered = true;
              else if (source)
                *a->microphone = source->monitor_of_sink == PA_INVALID_INDEX;
            },
            &answer);
      },
      answered);
  return microphone;
}

struct SpeechRecognizer::Impl {
  std::mutex lock;  // the decoder is shared by the recording thread and the callers' own decoding
  // The libraries, held while the decoder lives.
  std::optional<SphinxUse> sphinx;
  cmd_ln_t* config = nullptr;
  ps_decoder_t* decoder = nullptr;
  QString error;

  // Live hearing: the microphone's samples are heard on its recording thread.
  MicrophoneStream microphone;
  // Samples read from the microphone and not yet heard: less than a piece.
  QByteArray unheard;  // the recording thread's own
  bool listening = false;
  bool utteranceOpen = false;
  bool inSpeech = false;
  // The grammars added, the one in use and the one the next utterance takes.
  QSet<QString> grammars;
  // The grammars given a wider companion.
  QSet<QString> widened;
  // The processor seconds spent decoding.
  double decodingSeconds = 0;
  QString current = SpeechRecognizer::kAllWords;
  QString wanted = SpeechRecognizer::kAllWords;
  // The hearing begun last, and the one the open utterance began in.
  int hearing = 0;
  int utteranceHearing = 0;

  const SphinxApi* Api() const { return sphinx ? sphinx->Api() : nullptr; }

  // How many grammars have been given to the decoder.
  int grammarsGiven = 0;

  // Gives the decoder a grammar under a name, replacing one of that name
  // (the lock is held). The grammar is parsed and built here, and what was
  // built is freed again: the library's own way of taking a grammar's text
  // never frees the parsed grammar, and loses several kilobytes each time.
  bool GiveGrammar(const QString& name, const QString& jsgf) {
    const SphinxApi& api = *Api();
    const QByteArray text = jsgf.toUtf8();
    jsgf_t* parsed = api.jsgf_parse_string(text.constData(), nullptr);
    if (!parsed) return false;
    bool given = false;
    if (jsgf_rule_t* rule = api.jsgf_get_public_rule(parsed)) {
      // Built with the decoder's own language weight, as the decoder builds a grammar itself.
      const auto weight = float32(api.cmd_ln_float_r(config, "-lw"));
      if (fsg_model_t* built = api.jsgf_build_fsg(parsed, rule, api.ps_get_logmath(decoder), weight)) {
        given = api.ps_set_fsg(decoder, name.toUtf8().constData(), built) == 0;
        api.fsg_model_free(built);  // the decoder holds its own reference
      }
    }
    api.jsgf_grammar_free(parsed);
    if (given) ++grammarsGiven;
    return given;
  }

  // Switches to the wanted grammar between utterances (the lock is held).
  void TakeWantedGrammar() {
    if (wanted == current || utteranceOpen) return;
    if (Api()->ps_set_search(decoder, wanted.toUtf8().constData()) == 0) current = wanted;
  }

  void Free() {
    if (phones) Api()->ps_free(phones);
    if (phonesConfig) Api()->cmd_ln_free_r(phonesConfig);
    phones = nullptr;
    phonesConfig = nullptr;
    if (decoder) Api()->ps_free(decoder);
    if (config) Api()->cmd_ln_free_r(config);
    decoder = nullptr;
    config = nullptr;
    sphinx.reset();
  }

  QString Hypothesis(std::int32_t* score = nullptr) {
    std::int32_t best = 0;
    const char* hyp = Api()->ps_get_hyp(decoder, &best);
    if (score) *score = best;
    return hyp ? QString::fromUtf8(hyp).simplified().toLower() : QString();
  }

  // The listener's own doubt about what was heard (see SetDoubt).
  std::function<void(HeardUtterance&)> doubt;
  // The listener's refusal limit for an utterance (see SetRefusalLimit).
  std::function<double(const HeardUtterance&)> refusalLimit;

  // The decoder's best word strings of the utterance just ended, best
  // first, each with how much worse per frame it fits than the best.
  std::vector<HeardUtterance::Other> WordStrings(int frames) {
    const SphinxApi& api = *Api();
    std::vector<HeardUtterance::Other> out;
    ps_nbest_t* nbest = api.ps_nbest(decoder);
    std::optional<std::int32_t> best;
    for (int n = 0; nbest && n <= kRunnersUp; ++n) {
      std::int32_t score = 0;
      if (const char* hyp = api.ps_nbest_hyp(nbest, &score)) {
        if (!best) best = score;
        out.push_back({QString::fromUtf8(hyp).simplified().toLower(), double(*best - score) / frames});
      }
      nbest = api.ps_nbest_next(nbest);
    }
    if (nbest) api.ps_nbest_free(nbest);
    return out;
  }

  // Hears the utterance's samples again with the grammar's wider companion
  // (the lock is held, no utterance open); the decoder goes back to the
  // grammar after.
  std::vector<HeardUtterance::Other> HearWider(const QByteArray& samples) {
    const SphinxApi& api = *Api();
    std::vector<HeardUtterance::Other> out;
    if (!widened.contains(current) || api.ps_set_search(decoder, WiderName(current).toUtf8().constData()) != 0)
      return out;
    if (api.ps_start_utt(decoder) >= 0) {
      api.ps_process_raw(decoder, reinterpret_cast<const int16*>(samples.constData()), size_t(samples.size() / 2),
                         FALSE, TRUE);
      api.ps_end_utt(decoder);
      std::int32_t score = 0;
      const char* hyp = api.ps_get_hyp(decoder, &score);
      if (hyp && *hyp) out = WordStrings(std::max(1, api.ps_get_n_frames(decoder)));
    }
    api.ps_set_search(decoder, current.toUtf8().constData());
    return out;
  }

  // The open utterance's samples, heard a second time without the grammar
  // once it ends; only the stretch since the last long silence is kept.
  QByteArray heard;
  // The second hearing's own decoder: every speech sound in any order.
  cmd_ln_t* phonesConfig = nullptr;
  ps_decoder_t* phones = nullptr;

  // Whether the decoder's estimate of the microphone's cepstral mean comes
  // from words it has taken (see HearWithOwnMean).
  bool meanOfSpeech = false;

  // Ends the open utterance and judges it: words the grammar says, or
  // refused when the grammar's best words fit the sounds far worse than the
  // best string of bare speech sounds does (talk, noise), when nothing fits
  // or when the listener doubts what the words mean.
  HeardUtterance EndUtterance() {
    const SphinxApi& api = *Api();
    api.ps_end_utt(decoder);
    utteranceOpen = false;
    inSpeech = false;
    HeardUtterance out;
    out.Grammar = current;
    out.Hearing = utteranceHearing;
    const QByteArray samples = std::exchange(heard, {});
    const int speechFrames = SpeechFrames(samples);
    std::optional<std::int32_t> sounds;
    if (!meanOfSpeech && speechFrames > 0) {
      sounds = HearSounds(samples);
      if (sounds) HearWithOwnMean(samples);
    }
    std::int32_t said = 0;
    out.Words = Hypothesis(&said);
    const int frames = std::max(1, api.ps_get_n_frames(decoder));
    if (out.Words.isEmpty()) {
      out.Refused = true;
      return out;
    }
    // The speech that the words heard cannot hold lies outside them.
    out.Untaken = double(std::max(0, speechFrames - WordFrames())) / kFramesASecond;
    // The runners-up: the next word strings the decoder kept, each scored
    // against the best of them.
    out.Others = WordStrings(frames);
    if (!out.Others.empty()) out.Others.erase(out.Others.begin());
    out.Wider = HearWider(samples);
    if (!sounds) sounds = HearSounds(samples);
    if (sounds && *sounds != 0) {
      out.Fit = double(said - *sounds) / frames;
      const double limit = refusalLimit ? refusalLimit(out) : RefusalMargin();
      out.Refused = limit > 0 && out.Fit < -limit;
    }
    if (UntakenSpeechLimitValue() > 0 && out.Untaken > UntakenSpeechLimitValue()) out.Refused = true;
    if (!out.Refused && speechFrames > 0) meanOfSpeech = true;
    if (!out.Refused && doubt) doubt(out);
    return out;
  }

  // The score of the best string of bare speech sounds in the samples;
  // nullopt without the second hearing's decoder.
  std::optional<std::int32_t> HearSounds(const QByteArray& samples) {
    const SphinxApi& api = *Api();
    if (!phones || api.ps_start_utt(phones) < 0) return std::nullopt;
    api.ps_process_raw(phones, reinterpret_cast<const int16*>(samples.constData()), size_t(samples.size() / 2), FALSE,
                       TRUE);
    api.ps_end_utt(phones);
    std::int32_t sounds = 0;
    api.ps_get_hyp(phones, &sounds);
    return sounds;
  }

  // Hears the utterance just ended again (the lock is held, no utterance
  // open) with the cepstral mean of its own sounds, which the decoder then
  // takes as its estimate of the microphone's. The decoder subtracts from
  // each frame the mean it has learnt from what it heard before: when the
  // game starts listening that is the mean of the room's quiet (or its
  // built-in one), far from that of the player's voice on his microphone,
  // and a first command heard with it was mostly refused or misheard. Each
  // utterance is heard this way until words are taken; the mean then goes
  // on following what is heard, as before. The second hearing's decoder has
  // just heard the samples whole, which leaves their own mean in it.
  void HearWithOwnMean(const QByteArray& samples) {
    const SphinxApi& api = *Api();
    const cmn_t* own = api.ps_get_feat(phones)->cmn_struct;
    cmn_t* mean = api.ps_get_feat(decoder)->cmn_struct;
    const int frames = api.ps_get_n_frames(phones);
    if (!own || !mean || own->veclen != mean->veclen || frames <= 0) return;
    for (int i = 0; i < mean->veclen; ++i) {
      mean->cmn_mean[i] = own->cmn_mean[i];
      mean->sum[i] = own->cmn_mean[i] * mfcc_t(frames);
    }
    mean->nframe = frames;
    if (api.ps_start_utt(decoder) < 0) return;
    api.ps_process_raw(decoder, reinterpret_cast<const int16*>(samples.constData()), size_t(samples.size() / 2), FALSE,
                       TRUE);
    api.ps_end_utt(decoder);
  }

  // How many frames the words of the best path last (silences, noises
  // and the grammar's empty steps left out).
  int WordFrames() {
    const SphinxApi& api = *Api();
    int frames = 0;
    for (ps_seg_t* seg = api.ps_seg_iter(decoder); seg; seg = api.ps_seg_next(seg)) {
      const char* word = api.ps_seg_word(seg);
      if (!word || !*word || word[0] == '<' || word[0] == '[' || word[0] == '(' || word[0] == '+') continue;
      int first = 0, last = 0;
      api.ps_seg_frames(seg, &first, &last);
      frames += last - first + 1;
    }
    return frames;
  }

  // A faint steady hiss laid under everything heard (see NoiseFloor).
  std::minstd_rand hiss{52};
  QByteArray WithFloor(const QByteArray& samples) {
    const int level = NoiseFloor();
    if (level <= 0) return samples;
    QByteArray out = samples;
    auto* s = reinterpret_cast<qint16*>(out.data());
    std::uniform_int_distribution<int> spread(-level, level);
    for (qsizetype i = 0; i < out.size() / 2; ++i) s[i] = qint16(std::clamp(s[i] + spread(hiss), -32768, 32767));
    return out;
  }

  // Feeds microphone samples; returns the utterance they end, if any.
  std::optional<HeardUtterance> Feed(const QByteArray& given) {
    std::lock_guard<std::mutex> guard(lock);
    if (!decoder || given.size() < 2) return std::nullopt;
    const double start = ThreadSeconds();
    std::optional<HeardUtterance> heardNow = FeedDecoder(given);
    decodingSeconds += ThreadSeconds() - start;
    return heardNow;
  }

  // Feeds the decoder (the lock is held).
  std::optional<HeardUtterance> FeedDecoder(const QByteArray& given) {
    const QByteArray samples = WithFloor(given);
    const SphinxApi& api = *Api();
    // Silence heard under a grammar that is no longer wanted, or before a
    // new hearing began, is dropped, so that the next words are heard with
    // the words that mean something now, as words of the new hearing.
    if (utteranceOpen && !inSpeech && (wanted != current || utteranceHearing != hearing)) {
      api.ps_end_utt(decoder);
      utteranceOpen = false;
      heard.clear();
    }
    // A long silence is let go, all but its end: the words that follow are
    // judged on themselves.
    if (utteranceOpen && !inSpeech && heard.size() > kLongestQuiet) {
      api.ps_end_utt(decoder);
      utteranceOpen = false;
      heard = heard.right(kQuietKept);
      if (api.ps_start_utt(decoder) < 0) return std::nullopt;
      utteranceOpen = true;
      api.ps_process_raw(decoder, reinterpret_cast<const int16*>(heard.constData()), size_t(heard.size() / 2), FALSE,
                         FALSE);
    }
    if (!utteranceOpen) {
      TakeWantedGrammar();
      utteranceHearing = hearing;
      if (api.ps_start_utt(decoder) < 0) return std::nullopt;
      utteranceOpen = true;
      inSpeech = false;
      heard.clear();
    }
    heard += samples;
    api.ps_process_raw(decoder, reinterpret_cast<const int16*>(samples.constData()), size_t(samples.size() / 2), FALSE,
                       FALSE);
    const bool speech = api.ps_get_in_speech(decoder) != 0;
    if (speech) inSpeech = true;
    // Silence after speech ends the utterance; so does speech without end.
    if ((speech || !inSpeech) && heard.size() < kLongestUtterance) return std::nullopt;
    return EndUtterance();
  }

  // Lets the utterance under way go unjudged, with the samples not yet
  // heard: the microphone stopped, or broke off before its end was heard,
  // and what it records next is no part of it (a command said as the sound
  // server went would otherwise be carried out whenever the server is back,
  // or joined to the next one said).
  void LetUtteranceGo() {
    unheard.clear();
    std::lock_guard<std::mutex> guard(lock);
    if (utteranceOpen && decoder) Api()->ps_end_utt(decoder);
    utteranceOpen = false;
    heard.clear();
  }

  // Hears what the microphone has recorded (on its recording thread).
  void TakeRecorded(SpeechRecognizer* self, const QByteArray& recorded) {
    unheard += recorded;
    // Heard in pieces of one size, however much has come since the last
    // read: an utterance ends where its silence does, not where a thread
    // held up on a busy machine happened to read.
    qsizetype at = 0;
    for (; unheard.size() - at >= kMicrophonePiece; at += kMicrophonePiece) {
      const std::optional<HeardUtterance> heardNow = Feed(unheard.mid(at, kMicrophonePiece));
      if (!heardNow) continue;
      // The words go to the recognizer's own thread; nothing else is touched
      // here. The recognizer outlives the recording: it stops it before it goes.
      QMetaObject::invokeMethod(
          self,
          [self, heard = *heardNow] {
            if (heard.Refused)
              emit self->Refused();
            else
              emit self->Heard(heard.Words, heard.Grammar, heard.Hearing, heard.InDoubt);
          },
          Qt::QueuedConnection);
    }
    unheard.remove(0, at);
  }
};

SpeechRecognizer::SpeechRecognizer() : impl_(std::make_unique<Impl>()) {}

SpeechRecognizer::~SpeechRecognizer() {
  StopListening();
  std::lock_guard<std::mutex> guard(impl_->lock);
  impl_->Free();
}

bool SpeechRecognizer::Load(const QString& jsgf, const QString& dictionary) {
  std::lock_guard<std::mutex> guard(impl_->lock);
  impl_->Free();
  impl_->utteranceOpen = false;
  impl_->heard.clear();
  impl_->error.clear();
  impl_->grammars.clear();
  impl_->widened.clear();
  impl_->decodingSeconds = 0;
  impl_->meanOfSpeech = false;
  impl_->current = impl_->wanted = SpeechRecognizer::kAllWords;
  const QString model = RecognizerModelFolder();
  if (model.isEmpty()) {
    impl_->error = "the speech model is not installed";
    return false;
  }
  // The decoder reads its dictionary from a file, once, while it starts.
  QTemporaryFile dict(QDir::tempPath() + "/duravozo-dict-XXXXXX.dict");
  if (!dict.open() || dict.write(dictionary.toUtf8()) < 0 || !dict.flush()) {
    impl_->error = "the dictionary could not be written";
    return false;
  }
  impl_->sphinx.emplace();
  if (!impl_->Api()) {
    impl_->sphinx.reset();
    impl_->error = kRecognizerMissing;
    return false;
  }
  const SphinxApi& api = *impl_->Api();
  const QByteArray modelPath = QFile::encodeName(model);
  const QByteArray dictPath = QFile::encodeName(dict.fileName());
  QList<QByteArray> settings{"-hmm", modelPath, "-dict", dictPath};
  for (const QString& setting : FrontEndSettings() + DecoderSettings()) settings.append(setting.toUtf8());
  impl_->decoder = StartDecoder(api, settings, impl_->config);
  if (!impl_->config) {
    impl_->Free();
    impl_->error = "the recognizer's settings were refused";
    return false;
  }
  ++ModelLoads();
  if (!impl_->decoder) {
    impl_->Free();
    impl_->error = "the speech model could not be loaded";
    return false;
  }
  if (!impl_->GiveGrammar(SpeechRecognizer::kAllWords, jsgf) ||
      api.ps_set_search(impl_->decoder, SpeechRecognizer::kAllWords) != 0) {
    impl_->Free();
    impl_->error = "the grammar could not be loaded";
    return false;
  }
  impl_->grammars.insert(SpeechRecognizer::kAllWords);
  // Without the model's phone loop every utterance is taken as the grammar hears it.
  const QString phoneLoop = ModelRoot() + "/en-us-phone.lm.bin";
  if (QFile::exists(phoneLoop)) {
    QList<QByteArray> loop{"-hmm",         modelPath, "-dict", dictPath, "-allphone", QFile::encodeName(phoneLoop),
                           "-allphone_ci", "yes"};
    for (const QString& setting : FrontEndSettings()) loop.append(setting.toUtf8());
    impl_->phones = StartDecoder(api, loop, impl_->phonesConfig);
  }
  return true;
}

bool SpeechRecognizer::AddGrammar(const QString& name, const QString& jsgf, bool replace, const QString& wider) {
  std::lock_guard<std::mutex> guard(impl_->lock);
  if (!impl_->decoder || name.isEmpty()) return false;
  if (impl_->grammars.contains(name) && !replace) return true;
  // The decoder frees the search it replaces at once: the grammar in use,
  // or the one the next utterance takes, is never replaced.
  if (impl_->grammars.contains(name) && (name == impl_->current || name == impl_->wanted)) return false;
  if (!impl_->GiveGrammar(name, jsgf)) return false;
  impl_->grammars.insert(name);
  const SphinxApi& api = *impl_->Api();
  const QByteArray widerName = WiderName(name).toUtf8();
  if (impl_->widened.remove(name)) api.ps_unset_search(impl_->decoder, widerName.constData());
  // The companion is counted with its grammar: the pair is one grammar given.
  if (!wider.isEmpty() && impl_->GiveGrammar(WiderName(name), wider)) {
    --impl_->grammarsGiven;
    impl_->widened.insert(name);
  }
  return true;
}

bool SpeechRecognizer::RemoveGrammar(const QString& name) {
  std::lock_guard<std::mutex> guard(impl_->lock);
  if (!impl_->decoder || !impl_->grammars.contains(name) || name == kAllWords || name == impl_->current ||
      name == impl_->wanted)
    return false;
  if (impl_->Api()->ps_unset_search(impl_->decoder, name.toUtf8().constData()) != 0) return false;
  impl_->grammars.remove(name);
  if (impl_->widened.remove(name)) impl_->Api()->ps_unset_search(impl_->decoder, WiderName(name).toUtf8().constData());
  return true;
}

int SpeechRecognizer::GrammarsGiven() const {
  std::lock_guard<std::mutex> guard(impl_->lock);
  return impl_->grammarsGiven;
}

bool SpeechRecognizer::UseGrammar(const QString& name) {
  std::lock_guard<std::mutex> guard(impl_->lock);
  if (!impl_->grammars.contains(name)) return false;
  impl_->wanted = name;
  impl_->TakeWantedGrammar();
  return true;
}

int SpeechRecognizer::HearAfresh() {
  std::lock_guard<std::mutex> guard(impl_->lock);
  return ++impl_->hearing;
}

bool SpeechRecognizer::Loaded() const { return impl_->decoder != nullptr; }

QString SpeechRecognizer::ErrorText() const { return impl_->error; }

QString SpeechRecognizer::DecodeSamples(const QByteArray& samples) {
  std::lock_guard<std::mutex> guard(impl_->lock);
  if (!impl_->decoder || samples.size() < 2 || impl_->utteranceOpen) return {};
  impl_->TakeWantedGrammar();
  const SphinxApi& api = *impl_->Api();
  if (api.ps_start_utt(impl_->decoder) < 0) return {};
  api.ps_process_raw(impl_->decoder, reinterpret_cast<const int16*>(samples.constData()), size_t(samples.size() / 2),
                     FALSE, TRUE);
  api.ps_end_utt(impl_->decoder);
  return impl_->Hypothesis();
}

QString SpeechRecognizer::DecodeWave(const QString& file) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) return {};
  const std::optional<WaveData> wave = ParseWave(in.readAll());
  if (!wave || wave->SampleRate != kSampleRate || wave->Channels != 1 || wave->BitsPerSample != 16) return {};
  return DecodeSamples(wave->Samples);
}

bool SpeechRecognizer::StartListening() {
  if (impl_->listening) return true;
  if (!Loaded() || !MicrophonePresent()) return false;
  impl_->listening = impl_->microphone.Start(
      kSampleRate, kMicrophonePiece,
      [impl = impl_.get(), self = this](const QByteArray& recorded) { impl->TakeRecorded(self, recorded); },
      [impl = impl_.get()] { impl->LetUtteranceGo(); });
  if (!impl_->listening) StopListening();
  return impl_->listening;
}

void SpeechRecognizer::StopListening() {
  if (!impl_->microphone.Recording()) return;
  impl_->microphone.Stop();
  impl_->listening = false;
  impl_->LetUtteranceGo();
}

std::vector<HeardUtterance> SpeechRecognizer::HearSamples(const QByteArray& samples) {
  std::vector<HeardUtterance> out;
  if (impl_->listening) return out;
  for (qsizetype at = 0; at < samples.size(); at += kMicrophonePiece)
    if (std::optional<HeardUtterance> heard = impl_->Feed(samples.mid(at, kMicrophonePiece)))
      out.push_back(std::move(*heard));
  return out;
}

void SpeechRecognizer::SetDoubt(std::function<void(HeardUtterance&)> doubt) {
  std::lock_guard<std::mutex> guard(impl_->lock);
  impl_->doubt = std::move(doubt);
}

void SpeechRecognizer::SetRefusalLimit(std::function<double(const HeardUtterance&)> limit) {
  std::lock_guard<std::mutex> guard(impl_->lock);
  impl_->refusalLimit = std::move(limit);
}

double SpeechRecognizer::DecodingSeconds() const {
  std::lock_guard<std::mutex> guard(impl_->lock);
  return impl_->decodingSeconds;
}

void SpeechRecognizer::SetRefusalMargin(double margin) { RefusalMarginValue() = margin; }

double SpeechRecognizer::RefusalMarginInUse() { return RefusalMargin(); }

void SpeechRecognizer::SetDecoderSettings(const QStringList& settings) { DecoderSettings() = settings; }

QStringList SpeechRecognizer::DecoderSettingsInUse() { return DecoderSettings(); }

void SpeechRecognizer::SetUntakenSpeechLimit(double seconds) { UntakenSpeechLimitValue() = seconds; }

double SpeechRecognizer::UntakenSpeechLimitInUse() { return UntakenSpeechLimitValue(); }

void SpeechRecognizer::SetNoiseFloor(int level) { NoiseFloorValue() = level; }

int SpeechRecognizer::NoiseFloorInUse() { return NoiseFloor(); }

void SpeechRecognizer::SetFrontEndSettings(const QStringList& settings) { FrontEndSettings() = settings; }

QStringList SpeechRecognizer::FrontEndSettingsInUse() { return FrontEndSettings(); }

bool SpeechRecognizer::Listening() const { return impl_->listening; }

}  // namespace platform
