/*
 * Hands out the turn picture kept on the Icons form, or a shared empty image without that form.
 */
#include "table/cards/flight_pictures.h"

#include "platform/desktop/picture_box.h"
#include "table/display/icons_form.h"
#include "table/display/shell_view.h"

QImage& FloatTurnPicture() {
  static QImage none;
  TableSurfaces* f = TheShellView().Surfaces();
  if (f && f->Icons && f->Icons->picfloattemp) return f->Icons->picfloattemp->Surface();
  return none;
}
