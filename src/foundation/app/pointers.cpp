/*
 * Hands both pointer requests to the object that Control returns, keeping no state.
 */
#include "foundation/app/pointers.h"

#include "foundation/app/program_control.h"

void SetMousePointer(int code) { Control().SetMousePointer(code); }

void ResetMousePointer() { Control().ResetMousePointer(); }
