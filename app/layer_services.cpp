#include "app/layer_services.h"

void InstallLayerServices() {
  InstallFoundationServices();
  InstallRulesServices();
  InstallRecordsAndOnlineServices();
  InstallTableServices();
}
