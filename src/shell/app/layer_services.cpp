/*
 * Runs the installers one after another, from the foundation's up to the spoken commands'.
 */
#include "shell/app/layer_services.h"

#include "shell/window/spoken_commands.h"

void InstallLayerServices() {
  InstallFoundationServices();
  InstallRulesServices();
  InstallRecordsAndOnlineServices();
  InstallTableServices();
  InstallOnlineWindowServices();
  InstallSpeechCommandServices();
}
