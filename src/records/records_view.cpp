/*
 * Gives callers the installed view, or a built-in default while none is installed.
 */
#include "records/records_view.h"

namespace {
RecordsView quietView;
RecordsView* installedView = nullptr;
}  // namespace

RecordsView& TheRecordsView() { return installedView ? *installedView : quietView; }

void InstallRecordsView(RecordsView* view) { installedView = view; }
