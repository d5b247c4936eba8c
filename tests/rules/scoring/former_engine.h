#pragma once
// The scoring engine as it was, for comparing the adapter with it.

// CreatePegScenario as it was built before the plain scorer: same request,
// same results, same skill checks.
void FormerPegScenario(int side, int filter, int stopRule);
