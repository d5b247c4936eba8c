#pragma once
// STAND-IN: the tutorial's commentary track in its least form (nothing is
// recorded outside the tutorial, and the tutorial is not built yet).

void AddScenarioTrack(int side, int code, int value);
void DescribeScenarioTrack(int mode);
