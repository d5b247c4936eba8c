#pragma once
// The two SpVoice objects of the host (0) and the opponent (1), made when
// the engine is looked for; nullptr before.

namespace platform {
class SpVoice;
}

platform::SpVoice* Sapi5Voice(int voice);
void MakeSapi5Voices();
