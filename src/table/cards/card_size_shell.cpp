/*
 * Keeps the one shell pointer behind SizeShell, aimed at an object that does nothing until another
 * is installed.
 */
#include "table/cards/card_size_shell.h"

namespace {

class QuietSizeShell : public CardSizeShell {
 public:
  double WindowOffsets() override { return 0; }
  bool MainWindowExists() override { return false; }
  bool MainWindowX(int*) override { return false; }
  void SetSplashText(const QString&) override {}
  void CheckCardSizes(const QString&) override {}
};

QuietSizeShell gQuiet;
CardSizeShell* gShell = &gQuiet;

}  // namespace

CardSizeShell& SizeShell() { return *gShell; }

// The pointer is only borrowed, so the caller must keep the object alive while installed.
void InstallCardSizeShell(CardSizeShell* shell) { gShell = shell ? shell : &gQuiet; }
