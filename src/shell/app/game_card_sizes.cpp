// The preferences window's check of the card sizes that fit a window size
// chosen in its list.

#include "foundation/app/errors.h"
#include "foundation/settings/option_set.h"
#include "shell/app/foundation_shell.h"
#include "shell/preferences/config_state.h"
#include "table/cards/card_size.h"
#include "table/display/window_size.h"

// Works in two stages: the prefix sets which card sizes, 1 (small) to 4 (huge), fit; then the
// chosen size is lowered to one that fits or, with optCardResize 2 or 3, picked from the flags. An
// empty prefix skips the first stage and reuses the flags as they stand, while an unlisted one
// leaves all sizes fitting. SelectCardSize follows each new value of the choice.
void game_shell::CheckCardSizes(const QString& prefix) {
  TrapVoid(Loc("Options:CheckCardSizes", prefix), [&] {
    if (!Config.Visible) return;
    if (!prefix.isEmpty()) {
      CardSizes.SmallCardsFit = CardSizes.RegularCardsFit = CardSizes.LargeCardsFit = CardSizes.HugeCardsFit = true;
      if (prefix == "64") {
        CardSizes.LargeCardsFit = CardSizes.HugeCardsFit = false;
      } else if (prefix == "80") {
        CardSizes.HugeCardsFit = false;
      } else if (prefix == "Cu" || prefix == "Ma") {
        const double h = prefix == "Cu" ? double(Options.CustomHeight) : double(MainOuterSize().height());
        if (!CardSizeFits(2, h)) CardSizes.RegularCardsFit = false;
        if (!CardSizeFits(3, h)) CardSizes.LargeCardsFit = false;
        if (!CardSizeFits(4, h)) CardSizes.HugeCardsFit = false;
      }
    }
    // The flags are already updated here; only the choice is left alone while this is set.
    if (Config.ScreenSizeFilling) return;
    short& chosen = Config.ChosenCardSize;
    // Tested from the smallest size up, so a choice of 4 drops straight to 1 when regular cards do
    // not fit.
    if (!CardSizes.RegularCardsFit && chosen >= 2) {
      chosen = 1;
      SelectCardSize(chosen);
    } else if (!CardSizes.LargeCardsFit && chosen >= 3) {
      chosen = 2;
      SelectCardSize(chosen);
    } else if (!CardSizes.HugeCardsFit && chosen > 3) {
      chosen = 3;
      SelectCardSize(chosen);
    }
    if (Config.optCardResize == 2) {
      // One size below the largest that fits.
      chosen = CardSizes.HugeCardsFit ? 3 : CardSizes.LargeCardsFit ? 2 : 1;
      SelectCardSize(chosen);
      return;
    }
    if (Config.optCardResize == 3) {
      // After "64", which rules out sizes 3 and 4, this gives 2, where optCardResize 2 gives 1.
      chosen = CardSizes.HugeCardsFit ? 4 : CardSizes.LargeCardsFit ? 3 : CardSizes.RegularCardsFit ? 2 : 1;
      SelectCardSize(chosen);
    }
  });
}
