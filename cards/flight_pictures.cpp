#include "cards/flight_pictures.h"

#include "app/entry.h"
#include "display/icons_form.h"
#include "platform/picture_box.h"
#include "window/main_form.h"

QImage& FloatTurnPicture() {
  static QImage none;
  MainForm* f = TheMainForm();
  if (f && f->Icons && f->Icons->picfloattemp) return f->Icons->picfloattemp->Surface();
  return none;
}
