/*
 * Puts up and takes down the small label that tells which side has said go. ShowGo notes the side
 * in Layout.GoShowing, sizes and paints the label, then lays it at the Table's top or bottom edge.
 * HideGo hides it and sets that side back to 0, also when ShowGo finds no live card on the other
 * side.
 */
#include "table/display/go_marker.h"

#include <QFontMetricsF>
#include <QPainter>

#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/game_state.h"
#include "table/display/display_state.h"
#include "table/display/shell_view.h"

namespace {
const QString kGoLabel = "\"GO!\"";
}

void ShowGo(int side) {
  TrapVoid(Loc("Message:ShowGo", side), [&] {
    TableSurfaces* f = TheShellView().Surfaces();
    // Noted before the early return, so the side is known even where the option keeps the label
    // off the screen.
    Layout.GoShowing = short(side);
    if (Options.NoGoes || !f) return;
    platform::PictureBox* go = f->picGo;
    platform::PictureBox* table = f->Table;
    // Twice the status bar's font, at most 18 points.
    QFont font = go->font();
    font.setFamily(f->picStatusBar->font().family());
    font.setPointSizeF(SmallerOf(2 * f->picStatusBar->font().pointSizeF(), 18));
    go->setFont(font);
    const QFontMetricsF metrics(font, &go->Surface());
    const double textWidth = metrics.horizontalAdvance(kGoLabel), textHeight = metrics.height();
    // A text 40 pixels wide gives a label of 52, which leaves 6 pixels free on either side.
    go->resize(int(std::nearbyint(1.3 * textWidth)), int(std::nearbyint(1.3 * textHeight)));
    go->move(int(std::nearbyint(table->x() + (table->width() - go->width()) / 2.0)), go->y());
    go->Cls();
    go->CurrentX = (go->width() - textWidth) / 2;
    go->CurrentY = (go->height() - textHeight) / 2;
    if (side == kOpponentSide) {
      if (Game.PlayerLiveCards < 1) {
        HideGo();
        return;
      }
      go->move(go->x(), table->y() + 2);
    } else {
      if (Game.OpponentLiveCards < 1) {
        HideGo();
        return;
      }
      go->move(go->x(), table->y() + table->height() - go->height() - 2);
    }
    QPainter p(&go->Surface());
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(font);
    p.setPen(go->ForeColor());
    // drawText takes the baseline, not the top, hence the ascent added.
    p.drawText(QPointF(go->CurrentX, go->CurrentY + metrics.ascent()), kGoLabel);
    p.end();
    go->show();
    go->raise();
    go->Refresh();
  });
}

void HideGo() {
  TrapVoid(Loc("Message:HideGo"), [] {
    if (TableSurfaces* f = TheShellView().Surfaces(); f && !f->picGo->isHidden()) f->picGo->hide();
    Layout.GoShowing = 0;
  });
}
