#pragma once
// The table after a game backup or a saved turn was read back.

// Puts the pack, the prompt, the play status and the computer's hand face
// up or down where the restored phase has them.
void SetTableForPhase();
