#include "shell/record_windows/restart_form.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "platform/desktop/window_title.h"
#include "records/backups.h"
#include "records/player_files.h"
#include "records/records_state.h"
#include "records/turn_files.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/rules.h"
#include "rules/engine/saved_games.h"
#include "rules/engine/shuffle.h"
#include "shell/app/entry.h"
#include "shell/commands/game_commands.h"
#include "shell/record_windows/record_windows.h"
#include "shell/window/main_form.h"
#include "shell/window/pointer_moves.h"
#include "table/audio/audio_state.h"
#include "table/display/redraw.h"
#include "table/scoresheet/scoresheet.h"

namespace {

QString EntryOfTurn(int turn) {
  if (turn == kTurnThrow) return RulesInForce().showFirst ? "Score Hand" : "Crib Discard";
  if (IsLeadTurn(turn)) return DescribeTurnNumber(turn);
  if (turn == kTurnPlayerHand) return "Score Hand";
  if (turn == kTurnCrib) return "Score Crib";
  return "Card Play " + QString::number(turn);
}

// The name of a turn kept on disk: a play turn that holds a count's lead is
// that lead, as an earlier version kept a lead under the number of cards
// laid (the first lead in the discard's place).
QString EntryOfTurnFile(int turn) {
  if (turn >= kTurnThrow && turn < kTurnOpponentHand)
    return EntryOfTurn(TurnHeldByTurnFile(static_cast<TurnNumberCode>(turn)));
  return EntryOfTurn(turn);
}

}  // namespace

QList<SavedTurn> SavedTurns() {
  return Trap<QList<SavedTurn>>(Loc("Restart:LoadTurnReturns"), QList<SavedTurn>(), [] {
    QList<int> turns;
    for (int t = kTurnThrow; t <= kTurnCrib; ++t) turns << t;
    for (int t = kTurnFirstLead; t <= kTurnLastLead; ++t) turns << t;
    // The newest first: a lead after the turn with as many cards laid, before the next card.
    std::sort(turns.begin(), turns.end(), [](int a, int b) { return TurnPlace(a) > TurnPlace(b); });
    const int now = TurnPlace(KeptTurnNow());
    QList<SavedTurn> saved;
    for (const int t : turns)
      if (TurnPlace(t) < now && FileExists(TurnFilePath(Game.GameNumber, Game.RoundNumber, t)))
        saved.append({t, EntryOfTurnFile(t)});
    return saved;
  });
}

QStringList SavedTurnEntries() {
  QStringList entries;
  for (const SavedTurn& turn : SavedTurns()) entries << turn.entry;
  return entries;
}

int TurnOfEntry(const QString& entry) {
  if (entry == "Crib Discard" || (entry == "Score Hand" && RulesInForce().showFirst)) return kTurnThrow;
  if (entry == "First Lead") return kTurnFirstLead;
  if (entry.startsWith("Lead After Card Play ")) {
    bool ok = false;
    const int laid = entry.mid(21).toInt(&ok);
    return ok && IsLeadTurn(LeadTurnAfter(laid)) ? LeadTurnAfter(laid) : kNoTurnSaved;
  }
  if (entry.left(9) == "Card Play") {
    bool ok = false;
    const int turn = entry.mid(10).toInt(&ok);
    return ok ? turn : kNoTurnSaved;
  }
  if (entry == "Score Hand") return kTurnPlayerHand;
  if (entry == "Score Crib") return kTurnCrib;
  return kNoTurnSaved;
}

bool ReturnToTurn(int turn) {
  return Trap<bool>(Loc("Restart:ReturnToTurn", turn), false, [&] {
    const QString entry = EntryOfTurnFile(turn);
    Records.ReturnTurn = static_cast<std::int16_t>(turn);
    // A turn file that cannot be read leaves the game as it stands and says so.
    if (ReadBackup(5) != kBackupRestored) {
      ShowMessage("The saved turn could not be restored; the game stands as it was.", 1, "OK", "", "", "", 1,
                  "Return To Turn");
      return false;
    }
    if (MainForm* f = TheMainForm()) {
      f->DeckBox->hide();
      f->Upcard->hide();
    }
    RedrawDisplay();
    SpeakOut(1, "You have returned to " + entry);
    return true;
  });
}

void ReturnToRound(int round) {
  TrapVoid(Loc("Restart:ReturnToRound", round), [&] {
    if (round < 1 || round > Game.RoundNumber || round > kRoundTableRows + 1) return;
    const int before = Game.RoundNumber;
    // The rounds dropped from the table no longer count as won or lost.
    RewindToRound(round);
    Records.RoundTableMerged = false;
    Records.ScoreboardChanged = true;
    RedrawScoresheet();
    // An earlier round is dealt from its own pack, shuffled again from the
    // game's seed; the present round keeps the pack on the table.
    if (round != before && Game.SavedSeed != -1) Shuffle(false);
    DoRoundRestart();
    SpeakOut(1, "You have returned to round " + QString::number(round));
  });
}

