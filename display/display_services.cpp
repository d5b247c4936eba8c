/*
 * Tests a font size on the real scoresheet panel by setting a trial font, reading back what the
 * panel holds and restoring the old font.
 */
#include "display/display_services.h"

#include <QFont>

#include "app/errors.h"
#include "display/display_state.h"
#include "display/shell_view.h"
#include "engine/game_state.h"
#include "platform/picture_box.h"
#include "records/scoresheet.h"
#include "settings/option_set.h"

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
    // For size 12 the trial is 6 points. Qt reports -1 for a font sized in pixels, which fails
    // here.
    return taken > 0 && taken <= size;
  });
}
