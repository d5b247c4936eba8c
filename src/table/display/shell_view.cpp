/*
 * Keeps the installed view and falls back to a quiet default without one.
 */
#include "table/display/shell_view.h"

namespace {
ShellView quietView;
ShellView* installedView = nullptr;
}  // namespace

ShellView& TheShellView() { return installedView ? *installedView : quietView; }

void InstallShellView(ShellView* view) { installedView = view; }
