#include "settings/card_size.h"

#include "app/app_state.h"
#include "app/errors.h"
#include "records/records_state.h"
#include "settings/option_set.h"
#include "settings/options_ini.h"

CardSizeFlags CardSizes;

void ResetCardSizeFlags() { CardSizes = CardSizeFlags{}; }

void CheckmenuCards(short size) {
  TrapVoid(Loc("Oppnent:CheckmenuCards", size), [&] {
    CardSizes.SmallCardsOn = CardSizes.RegularCardsOn = CardSizes.LargeCardsOn = CardSizes.HugeCardsOn = false;
    switch (size) {
      case 1:
        CardSizes.SmallCardsOn = true;
        break;
      case 2:
        CardSizes.RegularCardsFit = CardSizes.RegularCardsOn = true;
        break;
      case 3:
        CardSizes.LargeCardsFit = CardSizes.LargeCardsOn = true;
        break;
      case 4:
        CardSizes.HugeCardsFit = CardSizes.HugeCardsOn = true;
        break;
      default:
        break;
    }
  });
}

void SetCardLimits() {
  // Without a main window to measure, every size counts as fitting; the
  // window's resize handling narrows this once it exists.
  CardSizes.SmallCardsFit = CardSizes.RegularCardsFit = CardSizes.LargeCardsFit = CardSizes.HugeCardsFit = true;
}

short CurrentCardSize() {
  if (CardSizes.SmallCardsOn) return 1;
  if (CardSizes.RegularCardsOn) return 2;
  if (CardSizes.LargeCardsOn) return 3;
  if (CardSizes.HugeCardsOn) return 4;
  return 0;
}

void SaveCardSize() {
  TrapVoid(Loc("Options:SaveCardSize"), [] {
    short s = CurrentCardSize();
    if (Options.AutoSizePerWindow)
      s += 10;
    else if (Options.AutoSizeLargest)
      s += 20;
    if (Records.PlayerName == kFinishingName) return;
    // Written as text, which never equals the numeric skip value: the size is always stored.
    IniWrite(Records.PlayerName, "CardSize", QString(" %1").arg(s), 2);
  });
}
