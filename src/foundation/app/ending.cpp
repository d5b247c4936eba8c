/*
 * Forwards the calls that end the program to the object Control() returns.
 */
#include "foundation/app/ending.h"

#include "foundation/app/program_control.h"

void EndProgram() { Control().EndProgram(); }

void CloseAccess() { Control().CloseAccess(); }

void SetPlayerNameForEnd(const QString& name) { Control().SetPlayerNameForEnd(name); }
