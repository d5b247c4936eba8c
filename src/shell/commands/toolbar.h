#pragma once
// The main window's tool bar: its buttons in a short or a full set, the click
// dispatch to the commands the menus call, the buttons' states, its docking
// at the top or the left, the customise dialog and each player's saved
// arrangement of each set.
//
// The tool bar is a QToolBar named "Toolbar" lying on the main window's client
// surface, 26 pixels deep; the table layout leaves room for it. Every entry
// (button, separator or the hidden placeholder) is a QAction of the bar.
// Buttons are found by their key, never by position: the player may reorder
// them.

#include <QByteArray>
#include <QIcon>
#include <QList>
#include <QString>
#include <functional>

class QAction;
class QDialog;
class QToolBar;

// The depth of the bar: its height docked at the top, its width at the left.
inline constexpr int kToolbarDepth = 26;

// The tool bar, or nullptr before the main window has built it.
QToolBar* TheToolbar();
// The entries in their order on the bar (separators and the placeholder included).
QList<QAction*> ToolbarEntries();
// The button with this key (exact comparison), or nullptr.
QAction* ToolbarButton(const QString& key);
QString ButtonKey(const QAction* entry);
QString ButtonTip(const QAction* entry);
// The text the customise dialog lists.
QString ButtonDescription(const QAction* entry);
bool ButtonPressed(const QAction* entry);
bool IsSeparator(const QAction* entry);
void SetButtonPressed(QAction* entry, bool pressed);
// Copies the entry's tool tip into its description.
void SetButtonDescription(QAction* entry);
// New Game, Restart Game, Restart Round, ChangePlayer and OppSkill: the
// buttons that need a game in progress.
bool IsStartButtonKey(const QString& key);

// Attaches the pictures and builds the buttons (the main window's load, a change of player).
void LoadToolBar();
// The picture of a tool-bar button (the number of its file); its file is
// read once per run.
QIcon ButtonPicture(int image);
// Builds the buttons afresh: the full set with the FullToolbar preference.
void LoadToolbarButtons();
// Carries out the command of a clicked button.
void ClickToolbar(QAction* button);

// The tool bar's events (mouse buttons 1 left, 2 right; x and y relative to the bar).
void Toolbar_ButtonClick(QAction* button);
void Toolbar_DblClick();
void Toolbar_MouseMove(int button, int shift, double x, double y);
void Toolbar_MouseUp(int button, int shift, double x, double y);

// Button states: enabled by the online state and whether a game can be
// restarted; enabled by whether a game is in progress; mute buttons shown for
// the facilities in use; mute buttons pressed while muted.
void CheckOnlineButtons();
void CheckStartToolButtons(bool enabled);
void CheckSoundButts();
void CheckMuteButtons();

// Docks the bar by LeftToolbar, makes it flat and shows it.
void ShowToolbar();
void FlattenToolbar();
// After a player's preferences were read afresh (a change of player, a reset
// or a restore): with EnableToolbar the bar is built in the player's set,
// shown, arranged as the player left it, and its mute buttons follow the
// sound, music and speech in use; without it the bar is hidden.
void ToolbarFromPreferences();
// Docks the bar again after LeftToolbar changed.
void MoveToolBarPosition();
// The customise dialog, then the player's arrangement is saved.
void CustomizeToolbar();
// Saves the arrangement for the player and the set in use; puts it back.
void SaveBar();
void RecoverBar();
// Copies one saved arrangement between value names and subkeys of the program key.
void ToolBarRegCopy(const QString& sourceName, const QString& sourceKey, const QString& targetName,
                    const QString& targetKey);

// The bar's own saved form of its arrangement, and putting one back: entries
// the bar does not have are skipped, entries the layout does not name come off
// the bar (the customise dialog offers them again).
QByteArray ToolbarLayoutValue();
void RestoreToolbarLayout(const QByteArray& layout);

// The customise dialog, modal. Tests put a function in its place that works
// the open dialog's lists and closes it.
QDialog* CustomizeDialog();
using CustomizeDialogRunner = std::function<void(QDialog& dialog)>;
void SetCustomizeDialogRunner(CustomizeDialogRunner runner);
