// STAND-IN: see sound_standins.h.
#include "audio/sound_standins.h"

void PlaySoundEffect(const QString&, bool, bool) {}
