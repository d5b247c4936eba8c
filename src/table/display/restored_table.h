#pragma once
// The table after a game backup or a saved turn was read back.

// Puts the pack, the prompt and the play status where the restored phase
// has them.
void SetTableForPhase();
