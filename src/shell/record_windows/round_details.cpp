/*
 * Turns the round's score log into the text of a message box. RoundDetailsText walks the log once,
 * in order, and adds each item to the opponent's or the player's lines; Block then heads each side
 * with its points. EquivSpaces indents an item that continues the one before it, measuring in the
 * message box's own font.
 */
#include "shell/record_windows/round_details.h"

#include <QFontMetricsF>
#include <cmath>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "records/records_state.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/descriptions.h"
#include "rules/scoring/score_item.h"
#include "shell/app/message_dialog.h"

namespace {

constexpr const char* kCrLf = "\r\n";
const QString kIndent(8, ' ');

// Each side keeps its own last label, so a score of the other side in between does not break a
// run.
struct SideLines {
  QString text;
  QString previousLabel;
};

QString ItemText(const ScoreItem& item) {
  if (const QString fixed = FixedName(item.Kind); !fixed.isEmpty()) return fixed;
  QStringList cards;
  for (int k = 1; k <= item.NumCards && k <= kItemCards; ++k) cards << ShortCardDesc(item.Card(k));
  return DescribePegType(2, item.Kind, item.NumCards, item.Points, item.Muggins) + ": " + cards.join(", ");
}

// The wording for no points depends on there being no lines, not on points being zero.
QString Block(const char* side, int points, const SideLines& lines) {
  if (lines.text.isEmpty()) return QString(side) + ":" + kCrLf + kIndent + "No points scored.";
  return QString(side) + " (" + QString::number(points) + (points == 1 ? " point):" : " points):") + kCrLf + lines.text;
}

// Widths rounded as the box measures them, halves to the even neighbour.
int Width(const QFontMetricsF& metrics, const QString& text) {
  return static_cast<int>(std::nearbyint(metrics.horizontalAdvance(text)));
}

}  // namespace

// Blanks grow from two while one more still fits the width of text, up to 200.
QString EquivSpaces(const QString& text) {
  return Trap<QString>(Loc("Scoring:EquivSpaces", text), QString(), [&] {
    const QFontMetricsF metrics(MessageBoxFont());
    const int w = Width(metrics, text);
    QString blanks = "  ";
    while (Width(metrics, blanks + " ") <= w && blanks.size() < 200) blanks += " ";
    const int w1 = Width(metrics, blanks), w2 = Width(metrics, blanks + " ");
    // The nearer width wins, a tie going to the longer. With spaces 4 wide and a text of 41, ten
    // blanks (40) beat eleven (44); for a text of 43 eleven win.
    if (std::abs(w1 - w) < std::abs(w2 - w)) return blanks + "... plus ";
    return blanks + " ... plus ";
  });
}

QString RoundDetailsText() {
  const int count = Records.RoundScoreLogCount;
  if (count <= 0) return "No points scored yet.";
  SideLines opponent, player;
  // The log is counted from 1, and the second bound keeps the index inside the array.
  for (int i = 1; i <= count && i <= kRoundScoreLogItems; ++i) {
    const ScoreItem& item = Records.RoundScoreLog[i];
    SideLines& side = item.Side == kOpponentSide ? opponent : player;
    QString place, key;
    if (item.Kind == kScoreElder || item.Kind == kScoreHeels) {
      place = key = "Deal ";
    } else if (item.Turn == kTurnCrib) {
      place = key = "Crib ";
    } else if (item.Turn == kTurnPlayerHand || item.Turn == kTurnOpponentHand) {
      place = key = "Hand ";
    } else {
      key = "Card #" + QString::number(item.Turn);
      place = key + " ";
    }
    // Muggins is part of the label, so such a score never continues an ordinary one from the same
    // place.
    QString label = place + (item.Muggins ? "scored \"Muggins\" for " : "scored ");
    if (label == side.previousLabel)
      label = EquivSpaces(key);
    else
      side.previousLabel = label;
    side.text += kIndent + label + ItemText(item) + kCrLf;
  }
  // Drops the line break after the last item, two characters, as the blocks are joined with their
  // own.
  for (SideLines* side : {&opponent, &player})
    if (!side->text.isEmpty()) side->text.chop(2);
  return Block("Opponent", Game.OpponentRoundPoints, opponent) + kCrLf + kCrLf +
         Block("Player", Game.PlayerRoundPoints, player);
}

void ShowRoundDetails() {
  TrapVoid(Loc("Scoring:ShowRoundDetails"), [] {
    const QString body = RoundDetailsText();
    App.MessageSpeakVoice = 0;
    App.MessageSpeakText = "Points details";
    ShowMessage(body, 1, "OK", "", "", "", 1, "Points Scored In Round " + QString::number(Game.RoundNumber));
  });
}
