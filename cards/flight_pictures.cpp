/*
 * Hands out the icons form's picfloattemp surface for direct drawing, or one shared static image
 * while that form is missing.
 */
#include "cards/flight_pictures.h"

#include "display/icons_form.h"
#include "display/shell_view.h"
#include "platform/picture_box.h"

QImage& FloatTurnPicture() {
  static QImage none;
  TableSurfaces* f = TheShellView().Surfaces();
  if (f && f->Icons && f->Icons->picfloattemp) return f->Icons->picfloattemp->Surface();
  return none;
}
