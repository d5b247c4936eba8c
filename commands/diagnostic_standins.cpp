// STAND-IN: see diagnostic_standins.h.
#include "commands/diagnostic_standins.h"

#include "app/errors.h"
#include "commands/command_standins.h"

void ClickmenuDiag(bool silent) {
  // The silent path avoids NotYetAvailable, which shows a box and resets the pointer.
  if (silent)
    WriteDiagnosticFile();
  else
    NotYetAvailable("The diagnostic file");
}
