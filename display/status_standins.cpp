// STAND-IN: see status_standins.h.
#include "display/status_standins.h"

void ClickmenuAssist() {}
void ClickmenuHint() {}
void ClickOnlineChat() {}
void ClickOnlineDisconnect() {}
void ShowReturnToTurn() {}
