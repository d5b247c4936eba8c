#pragma once
// STAND-IN: whether a speech engine is installed, until the speech output
// looks for its engines. The Speech page's notice and the Audio preset ask
// it. The sound and speech work replaces this file.

// True when some speech engine is installed: none is looked for yet.
bool SpeechEngineInstalled();
