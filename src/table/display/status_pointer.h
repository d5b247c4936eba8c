#pragma once
// The status bar under the pointer: the hit test of its elements and the
// press, move and release of the pointer on it.

namespace platform {
class PictureBox;
}

struct StatusPointerState {
  bool StatusPressActive = false;  // a press is drawn and held
  bool AutoSaveHold = false;       // no automatic saving while a release is performed
  bool DescribeRequested = false;  // a score field's description is shown on request
};
extern StatusPointerState StatusPointer;
void ResetStatusPointerState();

// The element under (x, y), pixels of the bar; 0 for none.
int WhereMouseOnStatus(double x, double y);
void StatusBarMouseDown(int button, int shift, double x, double y);
void StatusBarMouseMove(int button, int shift, double x, double y);
void StatusBarMouseUp(int button, int shift, double x, double y);
// True when button 3 has nothing to do (no highlight, its release does nothing).
bool UndoButtonIdle();
