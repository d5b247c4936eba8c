// STAND-IN: see speech_standins.h.
#include "preferences/speech_standins.h"

bool SpeechEngineInstalled() { return false; }
