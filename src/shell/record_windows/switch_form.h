#pragma once
// The player selector "SwitchForm": one small modal window that chooses the
// player at start-up, switches players (adding and removing them), renames
// the current player, and chooses the computer opponent's or the
// auto-player's skill. What it offers is Records.SwitchFormMode (1 start-up
// choice, 3 switch, 5 the opponent's skill, 99 rename), or the auto-player's
// skill while Scoring.AutoPlayLoop is set. Its outcome is left in the shared
// values: Records.SelectedPlayerIndex, Records.SwitchCancelled,
// Options.OpponentSkill, Scoring.AutoPlayerSkill, AutoPlayQuickly and
// AutoPlayQuietly, and Records.PlayerName after a rename.

#include <QDialog>
#include <array>
#include <functional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class SwitchForm : public QDialog {
 public:
  explicit SwitchForm(QWidget* parent = nullptr);

  // Lays the window out for its offer (PrepareSwitchForm).
  void Prepare();
  // Fills the twelve slots from the scoreboard files (GetPlayerNames).
  void GetPlayerNames();
  // Add and Remove enabled by the listing and the selection.
  void CheckCommandButtons();
  // Selects the first slot whose caption is the name (case ignored).
  bool SetOptionName(const QString& name);
  // The window's activation: the current slot, the captions, the rename frame.
  void Activate();

  QGroupBox* Frame1 = nullptr;
  QGroupBox* Frame2 = nullptr;
  std::array<QRadioButton*, 12> Option1{};
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdRemove = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdAdd = nullptr;
  QPushButton* cmdAddOK = nullptr;
  QPushButton* cmdAddCancel = nullptr;
  QCheckBox* chkFastAutoDisplay = nullptr;
  QCheckBox* chkQuietAutoDisplay = nullptr;
  QCheckBox* Check1 = nullptr;
  QLineEdit* Text1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;
  bool focusNextPrevChild(bool next) override;

 private:
  void Option1_Click(int index);
  void cmdOK_Click();
  void cmdCancel_Click();
  void cmdAdd_Click();
  void cmdAddOK_Click();
  void cmdAddCancel_Click();
  void cmdRemove_Click();
  void Text1_Change();
  // The button that Return presses in this offer (the name frame's OK has
  // it only while the frame is open).
  void OfferDefault(QPushButton* button);
  // The name frame goes; the window takes its height and its default back.
  void CloseNameFrame();
  void ClearOptions();
  void SetHeight(int twips);
  int SelectedSlot() const;
  bool SkillOffer() const;
  bool Renaming() const;
  bool StartupChoice() const;
  // A refusal of the typed name: the bell, the box, an empty name box.
  void RefuseName(const QString& text, const QString& title);
  void Close();
  // With AutoDialog, the pointer goes to the middle of the button.
  void PointerTo(QAbstractButton* button);

  QButtonGroup* group_ = nullptr;
  QPushButton* offerDefault_ = nullptr;
  int width_ = 3540;
  QString inheritSource_;
  int listedFiles_ = 0;
  bool closing_ = false;
  int helpTopic_ = 1012;
};

// Shows the selector modally for its offer (Records.SwitchFormMode and
// Scoring.AutoPlayLoop) and returns when it has closed.
void ShowSwitchForm();

// The opponent's skill offer (the Change Skill command).
void ShowSkillWindow();

// The auto-player's skill offer. Headless runs answer it themselves through
// a chooser; an empty function restores the window.
struct AutoPlayerChoice {
  int skill = -1;
  bool quickly = false;
  bool quietly = false;
};
using AutoPlayerChooser = std::function<AutoPlayerChoice()>;
void SetAutoPlayerChooser(AutoPlayerChooser chooser);
void ShowAutoPlayerSelector();
