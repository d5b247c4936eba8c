#include "app/layer_services.h"

void InstallRecordsAndOnlineServices() {}
