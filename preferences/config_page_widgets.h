#pragma once
// The controls of the preferences pages that are more than option boxes:
// the Screen, Colors, Cards, Card Back, Sound, Music, Microphone, Opponent,
// Animation, Game and Online pages. The window builds them and shows the
// values of Config in them; each control hands the player's change to its
// handler.

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

struct PageWidgets {
  // Screen
  QComboBox* cboFont = nullptr;
  QLabel* Label15 = nullptr;        // "Font:", shown in the chosen font
  QPushButton* Command6 = nullptr;  // "Browse..." table effect
  QPushButton* Command7 = nullptr;  // "Browse..." mat effect
  QPushButton* Command4 = nullptr;  // "Browse..." pegboard effect
  // Colors
  std::array<QRadioButton*, 11> optColor{};
  QLabel* Label3 = nullptr;                // the sample
  QLabel* Label2 = nullptr;                // the note
  std::array<QRadioButton*, 2> Option1{};  // 0 "Back", 1 "Text"
  QPushButton* Command2 = nullptr;         // "New Color"
  QPushButton* Command1 = nullptr;         // "Black" / "Desktop"
  QPushButton* Preview = nullptr;
  QPushButton* Command8 = nullptr;   // "Start Over"
  QPushButton* Command10 = nullptr;  // "Defaults"
  // Cards and Card Back
  QComboBox* cboCardDesign = nullptr;
  QComboBox* cboCardLang = nullptr;
  std::array<QRadioButton*, 2> optCardBack{};
  std::array<QLabel*, 2> CardBack{};
  QComboBox* cboCardBack = nullptr;
  QComboBox* Combo1 = nullptr;
  QPushButton* Command13 = nullptr;  // "Browse..." custom back
  // Sound
  QLineEdit* txtSoundFileName = nullptr;
  std::array<QRadioButton*, 11> optSound{};
  QPushButton* Command14 = nullptr;  // "Browse..."
  QPushButton* Command15 = nullptr;  // "Test"
  QPushButton* Command16 = nullptr;  // "Clear"
  QLabel* Label18 = nullptr;
  // Music
  QLineEdit* txtMusicFileName = nullptr;
  QPushButton* Command19 = nullptr;  // "Test" / "Stop"
  QPushButton* Command17 = nullptr;  // "Clear"
  QPushButton* Command18 = nullptr;  // "Browse..."
  std::array<QRadioButton*, 4> optMusic{};
  // Microphone
  QPushButton* optGramEdit = nullptr;
  QPushButton* optGramReset = nullptr;
  QPushButton* optTrainEdit = nullptr;
  QPushButton* optTrainReset = nullptr;
  // Opponent, Animation, Game
  QComboBox* cboSkill = nullptr;
  QComboBox* cboAnimateSpeed = nullptr;
  std::array<QRadioButton*, 3> optAdvExit{};
  std::array<QRadioButton*, 3> optAdvMin{};
  // Online
  QLineEdit* OLName = nullptr;
  QLineEdit* OLServer = nullptr;
  QLineEdit* OLFavIP = nullptr;
  QLineEdit* OLDefHostPort = nullptr;
  QCheckBox* olprivate = nullptr;
  QCheckBox* OLMinDiag = nullptr;
  QCheckBox* OLAutopilot = nullptr;
  QPushButton* Command5 = nullptr;  // "Default"
  QPushButton* OLPrefNeg = nullptr;  // "Preference Alignment"
};
