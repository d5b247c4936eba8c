#pragma once
// The own controls of the Opponent, Animation, Game and Online pages: the
// skill and animation-speed lists, the exit and minimise buttons, and the
// online settings with the port box.

#include <QString>

void cboSkill_Click(int index);
void cboAnimateSpeed_Click(int index);
void optAdvExit_Click(int index);
void optAdvMin_Click(int index);

// The online texts and boxes changed by the player.
void OLName_Change(const QString& text);
void OLFavIP_Change(const QString& text);
void OLServer_Change(const QString& text);  // an empty location also clears "Use Private Forum"
void olprivate_Click(bool ticked);
void OLMinDiag_Click(bool ticked);
void OLAutopilot_Click(bool ticked);
// The port box after a key: a text that is not a number is removed at once.
void OLDefHostPort_KeyUp(const QString& text);
void Command5_Click();  // "Default": port 54001
// "Preference Alignment": the rule agreement window for the rules offered
// online; the page's Apply stores them.
void OLPrefNeg_Click();

// The port box holds a port the online play can use (1..65535). When it does
// not, the player is told and the settings are not applied.
bool CheckOnlinePort();
