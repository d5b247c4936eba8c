#include "shell/app/grey_out.h"

#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/pointers.h"
#include "platform/core/event_pump.h"
#include "rules/engine/busy_flags.h"
#include "rules/engine/game_state.h"
#include "shell/app/entry.h"
#include "shell/commands/commands_state.h"
#include "shell/window/main_form.h"

namespace {

// What the grey-out changed, to be put back exactly.
struct Kept {
  bool mustWait = false;
  bool cardActionBusy = false;
  QIcon icon;
  QList<QPair<QPointer<QWidget>, bool>> widgets;
  QList<QPointer<QTimer>> runningTimers;
  QPointer<QLabel> overlay;
};
Kept gKept;

QImage Greyed(const QImage& colour) {
  QImage grey = colour.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < grey.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
    for (int x = 0; x < grey.width(); ++x) {
      const int g = qGray(line[x]);
      line[x] = qRgba(g, g, g, qAlpha(line[x]));
    }
  }
  return grey;
}

QIcon GreyedIcon(const QIcon& icon) {
  QIcon out;
  for (const QSize& size : icon.availableSizes())
    out.addPixmap(QPixmap::fromImage(Greyed(icon.pixmap(size).toImage())));
  return out;
}

void Grey(MainForm* form) {
  gKept = Kept{};
  gKept.mustWait = Game.MustWait;
  gKept.cardActionBusy = Game.CardActionBusy;
  NoteStepUnderWay(true);
  NoteCardActionBusy(true);
  DisableMenus();
  platform::ProcessPendingEvents();
  // The grey is a picture laid over the window: the surfaces keep their colour
  // images, so the window comes back exactly as it was.
  const QImage shot = form->grab().toImage();
  for (QWidget* child : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child->isWindow()) continue;
    gKept.widgets.append({child, child->isEnabled()});
    child->setEnabled(false);
  }
  for (QTimer* timer : form->findChildren<QTimer*>()) {
    if (!timer->isActive()) continue;
    gKept.runningTimers.append(timer);
    timer->stop();
  }
  auto* overlay = new QLabel(form);
  overlay->setObjectName("GreyOverlay");
  overlay->setPixmap(QPixmap::fromImage(Greyed(shot)));
  overlay->setGeometry(form->rect());
  overlay->show();
  overlay->raise();
  gKept.overlay = overlay;
  platform::ProcessPendingEvents();
  App.GreyedOut = true;
  gKept.icon = form->windowIcon();
  form->setWindowIcon(GreyedIcon(gKept.icon));
  // The wait shape shows even during automatic play, in black and white.
  App.ForcePointer = true;
  SetMousePointer(kPointerWait);
}

void Restore(MainForm* form) {
  if (gKept.overlay) delete gKept.overlay.data();
  for (const auto& [widget, enabled] : gKept.widgets)
    if (widget) widget->setEnabled(enabled);
  for (const QPointer<QTimer>& timer : gKept.runningTimers)
    if (timer) timer->start();
  platform::ProcessPendingEvents();
  App.GreyedOut = false;
  if (form) form->setWindowIcon(gKept.icon);
  // The busy flags go back to what they were: a move under way when the
  // window greyed is still under way.
  NoteStepUnderWay(gKept.mustWait);
  NoteCardActionBusy(gKept.cardActionBusy);
  EnableMenus();
  platform::ProcessPendingEvents();
  gKept = Kept{};
}

}  // namespace

void GoGray(bool on) {
  if (on == App.GreyedOut) return;
  TrapVoid(Loc("Monochrome:GoGray"), [on] {
    MainForm* form = TheMainForm();
    if (on && form)
      Grey(form);
    else if (!on)
      Restore(form);
  });
}
