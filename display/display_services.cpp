#include "display/display_services.h"

#include <QFont>

#include "app/colours.h"
#include "app/errors.h"
#include "app/fonts.h"
#include "display/display_state.h"
#include "engine/game_state.h"
#include "platform/picture_box.h"
#include "records/scoresheet.h"
#include "settings/option_set.h"

// The status bar's fields and the hand areas are drawn by the table display;
// until it draws them these keep the state that their callers rely on.

void ClearCounters() {}

void DrawButtonUp(int) {}

void ClearPlayerHilites() {
  TrapVoid(Loc("Carddisp:ClearPlayerHilites"), [] {
    for (bool& marked : Game.PlayerSelected) marked = false;
    Game.PlayerSelectedCount = 0;
  });
}

void AdjustPlayerDisplay() {}

void ShowPlayer(bool) {}

void ClearScoresheet() {
  TrapVoid(Loc("Layout:ClearScoresheet"), [] {
    if (Layout.HoldDisplay) return;
    platform::PictureBox* sheet = ScoresheetPanel();
    const QColor back = ToQColor(Options.ScoresheetBackColor);
    if (sheet->BackColor() != back) sheet->SetBackColor(back);
    Effect3D(sheet, true, true);
    sheet->CurrentX = 0;
    sheet->CurrentY = 0;
  });
}

bool CanShrinkNames(double size) {
  return Trap<bool>(Loc("Layout:CanShrinkNames", size), false, [&] {
    platform::PictureBox* sheet = ScoresheetPanel();
    const QFont kept = sheet->font();
    QFont trial = kept;
    if (const QString family = FreeFontFor(Options.MasterFontName); !family.isEmpty()) trial.setFamily(family);
    trial.setPointSizeF(size / 2);
    sheet->setFont(trial);
    const double taken = sheet->font().pointSizeF();
    sheet->setFont(kept);
    return taken > 0 && taken <= size;
  });
}
