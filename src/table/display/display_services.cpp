#include "table/display/display_services.h"

#include <QFont>
#include <QFontInfo>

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
    // The size the font system grants, which for a font without that size
    // is larger than the size asked for.
    const double taken = QFontInfo(trial).pointSizeF();
    return taken > 0 && taken <= size;
  });
}
