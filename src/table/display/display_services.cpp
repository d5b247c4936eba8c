#include "table/display/display_services.h"

#include <QFont>

#include "foundation/app/errors.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/game_state.h"
#include "table/display/display_state.h"
#include "table/display/shell_view.h"
#include "table/scoresheet/scoresheet.h"

bool CanShrinkNames(double size) {
  return Trap<bool>(Loc("Layout:CanShrinkNames", size), false, [&] {
    platform::PictureBox* sheet = ScoresheetPanel();
    const QFont kept = sheet->font();
    QFont trial = kept;
    if (const QString family = TheShellView().FreeFontFor(Options.MasterFontName); !family.isEmpty())
      trial.setFamily(family);
    trial.setPointSizeF(size / 2);
    sheet->setFont(trial);
    const double taken = sheet->font().pointSizeF();
    sheet->setFont(kept);
    return taken > 0 && taken <= size;
  });
}
