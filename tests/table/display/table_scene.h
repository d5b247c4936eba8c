#pragma once
// A main window over the game's real data folder, with the card images, the
// button sheet and the three background pictures in place, for the tests of
// the table display.

#include <QImage>
#include <memory>
#include <vector>

#include "shell/window/main_form.h"
#include "tests/support/test_support.h"

// Lays frames out in rows of columns, each showing box of its frame scaled
// and numbered from 1, and writes the sheet to path (a picture to look at).
void SaveContactSheet(const std::vector<QImage>& frames, const QRect& box, int columns, double scale,
                      const QString& path);

class TableTest : public GameTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Builds the card-image strip at a card pitch (58, 72, 90 or 112).
  void UseCards(short pitch);
  // Gives the window's client surface a size and lays the table out.
  void Lay(int width, int height);
  // A round in the middle of the play: both hands, the crib, the starter,
  // four cards on the pile and the opponent's go.
  void MidPlay();
  // The same at the regular card size on a window of 800 x 572, drawn.
  void ShowMidPlay();
  // The window as the screen shows it.
  QImage Shot();

  std::unique_ptr<MainForm> form;
};
