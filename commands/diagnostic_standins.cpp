// STAND-IN: see diagnostic_standins.h.
#include "commands/diagnostic_standins.h"

#include "app/errors.h"

void ClickmenuDiag(bool) { WriteDiagnosticFile(); }
