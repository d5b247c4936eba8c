#include "records/records_state.h"

RecordsState Records;
void ResetRecordsState() { Records = RecordsState{}; }

void ShowScoreboard() {}
