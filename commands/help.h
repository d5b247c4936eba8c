#pragma once
// Help: the game's own help pages (HTML in the data folder's "Help" folder)
// shown in a help window at the topic a caller names, and the Help menu's
// documents: the user guide, the revision history, the read-me file, the home
// page and a new e-mail to the maker.
//
// A topic is a number or a name. -1 opens the index; any other number is a
// help context, which "contexts.txt" maps to its page; a name is a page of its
// own, its first blank written "_" ("Hint Options" opens "Hint_Options.html").

#include <QString>

class QWidget;

// Decides once per session whether the help pages can be shown.
void CheckCanDoHTMLHelp();
// Help at a named topic, or at a number given as text ("2005" is context 2005).
void ShowHelp(const QString& topic);
// The page a topic opens, without showing it ("" when it names none).
QString HelpPageFor(const QString& topic);
// The help window while it is open, else nullptr.
QWidget* HelpWindow();

// Shows a text file (the revision history, the read-me file) in a window of
// the game's own; false when it cannot be read.
bool ShowTextFile(const QString& file);

// The Help menu's commands.
void ClickmenuHelpTopics();
void clickmenuHelpContents();
void ClickMenuUserGuide();
void ClickmenuReadMe();
void ClickmenuReadLarks();
void ClickmenuHomePage();
void clickmenuemailLarkmoor();

// The maker's home page.
QString HomePageAddress();
