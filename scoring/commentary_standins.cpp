// STAND-IN: see commentary_standins.h.
#include "scoring/commentary_standins.h"

void DescribeScenarioTrack(int) {}
