/*
 * Defines InstallRulesServices with an empty body, so calling it installs nothing.
 */
#include "app/layer_services.h"

void InstallRulesServices() {}
