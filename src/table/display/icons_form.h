#pragma once
// The hidden work form Icons: the off-screen pictures of the table display
// (the background tiles, the pegboard's work picture and the status bar's
// button sheet). It is a window of its own that is never shown.

#include <QImage>
#include <QWidget>

class QTimer;
namespace platform {
class PictureBox;
}

class IconsForm : public QWidget {
  Q_OBJECT
 public:
  explicit IconsForm(QWidget* parent = nullptr);

  platform::PictureBox* picBackground = nullptr;         // the main window's background tile
  platform::PictureBox* picTableCloth = nullptr;         // the mat's tile
  platform::PictureBox* picpegback = nullptr;            // the pegboard's tile
  platform::PictureBox* picpegwork = nullptr;            // the pegboard drawn off screen
  platform::PictureBox* picfloattemp = nullptr;          // the two sides of a card turning over in flight
  platform::PictureBox* Buttons = nullptr;               // the status bar's button sheet, in the bar's colour
  platform::PictureBox* PlayerSuperSlideArea = nullptr;  // the player's hand composed while a card slides through it
  // The button sheet as read from its file: every recolouring starts from it,
  // so that art in the bar's colour is never changed.
  QImage ButtonSheet;
  // Blinks the online button while this side waits as host.
  QTimer* HostWaitingTimer = nullptr;
};

// The work form of the main window; null when there is no main window.
IconsForm* TheIcons();
