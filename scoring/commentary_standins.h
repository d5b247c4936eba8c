#pragma once
// STAND-IN: the tutorial's commentary track in its least form (nothing is
// recorded outside the tutorial, and the tutorial is not built yet).

#include "scoring/commentary_track.h"

void DescribeScenarioTrack(int mode);
