/*
 * Runs the six service installers in a fixed order; Main calls this before its other steps.
 */
#include "app/layer_services.h"

#include "window/spoken_commands.h"

void InstallLayerServices() {
  InstallFoundationServices();
  InstallRulesServices();
  InstallRecordsAndOnlineServices();
  InstallTableServices();
  InstallOnlineWindowServices();
  InstallSpeechCommandServices();
}
