#pragma once
// STAND-IN: the least form of the diagnostic dump (the system facts and the
// maker's settings written to App.DiagnosticFile). The diagnostic commands
// replace this file.

// Writes the dump to App.DiagnosticFile; silent: without asking first.
void ClickmenuDiag(bool silent);
