/*
 * Forwards pointer shape requests to the installed ProgramControl.
 */
#include "app/pointers.h"

#include "app/program_control.h"

void SetMousePointer(int code) { Control().SetMousePointer(code); }

void ResetMousePointer() { Control().ResetMousePointer(); }
