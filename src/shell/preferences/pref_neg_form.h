#pragma once
// The window in which a player sets the rules to offer a partner online, or
// adjusts them against a host's: one box per rule option, the deal sizes and
// the game lengths each kept to exactly one choice, presets for the usual
// games and the player's own offline rules. In adjusting mode the boxes that
// differ from the host's rules are marked. OK stores the boxes in
// Online.OnlinePrefs; closing it otherwise leaves that value as it was.

#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

inline constexpr int kPrefNegBoxes = 18;

class PrefNegForm : public QDialog {
 public:
  explicit PrefNegForm(QWidget* parent = nullptr);

  // Box i (1..18) stands for rule-mask bit 2^(i-1).
  std::array<QCheckBox*, kPrefNegBoxes + 1> check2{};
  // The presets: 0 "= 5 Card", 1 "= 6 Card", 2 "= 7 Card", 3 "= Noddy".
  std::array<QPushButton*, 4> ClrButt{};
  QPushButton* LocResButt = nullptr;
  QPushButton* OKButt = nullptr;
  QPushButton* Command1 = nullptr;
  QGroupBox* DealFrame = nullptr;
  QGroupBox* RulesFrame = nullptr;
  QGroupBox* ScoringFrame = nullptr;
  QLabel* Label1 = nullptr;

  void Form_Activate();
  void Check2_Click(int index);
  void CheckPrefNeqButtons(int index);
  void ClrButt_Click(int index);
  void LocResButt_Click();
  void OKButt_Click();
  void Command1_Click();
  void LoadGuestPrefs();
  // The mask the boxes show now.
  int BoxMask() const;

 protected:
  void showEvent(QShowEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void SetBox(int index, bool checked);
  void KeepOneOf(const std::array<int, 4>& group, int index, int fallback, bool withCribBox);
  bool busy_ = false;
  bool activated_ = false;
};

// Shows the window modally in the mode Online.PrefNegMode gives (1 adjusting
// against Online.PeerPrefs, else defining); true when it was left by OK.
bool RunPrefNeg();
