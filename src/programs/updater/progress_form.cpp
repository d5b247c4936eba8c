/*
 * Shows one download's progress and passes the user's Skip or Stop back to the transfer loop.
 * DownloadItem opens the window through ShowProgressForm, then fills its labels and bar as chunks
 * arrive. The buttons only set flags in Upd, which that loop polls after pumping events.
 * DownloadFinished and AbortTransfer both take the window down again.
 */
#include "programs/updater/progress_form.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

#include "platform/desktop/palette16.h"
#include "programs/updater/helpers.h"
#include "programs/updater/main_window.h"
#include "programs/updater/updater_state.h"

namespace updater {

namespace {
// Becomes null by itself if the window is destroyed elsewhere, for instance along with its owner.
QPointer<ProgressForm> gProgress;
}  // namespace

ProgressForm::ProgressForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setWindowTitle("Transfer Progress");
  setFixedSize(TwipsToPixels(3975), TwipsToPixels(2490));
  whatmess = MakeLabel(this, TwipsRect(360, 120, 3735, 255));
  Progresslab = MakeLabel(this, TwipsRect(360, 360, 3735, 255));
  recmess = MakeLabel(this, TwipsRect(480, 840, 3015, 255), Qt::AlignCenter);
  Label4 = MakeLabel(this, TwipsRect(600, 1140, 2640, 255));
  Label4->setFrameShape(QFrame::Box);
  Label5 = MakeLabel(this, TwipsRect(630, 1170, 2580, 195), Qt::AlignCenter);
  Label5->setAutoFillBackground(true);
  QPalette bar = Label5->palette();
  bar.setColor(QPalette::Window, platform::Colour(platform::Colour16::LightGreen));
  Label5->setPalette(bar);
  Statuslab = MakeLabel(this, TwipsRect(480, 1440, 2895, 255), Qt::AlignCenter);
  cmddownskip = new QPushButton("Skip", this);
  cmddownskip->setGeometry(TwipsRect(240, 1800, 1095, 495));
  cmddownskip->hide();
  cmddownstop = new QPushButton("Stop", this);
  cmddownstop->setGeometry(TwipsRect(2640, 1800, 1095, 495));
  connect(cmddownstop, &QPushButton::clicked, this, [] { Upd.StopPressed = true; });
  connect(cmddownskip, &QPushButton::clicked, this, [] { Upd.SkipPressed = true; });
}

// The 4 pixels leave 2 on each side for the frame: at 15 twips a pixel, Label4 is 176 wide and the
// span 172.
int ProgressForm::BarSpan() const { return Label4->width() - 4; }

// The width is cut to whole pixels: half of a 172 span gives 86.
void ProgressForm::SetBar(double fraction) {
  fraction = std::clamp(fraction, 0.0, 1.0);
  Label5->resize(static_cast<int>(BarSpan() * fraction), Label5->height());
}

void ProgressForm::Form_Load() {
  const ItemRow& row = Upd.Items[Upd.CurrentItem];
  whatmess->setText("Downloading " + row.ItemName + "...");
  // Skip leaves out one item of several; the update manager's own files and
  // the last item of the pass cannot be skipped.
  cmddownskip->setVisible(Upd.CurrentItem != 0 && Upd.QueuedCount < Upd.CheckedCount);
  cmddownstop->show();
  SetBar(0);
  Upd.ProgressShown = true;
}

ProgressForm* TheProgressForm() { return gProgress.data(); }

void ShowProgressForm() {
  UnloadProgressForm();
  gProgress = new ProgressForm(MainWindow());
  gProgress->setAttribute(Qt::WA_DeleteOnClose);
  gProgress->Form_Load();
  gProgress->show();
  gProgress->raise();
}

// Deletion waits for the event loop, but the pointer is cleared at once, so TheProgressForm
// returns nullptr straight away. Calling it with no window open is harmless.
void UnloadProgressForm() {
  if (gProgress) {
    gProgress->hide();
    gProgress->deleteLater();
    gProgress = nullptr;
  }
  Upd.ProgressShown = false;
}

// Reply signals can arrive after the window has gone; their text is then dropped.
void ShowInetState(const QString& text) {
  if (!Upd.ProgressShown || !gProgress) return;
  gProgress->Progresslab->setText(text);
  gProgress->Progresslab->repaint();
}

}  // namespace updater
