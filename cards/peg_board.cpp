/*
 * Paints the board's background on an off-screen work picture and scales that down onto the
 * visible board. The peg positions go only into the error trap's location text. Nothing is drawn
 * while the display is held or the main form is missing.
 */
#include "cards/peg_board.h"

#include <QPainter>

#include "app/entry.h"
#include "app/errors.h"
#include "display/backgrounds.h"
#include "display/display_state.h"
#include "display/icons_form.h"
#include "platform/picture_box.h"
#include "window/main_form.h"

// The holes and the pegs are the board drawing's own; until it is in, the
// board shows its background.
void DrawPegBoard(short playerBack, short playerFront, short opponentBack, short opponentFront) {
  TrapVoid(Loc("Pegboard:DrawPegBoard", playerBack, playerFront, opponentBack, opponentFront), [] {
    MainForm* f = TheMainForm();
    if (Layout.HoldDisplay || !f) return;
    platform::PictureBox* board = f->Pegboard;
    if (board->width() < 2 || board->height() < 2) return;
    platform::PictureBox* work = f->Icons->picpegwork;
    // A 200 by 100 board gets a 260 by 130 work picture, which the smooth transform below shrinks
    // back.
    work->SetPictureSize(int(board->width() * 1.3), int(board->height() * 1.3));
    work->Cls();
    CheckPegBoardEffect(44);
    QPainter p(&board->Surface());
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(QRect(0, 0, board->width(), board->height()), work->Surface());
    p.end();
    board->Refresh();
  });
}
