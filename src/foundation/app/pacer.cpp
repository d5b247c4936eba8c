/*
 * Keeps one replaceable pacer behind a pointer that is never null, so callers need no check. The
 * installed object is not owned here and must outlive its use.
 */
#include "foundation/app/pacer.h"

namespace {

class QuietPacer : public Pacer {
 public:
  void ForceWait(int) override {}
  void WaitAMoment(int) override {}
  void WaitForSilence() override {}
  void ClearMustWait() override {}
  void TrapDoubleClick() override {}
};

QuietPacer gQuiet;
Pacer* gPacer = &gQuiet;

}  // namespace

Pacer& Pace() { return *gPacer; }

void InstallPacer(Pacer* pacer) { gPacer = pacer ? pacer : &gQuiet; }
