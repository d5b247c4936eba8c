#pragma once
// The start steps of the three speech engines inside the sound gate: each
// sets the kind of sound and its speaking flag, then hands the remark to its
// engine. False when the engine could not be reached (the gate then clears
// the flag and nothing is heard).

#include <QString>

bool StartWinSpeech(int voice, const QString& text);
bool StartSapi4(int voice, const QString& text);
bool StartSapi5(int voice, const QString& text);
