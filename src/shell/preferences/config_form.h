#pragma once
// The preferences window "Duravozo Preferences": twenty pages in one page
// area, reached through the section tree or a column of page buttons, with
// OK, Cancel, Apply and Help. The window is made afresh at every opening; the
// values of its controls live in Config (config_state.h), and the window
// shows them and hands the player's changes to the click handling.
//
// Each page lays its option boxes out in its frames; Frame() gives a page's
// frame by caption (made when missing), so that a page's own controls (lists,
// sliders, pictures, buttons) go in beside its boxes.

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "shell/preferences/config_controls.h"
#include "shell/preferences/config_state.h"
#include "shell/preferences/option_boxes.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
struct PageWidgets;

inline constexpr int kTreeNodes = 26;

class ConfigForm : public QDialog, public ConfigWindow {
  Q_OBJECT
 public:
  explicit ConfigForm(QWidget* parent = nullptr);
  ~ConfigForm() override;

  // The set-up at the first showing of an opening: the tree, the opening
  // page, the first states of other pages and the capability notices.
  void Form_Activate();
  // Shows the values of Config in the controls.
  void SyncControls();

  // The navigators.
  void TreeView1_NodeClick(int node);
  void Option2_Click(int index);
  // The buttons.
  void cmdOK_Click();
  void cmdApply_Click();
  void cmdCancel_Click();
  void Command3_Click();  // "Help"

  // The page of a page code, and a frame of it by its caption (made in the
  // page's column 0 or 1 when missing).
  QWidget* Page(int code) const { return Panel_.at(code); }
  QGroupBox* Frame(int page, const QString& caption, int column = 0);
  QCheckBox* Box(int box) const { return optnum_.at(box); }
  QTreeWidget* Tree() const { return TreeView1_; }
  QTreeWidgetItem* Node(int node) const { return nodes_.at(node); }
  QRadioButton* NavButton(int index) const { return Option2_.at(index); }
  QPushButton* OKButton() const { return cmdOK_; }
  QPushButton* CancelButton() const { return cmdCancel_; }
  QPushButton* ApplyButton() const { return cmdApply_; }
  QPushButton* HelpButton() const { return Command3_; }
  QPushButton* StandardGameButton(int index) const { return RuleSetCmd_.at(index); }
  // The QuickSet page's buttons: group 0 Audio, 1 Appearance, 2 Interface,
  // 3 Operation, 4 All Of The Above; index 0 "All", 1 "None".
  QPushButton* PresetButton(int group, int index) const { return presets_.at(group).at(index); }
  QComboBox* ScreenSizeList() const { return cboScreenSize_; }
  QComboBox* CardSizeList() const { return cboCardSize_; }
  QScrollBar* TournamentScroll() const { return CountScroll_; }
  QString Header() const;
  QString DescriptionText() const;
  int ShownPage() const;  // the page in front
  int HelpContextID() const { return helpContext_; }
  QLabel* Notice(int page) const;  // the capability notice of a page (nullptr none)
  // The pages' own controls (lists, buttons, previews, text boxes).
  PageWidgets& Widgets() const { return *widgets_; }
  // While the file selector is open, Help, OK, Cancel, Apply and "Save
  // Preferences" are held disabled; released, all but Apply come back.
  void HoldButtons(bool held);
  void SetApplyEnabled(bool enabled);

  // ConfigWindow
  void SwitchNavigator() override;
  void ShowCustomBack() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;
  // Tab goes through the tree, then the page, then the row at the foot.
  bool focusNextPrevChild(bool next) override;

 private:
  void BuildWindow();
  void BuildTree();
  void BuildButtonNavigator(QWidget* frame);
  void BuildPages();
  void BuildBoxPage(int page);
  void BuildDealingPage();
  void BuildRulesPage();
  void BuildQuickSetPage();
  void BuildScreenAndCardsLists();
  void BuildNotices();
  // The pages' own controls, and showing Config's values in them.
  void BuildOwnPages();
  void BuildScreenPage();
  void BuildColorsPage();
  void BuildCardPages();
  void BuildAudioPages();
  void BuildPlayerPages();
  void SyncOwnPages();
  // A list's pick goes into Config's list, then to its handler; a button's
  // click to its handler; the window then shows Config again.
  void OnPick(QComboBox* combo, ListControl ConfigState::*list, void (*click)());
  void OnClick(QAbstractButton* button, std::function<void()> click);
  QCheckBox* MakeBox(int box, QWidget* parent);
  void AddBoxes(int page, const QString& frame, std::initializer_list<int> boxes);
  QVBoxLayout* FrameLayout(QGroupBox* frame);

  int NodeOf(const QTreeWidgetItem* item) const;
  // Shows a node's page or description; a click on a group also opens or closes it.
  void ShowNode(int node, bool clicked);
  void PageChange(const QString& text, int page);
  void ColorTest();
  void SelectNode(int node);
  void BoxClicked(int box, bool checked);
  void RestoreStatusBar(bool cancelling);
  // The online port is one that can be used; when not, the Online page is shown.
  bool OnlinePortAccepted();
  void SetCapabilityNotices();
  void Unload();

  QTreeWidget* TreeView1_ = nullptr;
  std::array<QTreeWidgetItem*, kTreeNodes + 1> nodes_{};
  QGroupBox* Frame43_ = nullptr;
  std::array<QRadioButton*, kPageCount> Option2_{};
  QStackedWidget* navStack_ = nullptr;
  QLabel* labprefhead_ = nullptr;
  QStackedWidget* pageStack_ = nullptr;
  std::array<QWidget*, kPageCount> Panel_{};
  QLabel* panlab_ = nullptr;
  std::array<QCheckBox*, kBoxCount> optnum_{};
  QPushButton* Command3_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
  QPushButton* cmdApply_ = nullptr;
  QGroupBox* Frame40_ = nullptr;
  QLabel* Label6_ = nullptr;
  QLabel* Label12_ = nullptr;
  QLabel* CountLabel_ = nullptr;
  QScrollBar* CountScroll_ = nullptr;
  QLabel* scaleTop_ = nullptr;
  QLabel* scaleBottom_ = nullptr;
  std::array<QPushButton*, 4> RuleSetCmd_{};
  std::array<std::array<QPushButton*, 2>, 5> presets_{};
  QComboBox* cboScreenSize_ = nullptr;
  QComboBox* cboCardSize_ = nullptr;
  std::array<QRadioButton*, 4> optCardResize_{};
  std::array<QLabel*, kPageCount> notices_{};
  std::array<std::vector<QWidget*>, kPageCount> hiddenByNotice_{};
  std::unique_ptr<PageWidgets> widgets_;
  bool buttonsHeld_ = false;
  int LastPanel_ = 999;
  int helpContext_ = 2000;
  bool syncing_ = false;
  bool navigating_ = false;  // the program moves the tree's current node
  // The set-up asks for the pointer on Cancel; it goes there once the
  // window stands where the desktop put it.
  bool pointerDue_ = false;

 public:
  // Centred over the main window and 10 pixels lower, at the size its controls need.
  void CentreOnMainWindow();
};

// Opens the preferences window at Config.PrefPanel, modally, filled from the
// preferences; once it has closed, a deal changed by OK restarts the game.
void ShowConfigWindow();
// The preferences window while it is open (nullptr otherwise).
ConfigForm* OpenConfigForm();

// Tests and headless runs drive the window themselves: once the window is set
// up, the driver gets it; a window still open when the driver returns is
// closed as by its close box. An empty function shows the window to the player.
using ConfigDriver = std::function<void(ConfigForm& form)>;
void SetConfigDriver(ConfigDriver driver);
