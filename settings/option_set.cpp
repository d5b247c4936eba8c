/*
 * Holds the one shared preference record and resets it by assigning a freshly defaulted one.
 */
#include "settings/option_set.h"

OptionRecord OptionSet;

void ResetOptionSet() { OptionSet = OptionRecord{}; }
