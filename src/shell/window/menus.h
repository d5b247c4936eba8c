#pragma once
// The main window's menus: the nine menus of the menu bar, the table's pop-up
// menu "menupopup" and the tray menu "mPopupSys". Every item keeps the
// control name the rest of the game finds it by, its caption, its visible and
// enabled state and its help topic. The handlers are thin: a busy test where
// the item has one, a shared value or two, then one command.

#include <QChar>
#include <QString>

class MainForm;
class QAction;
class QMenu;
class QSystemTrayIcon;

// Builds every menu on the window (once, from its constructor).
void CreateMenus(MainForm* form);

// An item or a whole menu of the main window by its control name (the case
// of the name does not matter); nullptr when the window has none. Array items
// are named with their index: "menuplayname(3)", "menupref(0)".
QAction* MenuItem(const QString& name);
// A menu by its control name: the nine of the bar, "menupopup", "mPopupSys".
QMenu* MenuOf(const QString& name);

// Small setters and readers that leave a missing item alone (a window
// without menus, tests without a window).
void SetItemEnabled(const QString& name, bool enabled);
bool ItemEnabled(const QString& name);
void SetItemCaption(const QString& name, const QString& caption);
QString ItemCaption(const QString& name);
// The letter a caption's access mark ("&") gives it, in upper case; none
// for a caption without one ("&&" shows an ampersand).
QChar AccessLetterOf(const QString& caption);
// A caption as it reads: its access mark taken out, "&&" shown as "&".
QString WithoutAccessMark(const QString& caption);
// A text with its first letter or digit whose upper case is not yet taken
// marked as its access letter (and added to taken); the text's own
// ampersands are kept as text. Unmarked when every one is taken.
QString WithAccessLetter(const QString& text, QString& taken);
// The item's help topic (0 none).
int HelpTopicOf(const QAction* item);

// The notification-area icon, made only where the desktop has a tray
// (nullptr elsewhere); its menu is "mPopupSys".
QSystemTrayIcon* TrayIcon();

// Every menu with its items as text, one line each: the control name, the
// caption, whether it shows and (when it shows) whether it is enabled, a check
// mark and the help topic. Hidden menus and items are listed too.
QString MenuTreeText();

// Opens the preferences window at a page (13 Rules, 14 Scoring, 15 Online …)
// with that page's node selected.
void OpenPrefPage(int page);
