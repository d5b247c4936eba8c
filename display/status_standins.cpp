// STAND-IN: see status_standins.h.
#include "display/status_standins.h"

void ClickOnlineChat() {}
void ClickOnlineDisconnect() {}
