// Pictures of the help window, the tip of the day and the About box for the
// documentation, each drawn as the game draws it:
//     commands_shots <data folder> <output folder>
// The settings store and the tips' shown state are the program's own, so run
// it with a throw-away HOME.
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include "foundation/app/app_state.h"
#include "shell/app/layer_services.h"
#include "shell/commands/about_box.h"
#include "shell/commands/commands_state.h"
#include "shell/commands/help.h"
#include "shell/commands/tips.h"

namespace {

QString gOut;

void Save(QWidget& w, const QString& name) {
  w.show();
  QApplication::processEvents();
  w.grab().save(gOut + "/" + name);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InstallLayerServices();
  if (argc < 3) return 2;
  App.InstallFolder = QString::fromLocal8Bit(argv[1]);
  gOut = QString::fromLocal8Bit(argv[2]);
  CheckCanDoHTMLHelp();
  ShowHelp(QString("How_to_play"));
  if (QWidget* help = HelpWindow()) Save(*help, "help-page.png");
  SetTipDialogRunner([](QDialog& d) { Save(d, "tip-of-the-day.png"); });
  DisplayTip();
  SetAboutBoxRunner([](QWidget& w) { Save(w, "about-box.png"); });
  Commands.AboutMode = true;
  ShowAboutBox();
  return 0;
}
