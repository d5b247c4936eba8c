/*
 * Takes the edits made to the opponent, animation and online controls and keeps them in the shared
 * Config state. Most handlers write the new value first and then call EnableApply, all inside
 * TrapVoid under their own location name. The port is checked in two stages: loosely while it is
 * typed, and strictly by CheckOnlinePort, whose false result tells the caller that the user has
 * already seen a message.
 */
#include "shell/preferences/player_pages.h"

#include <cmath>

#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "online/online_state.h"
#include "shell/preferences/config_controls.h"
#include "shell/preferences/config_state.h"

void cboSkill_Click(int index) {
  TrapVoid(Loc("Conf:cboSkill_Click"), [&] {
    // The index is kept even while the dialog is hidden, but only a choice made while it is
    // visible enables Apply.
    Config.cboSkill.ListIndex = index;
    if (Config.Visible) EnableApply();
  });
}

void cboAnimateSpeed_Click(int index) {
  TrapVoid(Loc("Conf:cboAnimateSpeed_Click"), [&] {
    // While ConfigBusy is set the index is dropped too, not just the call to EnableApply.
    if (Config.ConfigBusy) return;
    Config.cboAnimateSpeed.ListIndex = index;
    EnableApply();
  });
}

void optAdvExit_Click(int index) {
  TrapVoid(Loc("Conf:optAdvExit_Click", index), [&] {
    Config.optAdvExit = static_cast<short>(index);
    EnableApply();
  });
}

void optAdvMin_Click(int index) {
  TrapVoid(Loc("Conf:optAdvMin_Click", index), [&] {
    Config.optAdvMin = static_cast<short>(index);
    EnableApply();
  });
}

void OLName_Change(const QString& text) {
  TrapVoid(Loc("Conf:OLName_Change"), [&] {
    Config.Online.OLName = text;
    EnableApply();
  });
}

void OLFavIP_Change(const QString& text) {
  TrapVoid(Loc("Conf:OLFavIP_Change"), [&] {
    Config.Online.OLFavIP = text;
    EnableApply();
  });
}

void OLServer_Change(const QString& text) {
  TrapVoid(Loc("Conf:OLServer_Change"), [&] {
    Config.Online.OLServer = text;
    // A private flag needs a server name, so emptying the name clears it; typing a name again does
    // not bring it back.
    if (text.isEmpty()) Config.Online.olprivate = 0;
    EnableApply();
  });
}

void olprivate_Click(bool ticked) {
  TrapVoid(Loc("Conf:olprivate_Click"), [&] {
    Config.Online.olprivate = ticked ? 1 : 0;
    EnableApply();
  });
}

void OLMinDiag_Click(bool ticked) {
  TrapVoid(Loc("Conf:OLMinDiag_Click"), [&] {
    Config.Online.OLMinDiag = ticked ? 1 : 0;
    EnableApply();
  });
}

void OLAutopilot_Click(bool ticked) {
  TrapVoid(Loc("Conf:OLAutopilot_Click"), [&] {
    Config.Online.OLAutopilot = ticked ? 1 : 0;
    EnableApply();
  });
}

void OLDefHostPort_KeyUp(const QString& text) {
  TrapVoid(Loc("Conf:OLDefHostPort_KeyUp"), [&] {
    // Any number stays as typed, however large: a port out of range is
    // refused with a word at Apply, never cut down to another port here.
    bool number = false;
    const double value = text.trimmed().toDouble(&number);
    number = number && std::isfinite(value);
    // Text that is no finite number empties the field: "80a" becomes "", while "70000" and "1e3"
    // stay for CheckOnlinePort to refuse.
    Config.Online.OLDefHostPort = !text.isEmpty() && !number ? QString() : text;
    EnableApply();
  });
}

void Command5_Click() {
  TrapVoid(Loc("Conf:Command5_Click"), [] {
    Config.Online.OLDefHostPort = "54001";
    EnableApply();
  });
}

void OLPrefNeg_Click() {
  TrapVoid(Loc("Conf:OLPrefNeg_Click"), [] {
    // The mode is set before ShowPrefNeg runs, and Apply is enabled only if that returns true.
    Online.PrefNegMode = 2;
    if (ShowPrefNeg()) EnableApply();
  });
}

bool CheckOnlinePort() {
  bool number = false;
  // An empty field, "80.5" or a number too big for an int fails the conversion; "70000" converts
  // but fails the range test.
  const int port = Config.Online.OLDefHostPort.trimmed().toInt(&number);
  if (number && port >= 1 && port <= 65535) return true;
  ShowMessage("The IP port must be a number from 1 to 65535.", 1, "OK", "", "", "", 1, "Online Configuration Error");
  return false;
}
