// The recognizer's memory over a long session of spoken play: the game's
// listener follows the words in use through many seeded deals (the throw,
// every count of the play, the show, the end-of-round box and now and then
// a question), as it does while the player plays by voice, and the heap is
// read as it goes. Run with --help for what it prints.

#include <malloc.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "foundation/app/app_state.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/speech_recognizer.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "shell/app/entry.h"
#include "shell/window/main_form.h"
#include "shell/window/spoken_commands.h"
#include "table/audio/audio_state.h"
#include "table/audio/speech_listen.h"

namespace {

const char* const kHelp =
    "grammar_memory: the recognizer's memory over a long session of spoken play.\n"
    "\n"
    "The game's listener is started as the game starts it (the installed grammar,\n"
    "the US English model) and follows the words in use through seeded deals: the\n"
    "throw with six cards and with four, the play count by count (each card laid\n"
    "by either side, the opponent's go), the show of the hand and of the crib, the\n"
    "end-of-round box, and a question box every third deal. Each change of the\n"
    "words in use is a switch of the grammar listened with. A deal is about two\n"
    "and a half minutes of play, so 50 deals stand for two hours.\n"
    "\n"
    "It prints, every tenth of the run, the deals, the switches so far, the\n"
    "grammars the recognizer has been given and the heap in use (malloc's count\n"
    "of bytes allocated), and at the end the heap's growth per switch over the\n"
    "second half of the run, once the grammars kept have filled up.\n"
    "\n"
    "  --deals N   deals to play (default 200)\n"
    "  --seed N    the deals' seed (default 71)\n"
    "  --help      this text\n";

std::size_t HeapInUse() { return mallinfo2().uordblks; }

// The situation of the table as the words in use hang on it.
void Situation(int phase, const std::vector<CardCode>& hand, const std::vector<CardCode>& pile, bool opponentGo) {
  Audio.ButtonWordsActive = Audio.RoundWordsActive = false;
  Game.RoundPhase = std::int16_t(phase);
  Game.PlayStatus = phase == kPhaseThrow ? kStatusPlayerThrows : kStatusPlayerActs;
  Game.PlayerHandCount = std::int16_t(hand.size());
  for (std::size_t i = 0; i < hand.size(); ++i) Game.PlayerHand[i + 1] = hand[i];
  Game.ShowingCrib = kNobody;
  Game.CountStart = 1;
  Game.PlayedCount = std::int16_t(pile.size());
  for (std::size_t i = 0; i < pile.size(); ++i) Game.PlayedPile[i + 1] = pile[i];
  Game.OpponentSaidGo = opponentGo;
}

void Box(const std::array<QString, 4>& words, bool round) {
  Audio.DialogSpeechWords = words;
  Audio.ButtonWordsActive = true;
  Audio.RoundWordsActive = round;
}

}  // namespace

int main(int argc, char** argv) {
  int deals = 200;
  unsigned seed = 71;
  for (int i = 1; i < argc; ++i) {
    const QString a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (a == "--deals" && i + 1 < argc)
      deals = std::max(1, atoi(argv[++i]));
    else if (a == "--seed" && i + 1 < argc)
      seed = unsigned(strtoul(argv[++i], nullptr, 10));
    else {
      std::fprintf(stderr, "unknown option %s (--help says what it takes)\n", argv[i]);
      return 2;
    }
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (platform::RecognizerModelFolder().isEmpty()) {
    std::fprintf(stderr, "the US English speech model is not installed\n");
    return 1;
  }
  App.ContinueMode = true;
  App.InstallFolder = QString(DURAVOZO_SOURCE_DIR) + "/assets";
  MainForm form;
  SetTheMainForm(&form);
  InstallSpeechCommandServices();
  // A machine without a microphone is told so in a box: it is answered.
  SetMessageResponder([](const QString&, const QString&) { return 1; });
  Audio.SpeechRecAvailable = true;
  Options.SpeechRecBeta = -1;
  InitListen(2);
  platform::SpeechRecognizer* recognizer = ActiveRecognizer();
  if (!Listener.SpeechRecActive || !recognizer) {
    std::fprintf(stderr, "listening could not be started\n");
    return 1;
  }

  int switches = 0;
  QString listened;
  const auto follow = [&] {
    FollowWordsInUse();
    QStringList cards;
    for (const QStringList& card : SpokenCardsInUse()) cards << card.join(' ');
    const QString now = SpokenWordsInUse().join('|') + "#" + cards.join('|');
    if (now != listened) ++switches;
    listened = now;
  };
  std::mt19937 random(seed);
  const std::size_t start = HeapInUse();
  std::size_t halfway = start;
  int switchesHalfway = 0;
  std::printf("%6s %9s %9s %12s\n", "deals", "switches", "grammars", "heap (kB)");
  for (int deal = 1; deal <= deals; ++deal) {
    std::vector<CardCode> pack;
    for (int n = 1; n <= 52; ++n) pack.push_back(CardCode(10 * n));
    std::shuffle(pack.begin(), pack.end(), random);
    std::vector<CardCode> hand(pack.begin(), pack.begin() + 6);
    const std::vector<CardCode> theirs(pack.begin() + 6, pack.begin() + 10);
    const CardCode starter = pack[12];
    // The throw, and the hand once two cards have gone to the crib.
    Situation(kPhaseThrow, hand, {}, false);
    follow();
    hand.resize(4);
    // The play: the opponent leads, then each side lays a card in turn.
    std::vector<CardCode> pile;
    std::vector<CardCode> mine = hand;
    for (std::size_t turn = 0; turn < theirs.size(); ++turn) {
      pile.push_back(theirs[turn]);
      Situation(kPhasePlay, mine, pile, false);
      follow();
      if (!mine.empty()) {
        pile.push_back(mine.back());
        mine.pop_back();
        Situation(kPhasePlay, mine, pile, turn == theirs.size() - 1);
        follow();
      }
    }
    // The show of the hand and of the crib, with the starter.
    Situation(kPhaseShow, hand, {}, false);
    Game.Stock[Game.StockIndex] = starter;
    follow();
    Game.ShowingCrib = kPlayerSide;
    for (int i = 1; i <= 2; ++i) Game.PlayerCribCards[i] = pack[std::size_t(13 + i)];
    for (int i = 1; i <= 2; ++i) Game.OpponentCribCards[i] = pack[std::size_t(15 + i)];
    follow();
    // The end of the round, and now and then a question.
    Box({"OK", "Replay", "Undo", "Details"}, true);
    follow();
    if (deal % 3 == 0) {
      Box({"Yes", "No", "", ""}, false);
      follow();
    }
    if (deal == deals / 2) {
      halfway = HeapInUse();
      switchesHalfway = switches;
    }
    if (deal % std::max(1, deals / 10) == 0 || deal == deals)
      std::printf("%6d %9d %9d %12.1f\n", deal, switches, recognizer->GrammarsGiven(), HeapInUse() / 1024.0);
    std::fflush(stdout);
  }
  const std::size_t end = HeapInUse();
  const int later = std::max(1, switches - switchesHalfway);
  std::printf("heap growth: %.1f kB in all, %.1f bytes a switch over the second half (%d switches)\n",
              (double(end) - double(start)) / 1024.0, (double(end) - double(halfway)) / later, later);
  ResetSpeechRec();
  SetTheMainForm(nullptr);
  return 0;
}
