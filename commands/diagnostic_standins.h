#pragma once
// STAND-IN: the least form of the diagnostic dump (the system facts and the
// maker's settings written to App.DiagnosticFile). The diagnostic commands
// replace this file.

// Silent (the forced end): writes the dump to App.DiagnosticFile. Asked for
// from the menu: says that the diagnostic file is not built yet.
void ClickmenuDiag(bool silent);
