// The update manager: started by the game with its code ("cb", or "RERUNcb"
// after an update of the update manager itself).

#include <QApplication>
#include <QStringList>

#include "platform/desktop/keyboard_use.h"
#include "platform/desktop/window_frame.h"
#include "programs/updater/main_window.h"
#include "programs/updater/updater_state.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  platform::UseKeyboardLook(app);
  // The window keeps its size and stands alone: minimised, nothing would bring it back.
  platform::KeepFixedBoxesButtonless();
  const QStringList args = QCoreApplication::arguments();
  updater::OnUpd window;
  // Anything but a known game code ends the program at once, silently.
  if (!window.Form_Load(args.mid(1).join(' '))) return 0;
  window.show();
  if (updater::Upd.Ended) return updater::Upd.EndCode;
  return app.exec();
}
