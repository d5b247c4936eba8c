#pragma once
// The pointer events of the table's surfaces other than the hand: the
// stock, the pile, the table, the opponent's hand, the pegboard, the
// scoresheet, the rules panel, the name banners, the status bar, the claim
// buttons and the tutorial panel; and the one place that routes the
// surfaces' events (the hand's too) to their handlers.

class MainForm;

// Routes the pointer events of every surface of the window to its handlers.
void InstallPointerEvents(MainForm* form);

void DeckBox_MouseDown(int button, int shift, double x, double y);
void DeckBox_MouseUp(int button, int shift, double x, double y);
void DeckBox_DblClick();
void DiscardArea_MouseDown(int button, int shift, double x, double y);
void DiscardArea_MouseMove(int button, int shift, double x, double y);
void DiscardArea_MouseUp(int button, int shift, double x, double y);
void DiscardArea_DblClick();
void Table_MouseDown(int button, int shift, double x, double y);
void Table_MouseMove(int button, int shift, double x, double y);
void Table_MouseUp(int button, int shift, double x, double y);
void Table_DblClick();
void OpponentArea_MouseDown(int button, int shift, double x, double y);
void OpponentArea_MouseMove(int button, int shift, double x, double y);
void OpponentArea_MouseUp(int button, int shift, double x, double y);
void Pegboard_MouseDown(int button, int shift, double x, double y);
void Pegboard_MouseMove(int button, int shift, double x, double y);
void Pegboard_MouseUp(int button, int shift, double x, double y);
void picScoresheet_MouseMove(int button, int shift, double x, double y);
void picScoresheet_MouseUp(int button, int shift, double x, double y);
void picRules_MouseMove(int button, int shift, double x, double y);
void picRules_MouseUp(int button, int shift, double x, double y);
void picBanner_MouseMove(int index, int button, int shift, double x, double y);
void picBanner_MouseUp(int index, int button, int shift, double x, double y);
void picStatusBar_MouseDown(int button, int shift, double x, double y);
void picStatusBar_MouseMove(int button, int shift, double x, double y);
void picStatusBar_MouseUp(int button, int shift, double x, double y);
void picStatusBar_DblClick();
// The status bar's start label (or cut label) as a control of the keyboard:
// Tab reaches it while it is offered, and Space or Return presses it, as a
// click on it does.
bool StartLabelOffered();
void PressStartLabel();
// A claim button clicked, with the pointer guards.
void cmdScore_Click(int index);
// The tutorial panel's buttons: 0 "Help", 1 "Stop", 2 "Next >>".
void Command1_MouseDown(int index, int button, int shift, double x, double y);
void Command1_Click(int index);
