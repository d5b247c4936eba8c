/*
 * Defines the shared Records object and its reset to starting values.
 */
#include "records/records_state.h"

#include "records/records_view.h"

RecordsState Records;

void ResetRecordsState() {
  Records = RecordsState{};
  TheRecordsView().ReleaseScoreSurfaces();
}
