#pragma once
// STAND-IN: the sound effects in their least form (silence). The sound
// subsystem replaces this file.

#include <QString>

void PlaySoundEffect(const QString& file, bool bell, bool wait);
