// The main of every test program: a QApplication over a throw-away HOME, so
// that nothing a test does touches the user's own files.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "platform/desktop/keyboard_use.h"
#include "shell/app/layer_services.h"
#include "support/throwaway_home.h"

int main(int argc, char** argv) {
  QTemporaryDir home;
  if (!home.isValid()) return 2;
  UseThrowAwayHome(home);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The windows as the programs show them: the keyboard's look and keys.
  platform::UseKeyboardLook(app);
  InstallLayerServices();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
