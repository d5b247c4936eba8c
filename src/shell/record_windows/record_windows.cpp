#include "shell/record_windows/record_windows.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <exception>
#include <memory>

#include "foundation/settings/option_set.h"
#include "platform/desktop/pointer_on_show.h"
#include "platform/desktop/window_frame.h"
#include "platform/desktop/window_title.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/entry.h"
#include "shell/window/main_form.h"

namespace {

RecordWindowDriver& Driver() {
  static RecordWindowDriver driver;
  return driver;
}

constexpr int kTwipsPerPixel = 15;

}  // namespace

void SetRecordWindowDriver(RecordWindowDriver driver) { Driver() = std::move(driver); }

void PlaceInTwips(QWidget* widget, int left, int top, int width, int height) {
  widget->setGeometry(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel, height / kTwipsPerPixel);
}

int RunRecordWindow(QDialog& window, QAbstractButton* pointerButton, RecordWindowPlace place) {
  QRect area;
  MainForm* main = TheMainForm();
  const bool mainShowing = main && main->isVisible();
  if (mainShowing && place == RecordWindowPlace::OnMainWindow) {
    area = platform::OuterGeometry(main);
  } else {
    // The screen the main window is on, when it shows.
    QScreen* screen = mainShowing && main->screen() ? main->screen() : QGuiApplication::primaryScreen();
    if (screen) area = screen->availableGeometry();
  }
  // Centred at the size it is shown with, its title whole.
  const QSize size(platform::ShownWidth(&window), window.height());
  window.move(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2 + 10);
  // The button's place on the screen is known once the desktop has framed the window.
  if (pointerButton && Options.AutoDialog && !Scoring.AutoPlayActive)
    platform::PointAtOnceShown(&window, pointerButton);
  // A failure of the driver cannot pass through the modal loop (Qt's event
  // handling is not exception-safe): it closes the window and is raised again
  // once the loop has returned.
  const auto failure = std::make_shared<std::exception_ptr>();
  if (Driver()) {
    QPointer<QDialog> self(&window);
    QTimer::singleShot(0, &window, [self, failure] {
      if (!self) return;
      try {
        Driver()(*self);
      } catch (...) {
        *failure = std::current_exception();
      }
      // A window that keeps itself open on Cancel is closed all the same.
      if (self && self->isVisible()) self->reject();
      if (self && self->isVisible()) self->done(QDialog::Rejected);
    });
  }
  const int result = window.exec();
  if (*failure) std::rethrow_exception(*failure);
  return result;
}
