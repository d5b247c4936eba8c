#include "display/table_services.h"

short CardSizeCode(short pitch) {
  if (pitch > 90) return 1;
  if (pitch == 90) return 2;
  return 3;
}

// The table's areas, the button sheet and the drawing surfaces belong to the
// main window; with none of them built there is nothing to refit or clear.
void CheckCardBounds(short, short) {}
void ColorButtons() {}
void ClearDisplay(int) {}
