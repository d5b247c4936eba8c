/*
 * Hands out the installed view, or the static quiet one while the pointer is null.
 */
#include "online/session_view.h"

namespace {
SessionView quietView;
SessionView* installedView = nullptr;
}  // namespace

SessionView& TheSessionView() { return installedView ? *installedView : quietView; }

void InstallSessionView(SessionView* view) { installedView = view; }
