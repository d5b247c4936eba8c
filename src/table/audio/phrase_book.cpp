// The phrase book: every remark the game says in more than one way, with
// the emphasis markup of the engine in use. In standard mode a wording is
// drawn at random and never the one drawn last time for the same remark; in
// terse mode, and with speech off, the short wording is always used.

#include <QRandomGenerator>
#include <QTime>

#include "foundation/app/errors.h"
#include "foundation/settings/option_set.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "rules/engine/round_end.h"
#include "table/audio/audio_state.h"
#include "table/display/display_state.h"

namespace {

// Phrases and music draw from a generator of their own, so that what is
// said never changes a deal.
QRandomGenerator& Chance() {
  // The seed is the milliseconds since midnight with the lowest bit set, so it is never zero. The
  // generator is made at the first draw and then lives as long as the program.
  static QRandomGenerator generator(quint32(QTime::currentTime().msecsSinceStartOfDay()) | 1u);
  return generator;
}

// Wraps a piece of text in the marks that stress it. With both marks empty the text comes back
// unchanged, so the wordings can call it whatever the engine.
struct Tags {
  QString on, off;
  QString operator()(const QString& text) const { return on + text + off; }
};

// The SAPI 4 mark stands only before the text, so its closing half is empty, while the SAPI 5 mark
// is an element that must be closed. For emph("I ") the first gives "\emp\I ", the second "<emph>I
// </emph>", and any other engine plain "I ".
Tags EmphasisTags() {
  switch (Options.SpeechEngine) {
    case kEngineSapi4:
      return {"\\emp\\", ""};
    case kEngineSapi5:
      return {"<emph>", "</emph>"};
    default:
      return {};
  }
}

}  // namespace

// Wordings and AudioDraw share one generator, so a fixed seed repeats the same remarks only if the
// calls between them come in the same order too.
void SeedAudioRandom(std::uint32_t seed) { Chance().seed(seed); }

// Gives a number from 0 to bound - 1; the bound must be positive.
int AudioDraw(int bound) { return int(Chance().bounded(bound)); }

// Mode 1 gives a greeting, every other mode a farewell, and the two change at different hours: at
// 17 the greeting is still "Good afternoon " while the farewell is already "Have a pleasant
// evening ". Each text ends in a space so that a name can follow directly.
QString TimeOfDayAt(int mode, int hour) {
  if (mode == 1) return hour < 12 ? "Good morning " : hour < 18 ? "Good afternoon " : "Good evening ";
  return hour < 16 ? "Have a nice day " : hour < 20 ? "Have a pleasant evening " : "Goodnight ";
}

QString TimeOfDay(int mode) {
  return Trap<QString>(Loc("Chatlines:TimeOfDay", mode), QString(),
                       [&] { return TimeOfDayAt(mode, QTime::currentTime().hour()); });
}

// The count is the number of variants without wording 0, and the result is an index into the
// caller's list: 0 for the short wording, otherwise 1 to count.
std::int16_t GetRandomSpeechCode(int phrase, int count) {
  return Trap<std::int16_t>(Loc("Chatlines:GetRandomSpeechCode", phrase, count), 0, [&]() -> std::int16_t {
    // Leaves before the remembered wording is touched, so a spell in another mode does not change
    // which variant is barred next.
    if (Options.SpeechModeType != 2) return 0;
    // Held by reference, so that the assignment after the loop is what the next call for this
    // phrase sees.
    std::int16_t& last = Audio.LastWording.at(size_t(phrase));
    if (count < 1) return 0;
    std::int16_t n = 0;
    // With at least two wordings a repeat is drawn again; the draws are
    // bounded all the same.
    for (int tries = 0; tries < 64; ++tries) {
      // The draw is 0 to count - 1; adding one steps over the short wording.
      n = std::int16_t(Chance().bounded(count) + 1);
      // A remembered 0 means no variant has been drawn yet, so the first draw stands. With count 3
      // and last 2, a drawn 2 is thrown back and 1 or 3 is taken. A single variant has to be
      // allowed to repeat.
      if (last == 0 || n != last || count == 1) break;
    }
    last = n;
    return n;
  });
}

