/*
 * Builds the hidden holder of the off-screen pictures the table drawing works with, and blinks the
 * online button while this side waits as host. The timer is set up here but left stopped:
 * DrawButtonUp starts it with Tag at "1" when it finds the host waiting, and later ticks flip Tag
 * and have the button drawn again.
 */
#include "table/display/icons_form.h"

#include <QTimer>

#include "online/connect.h"
#include "platform/desktop/picture_box.h"
#include "table/display/display_state.h"
#include "table/display/shell_view.h"
#include "table/display/status_bar.h"

IconsForm::IconsForm(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("Icons");
  setAttribute(Qt::WA_DontShowOnScreen);
  picBackground = new platform::PictureBox(this, "picBackground");
  picTableCloth = new platform::PictureBox(this, "picTableCloth");
  picpegback = new platform::PictureBox(this, "picpegback");
  picpegwork = new platform::PictureBox(this, "picpegwork");
  picfloattemp = new platform::PictureBox(this, "picfloattemp");
  Buttons = new platform::PictureBox(this, "Buttons");
  PlayerSuperSlideArea = new platform::PictureBox(this, "PlayerSuperSlideArea");
  for (platform::PictureBox* box :
       {picBackground, picTableCloth, picpegback, picpegwork, picfloattemp, Buttons, PlayerSuperSlideArea})
    box->hide();
  HostWaitingTimer = new QTimer(this);
  HostWaitingTimer->setObjectName("HostWaitingTimer");
  HostWaitingTimer->setInterval(1000);
  HostWaitingTimer->setProperty("Tag", QString());
  connect(HostWaitingTimer, &QTimer::timeout, this, [this] {
    // The host's socket is watched and listens again when it has closed;
    // the timer ends with the waiting.
    if (!HostWaitingTick()) {
      HostWaitingTimer->stop();
      return;
    }
    // Tag has to change before the redraw, since DrawButtonUp picks the waiting host's picture by
    // it: "1" gives row 2 of the button sheet, other values row 1.
    HostWaitingTimer->setProperty("Tag", HostWaitingTimer->property("Tag").toString() == "1" ? "0" : "1");
    DrawButtonUp(Layout.OnlineButton);
  });
}

IconsForm* TheIcons() {
  TableSurfaces* form = TheShellView().Surfaces();
  return form ? form->Icons : nullptr;
}
