#pragma once
// The Return To Turn window "Restart": back to a saved turn of the round in
// progress (Records.RestartMode 1) or to the start of a round of the game in
// progress (mode 2), against the computer.

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;

// A saved turn of this round and the entry it is listed under.
struct SavedTurn {
  int turn = 0;
  QString entry;
};
// The saved turns of this round before the present turn, newest first.
QList<SavedTurn> SavedTurns();
// Their entries ("Card Play 3", "Lead After Card Play 3", "First Lead", "Crib Discard",
// "Score Hand", "Score Crib").
QStringList SavedTurnEntries();
// The turn an entry stands for; -99 for an entry that is none.
int TurnOfEntry(const QString& entry);

class RestartForm : public QDialog {
 public:
  explicit RestartForm(QWidget* parent = nullptr);

  QComboBox* Combo1 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QString Chosen;        // the entry taken with OK
  int ChosenTurn = -99;  // and its turn

 private:
  void Command1_Click();
  void Command2_Click();
  void LoadTurnReturns();
  void LoadRoundReturns();
  void FitListToEntries();
};

// Shows the window modally for Records.RestartMode.
void ShowReturnToTurn();
// Goes back to a saved turn of this round; false (and the game as it was)
// when its file cannot be restored.
bool ReturnToTurn(int turn);
// Restarts round of the game in progress with the scores, pegs and rounds
// won and lost as they stood at its start, dealing that round's pack again.
void ReturnToRound(int round);