// Builds all wordings of the remark from the present state, then picks one by its index. The order
// inside each list therefore matters: the first entry is the short wording, and the rest are what
// the draw chooses from.
QString GetRandomText(int phrase) {
  return Trap<QString>(Loc("Chatlines:GetRandomText", phrase), QString(), [&]() -> QString {
    const Tags emph = EmphasisTags();
    const QString name = SpeechEscaped(Records.PlayerName);
    // Brings its own leading space, which "You have tied game" relies on; nextGame has none.
    const QString game = " " + QString::number(Game.GameNumber);
    const QString nextGame = QString::number(Game.GameNumber + 1);
    // Copied here because ForgetGameMarginText is called before the function returns.
    const QString margin = SpeechEscaped(Game.GameMarginText);
    const QString heading = Layout.RoundHeading;
    const QString counted = Records.SpokenCountText;
    const QString points = QString::number(Audio.SpokenCountPoints);
    const QString product = "Duravozo";
    // Wording 0 first, then the variants.
    QStringList w;
    // The number under which the last wording is remembered. It differs from the phrase only where
    // two lists share one memory.
    int slot = phrase;
    switch (phrase) {
      case 1:
        w = {"Welcome",
             "Welcome to " + product,
             "This is " + product,
             "Playing " + product,
             "Let's play " + product,
             "Starting " + product};
        break;
      case 2:
        // The time of day ends in a space, so the name is joined to it without another.
        w = {"Hello",
             "Hello " + name,
             "Hi " + name,
             "Greetings " + name,
             TimeOfDay(1) + name,
             "Get ready " + name,
             "Good luck " + name,
             name + " let's play."};
        break;
      case 3:
        w = {"Press deal", "Press button to start", "Press deal button", "Ready to start"};
        break;
      case 7:
        w = {"My game", emph("I ") + "won game " + game + " by " + margin, emph("I ") + "won game " + game,
             "Game " + game + " is " + emph("mine")};
        break;
      case 8:
        w = {"Your game ", "You won game " + game + " by " + margin, "You won game " + game,
             "Game " + game + " is yours"};
        break;
      case 9:
        w = {"Tied game", "We tied game " + game + margin, "This is a tie", "You have tied game" + game};
        break;
      case 10:
        w = {"Another?",
             "Play another?",
             "Another game?",
             "Continue to game " + nextGame + "?",
             "Should we continue?",
             "Do you want to go on?"};
        break;
      case 11:
        w = {"Sure?",           "Are you sure?",      "Please confirm",
             "Is this OK?",     "May I carry on?",    "Shall we carry on?",
             "OK to carry on?", "Should I continue?", "Is this alright?",
             "OK to continue?", "Alright to proceed?"};
        break;
      case 111:
        // Shares the memory of phrase 11. Wordings 0 to 3 are the same in both lists, so "Please
        // confirm", number 2, is not said twice running when one question follows the other. Keep
        // those positions equal when editing either list.
        slot = 11;
        w = {"Sure?",        "Are you sure?",    "Please confirm",   "Is this OK?",       "OK to finish?",
             "Are we done?", "Are we finished?", "Is this alright?", "Alright to finish?"};
        break;
      case 12:
        // Mode 2 selects the farewells of TimeOfDayAt.
        w = {"Take care",
             "Take care " + name,
             TimeOfDay(2) + name,
             "See you later " + name,
             "So long " + name,
             "Goodbye " + name,
             emph("Bye ") + " for now " + name,
             "Let's meet again soon " + name};
        break;
      case 13:
        w = {"Cut", "Cut for deal", "Cut the cards", "Please cut"};
        break;
      case 14:
        w = {"Cut", "Cut again", "Once more", "Recut the cards"};
        break;
      case 15:
        w = {"Tied", "Tied cut", "Both the same", "No winner"};
        break;
      case 16:
        w = {"Mine", "My deal", "Me to deal", emph("I ") + "am dealing", emph("I ") + "deal this"};
        break;
      case 17:
        w = {"Yours", "Your deal", "You to deal", emph("You ") + "are " + "dealing",
             emph("You ") + "deal " + emph("this")};
        break;
      case 18:
        w = {emph("I ") + "start", emph("I ") + "start " + heading, heading + ", I discard first",
             "Me to discard first", emph("I ") + "discard first"};
        break;
      case 19:
        // Every emphasis that opens is closed again.
        w = {"You start", emph("You ") + "start " + heading, heading + ", " + emph("You ") + "discard " + emph("first"),
             emph("You ") + "discard first", emph("You ") + "to discard"};
        break;
      case 20:
        w = {"Hint",
             "I would do this",
             "My suggestion is this",
             emph("This ") + "might be " + emph("good"),
             "How about this?",
             emph("This ") + "is what " + emph("I'd ") + "do"};
        break;
      case 22:
        w = {"Hello again", "Hello again " + name, "Let us continue " + name, "Good luck " + name};
        break;
      case 23:
        w = {"Goodbye", "Come back soon", "Until next time", "We're always open", "See you again", "Drop by any time"};
        break;
      case 24:
        w = {"Resuming", "Continue your game", "Resuming your game", "Your game is restored",
             "Resuming where you left off"};
        break;
      case 50:
        // Wording 0 must stay the one without points, since the check after the draw falls back on
        // it. The draw is still made and remembered in that case.
        w = {counted, counted + ", scoring " + points + " points", counted + ", " + points + " points",
             points + " by melding " + counted};
        break;
      case 60:
        // Phrases 60, 61 and 65 share their first wording, as do 62, 63 and 64, so the short form
        // tells only who leads and not whether the lead was taken, held or extended.
        w = {"You are ahead", "You are still ahead", "You have extended your lead.", "You continue to lead.",
             "You are leading."};
        break;
      case 61:
        w = {"You are ahead", "You are now ahead", "You have taken the lead.", "You are now leading.",
             "You are leading"};
        break;
      case 62:
        w = {"I am ahead", "I am still ahead", "I have extended my lead.", "I continue to lead.", "I am leading"};
        break;
      case 63:
        w = {"I am ahead", "I am now ahead", "I have taken the lead.", "I am now leading.", "I am leading"};
        break;
      case 64:
        w = {"I am ahead", "I am still ahead", "I have held my lead.", "I continue to lead.", "I am leading"};
        break;
      case 65:
        w = {"You are ahead", "You are still ahead", "You have held your lead.", "You continue to lead.",
             "You are leading."};
        break;
      case 66:
        w = {"We are level.", "We remain level.", "The points are still level.", "We are still level pegging."};
        break;
      default:
        break;
    }
    // Reached for known and unknown phrases alike, and only after the wordings have been put
    // together.
    ForgetGameMarginText();
    // An unknown phrase has no wordings and yields a single space. This must come before the draw,
    // because an empty list has no entry 0 to return.
    if (w.isEmpty()) return " ";
    // Eleven wordings give a count of 10 and so an index of 0 to 10, which is always inside the
    // list.
    int n = GetRandomSpeechCode(slot, int(w.size()) - 1);
    // The points of the combinations just pegged are not known to the phrase
    // book unless they were given: without them only the plain count is said.
    if (phrase == 50 && Audio.SpokenCountPoints < 1) n = 0;
    return w.at(n) + " ";
  });
}
