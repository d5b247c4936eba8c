/*
 * Holds the shared application state and resets it by assigning a default-constructed one.
 */
#include "foundation/app/app_state.h"

AppState App;
void ResetAppState() { App = AppState{}; }
