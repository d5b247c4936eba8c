/*
 * Passes the end-of-program calls to whichever ProgramControl is installed at that moment.
 */
#include "app/ending.h"

#include "app/program_control.h"

void EndProgram() { Control().EndProgram(); }

void CloseAccess() { Control().CloseAccess(); }

void SetPlayerNameForEnd(const QString& name) { Control().SetPlayerNameForEnd(name); }
