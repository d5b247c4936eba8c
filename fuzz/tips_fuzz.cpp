// The tips file "LKRTips.txt": whatever it holds, the tips kept are shown
// one after another, each once before any is shown again.

#include <QSet>
#include <cstddef>
#include <cstdint>

#include "app/app_state.h"
#include "commands/tips.h"
#include "fuzz/fuzz_support.h"

namespace {

int RunOne(const std::uint8_t* data, std::size_t size) {
  fuzz::ResetState();
  ResetTipsState();
  fuzz::WriteFile(App.InstallFolder + "/LKRTips.txt", fuzz::Bytes(data, size));
  fuzz::Run([] {
    LoadTips();
    const int count = int(Tips.TipText.size());
    // One round of the list, and a step into the next.
    QSet<int> shown;
    for (int k = 0; count > 0 && k <= count && k < 50; ++k) {
      fuzz::Require(nexttip(), "a tip is chosen while there are tips");
      fuzz::Require(Tips.TipIndex >= 1 && Tips.TipIndex <= count, "the tip chosen is one of the list");
      fuzz::Require(!Tips.ShownText.contains('\n'), "a tip is one line");
      if (k < count) fuzz::Require(!shown.contains(Tips.TipIndex), "every tip is shown once before any again");
      shown.insert(Tips.TipIndex);
    }
    if (count == 0) fuzz::Require(!nexttip(), "no tip is chosen from an empty list");
  });
  return 0;
}

const fuzz::Target target("tips", RunOne);

}  // namespace
