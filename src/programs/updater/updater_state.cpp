/*
 * Holds the updater's one shared state and restores its defaults.
 */
#include "programs/updater/updater_state.h"

namespace updater {

UpdaterState Upd;

void ResetUpdaterState() { Upd = UpdaterState(); }

}  // namespace updater
