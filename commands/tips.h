#pragma once
// The tip of the day: one short hint from the tips file "LKRTips.txt" of the
// data folder, in a small modal dialog with buttons for another tip, the help
// page of the tip and the preferences page it talks about. Within a session
// every tip is shown once before any is shown again.

#include <QString>
#include <QStringList>

class QDialog;

struct TipsState {
  bool TipsLoaded = false;
  QStringList TipText;  // the kept texts, "<gn>" replaced, the help prefix still in place
  QList<int> TipShown;  // how often each tip has been shown
  int TipLevel = 1;     // a tip may be chosen while its counter is below this
  int TipIndex = 0;     // the tip on show, from 1
  int TipHelpContext = 0;
  QString ShownText;  // the text on show, without its help prefix
  QString Trouble;    // why the tips file gave no tips ("" when it did, or has not been read)
  bool TroubleTold = false;
};
extern TipsState Tips;
void ResetTipsState();

// Shows the dialog with the next tip (not during an online game or AutoPlay).
void DisplayTip();
void clickmenuShowTips();
// Reads the tips file; a file that is missing, cannot be read or is not a
// text of tips keeps no tip (the last two are told when a tip is asked
// for), and a line that is not a tip's text is skipped.
void LoadTips();
// Chooses the next tip; false when there is none.
bool nexttip();
// The dialog's "Show How" and "More Info".
void DoTipPref();
void ShowTipHelp();

// The open dialog, else nullptr.
QDialog* TipDialog();
// Tests put a function in place of the dialog's modal run; it works the open dialog.
void SetTipDialogRunner(void (*runner)(QDialog& dialog));