RestartForm::RestartForm(QWidget* parent) : QDialog(parent) {
  setObjectName("Restart");
  setWindowTitle("Return To Turn");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);
  setFixedSize(2925 / 15, 1530 / 15);
  platform::KeepTitleWhole(this);
  Combo1 = new QComboBox(this);
  Combo1->setObjectName("Combo1");
  PlaceInTwips(Combo1, 660, 300, 1755, 345);
  Command1 = new QPushButton("OK", this);
  Command1->setObjectName("Command1");
  PlaceInTwips(Command1, 1020, 960, 795, 375);
  Command1->setDefault(true);
  Command2 = new QPushButton("Cancel", this);
  Command2->setObjectName("Command2");
  PlaceInTwips(Command2, 1980, 960, 855, 375);
  Label1 = new QLabel("Restart Round:", this);
  Label1->setObjectName("Label1");
  Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  PlaceInTwips(Label1, 60, 360, 1335, 255);
  Label2 = new QLabel("Turn data not found!", this);
  Label2->setObjectName("Label2");
  Label2->setAlignment(Qt::AlignCenter);
  PlaceInTwips(Label2, 120, 360, 2715, 255);
  Label2->hide();
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  TrapVoid(Loc("Restart:Form_Load"), [&] {
    if (Records.RestartMode == 1) {
      setWindowTitle("Return Round " + QString::number(Game.RoundNumber) + " To...");
      Label1->hide();
      LoadTurnReturns();
    } else {
      setWindowTitle("Return Game " + QString::number(Game.GameNumber) + " To...");
      Label1->show();
      Combo1->setGeometry(96, Combo1->y(), 45, Combo1->height());
      LoadRoundReturns();
    }
  });
}

void RestartForm::LoadTurnReturns() {
  Combo1->clear();
  for (const SavedTurn& turn : SavedTurns()) Combo1->addItem(turn.entry, turn.turn);
  if (Combo1->count() == 0) {
    Command1->hide();
    Combo1->hide();
    Label2->show();
    Command2->setDefault(true);
  } else {
    Combo1->setCurrentIndex(0);
    FitListToEntries();
  }
}

// A lead's entry ("Lead After Card Play 12") is longer than the list was
// drawn for: the list, and the window with it, grow to show every entry
// whole, the buttons keeping their places from the window's right edge.
void RestartForm::FitListToEntries() {
  Combo1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  const int extra = Combo1->sizeHint().width() - Combo1->width();
  if (extra <= 0) return;
  Combo1->resize(Combo1->width() + extra, Combo1->height());
  for (QWidget* button : {static_cast<QWidget*>(Command1), static_cast<QWidget*>(Command2)})
    button->move(button->x() + extra, button->y());
  Label2->resize(Label2->width() + extra, Label2->height());
  setFixedSize(width() + extra, height());
}

void RestartForm::LoadRoundReturns() {
  Combo1->clear();
  for (int r = Game.RoundNumber; r >= 1; --r) Combo1->addItem(QString::number(r));
  Combo1->setCurrentIndex(0);
}

void RestartForm::Command1_Click() {
  TrapVoid(Loc("Restart:Command1_Click"), [&] {
    const QString entry = Combo1->currentText();
    if (entry.isEmpty()) return;
    Chosen = entry;
    // A turn's entry carries its turn: a lead kept by an earlier version
    // lies in the file of the cards laid before it.
    const QVariant turn = Combo1->currentData();
    ChosenTurn = turn.isValid() ? turn.toInt() : TurnOfEntry(entry);
    accept();
  });
}

void RestartForm::Command2_Click() {
  TrapVoid(Loc("Restart:Command2_Click"), [&] {
    CheckMousePosition();
    reject();
  });
}

void ShowReturnToTurn() {
  TrapVoid(Loc("Restart:ShowReturnToTurn"), [] {
    RestartForm form(TheMainForm());
    RunRecordWindow(form, form.Command1->isVisible() ? form.Command1 : form.Command2);
    // The window is gone before the game goes back.
    if (form.Chosen.isEmpty()) return;
    if (Records.RestartMode == 1) {
      if (form.ChosenTurn != kNoTurnSaved) ReturnToTurn(form.ChosenTurn);
    } else {
      ReturnToRound(form.Chosen.toInt());
    }
  });
}
