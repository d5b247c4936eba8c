/*
 * Defines the shared Records object and its reset to defaults.
 */
#include "records/records_state.h"

#include "records/scoresheet.h"

RecordsState Records;

void ResetRecordsState() {
  Records = RecordsState{};
  ReleaseScoreSurfaces();
}
