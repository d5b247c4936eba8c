/*
 * Holds the ErrorShell through which errors reach the desktop, starting with one that does
 * nothing, so ErrorDesk always has an object to return.
 */
#include "app/error_shell.h"

namespace {

class QuietErrorShell : public ErrorShell {
 public:
  void CloseSplash() override {}
  void CriticalBox(const QString&, const QString&) override {}
  void SetClipboardText(const QString&) override {}
  void ShowEmailer(int) override {}
  bool ScreenSize(int*, int*) override { return false; }
  void AfterContinuedError() override {}
};

QuietErrorShell gQuiet;
ErrorShell* gShell = &gQuiet;

}  // namespace

ErrorShell& ErrorDesk() { return *gShell; }

// The shell is not owned: it must outlive its installation.
void InstallErrorShell(ErrorShell* shell) { gShell = shell ? shell : &gQuiet; }
