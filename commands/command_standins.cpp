// STAND-INS: see command_standins.h.
#include "commands/command_standins.h"

#include "app/app_state.h"
#include "app/message_box.h"
#include "app/pointers.h"
#include "settings/option_set.h"

void NotYetAvailable(const QString& what) {
  ShowMessage(what + " is not available in this version of " + kProgramName + " yet.", 1, "OK", "", "", "", 1,
              kProgramName);
  // The callers set the wait pointer before their window; none opened.
  SetMousePointer(kPointerNormal);
}

void ShowCardsOnTable(bool, int) { NotYetAvailable("Doctoring the player's hand"); }

