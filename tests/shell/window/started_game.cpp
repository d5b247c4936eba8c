/*
 * Drives the real main window inside the test process, as a player would with the mouse. SetUp
 * fills the install folder and settings before the form is built, since the form and its load work
 * from them; Start then loads the form and must come before the menu and tool bar helpers. Those
 * find the target's rectangle, click its centre and pump the event loop so that the effect has
 * happened when they return.
 */
#include "tests/shell/window/started_game.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

#include "foundation/app/app_state.h"
#include "foundation/settings/registry.h"
#include "shell/app/entry.h"
#include "shell/app/startup.h"
#include "shell/commands/toolbar.h"
#include "shell/window/menus.h"

void StartedGame::SetUp() {
  GameTest::SetUp();
  CopyTree(QString(DURAVOZO_DATA_DIR), App.InstallFolder);
  touch(ForumServerProgram(), "#!");
  // Owner write permission is dropped here, so this has to follow the touch that writes the file.
  QFile::setPermissions(ForumServerProgram(), QFile::ReadOwner | QFile::ExeOwner);
  RegistryWrite("Duravozo", "FirstRun", 0);
  form = std::make_unique<MainForm>();
  SetTheMainForm(form.get());
}

void StartedGame::TearDown() {
  // The global pointer is cleared first, so that nothing reached while the form is destroyed finds
  // it through that pointer.
  SetTheMainForm(nullptr);
  form.reset();
  GameTest::TearDown();
}

void StartedGame::Start() {
  form->Form_Load();
  QElapsedTimer t;
  t.start();
  // Bounded only: with sound, the greeting is heard before the start completes.
  while (!App.StartupComplete && t.elapsed() < 60000) QCoreApplication::processEvents();
  ASSERT_TRUE(App.StartupComplete);
  // What the start left to the event loop runs before the player acts.
  t.restart();
  while (t.elapsed() < 300) QCoreApplication::processEvents();
}

QMenu* StartedGame::DropDownWithMouse(const QString& name) {
  QMenuBar* bar = form->menuBar();
  QMenu* menu = MenuOf(name);
  if (!bar || !menu) return nullptr;
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
  QElapsedTimer t;
  t.start();
  while (!menu->isVisible() && t.elapsed() < 2000) QCoreApplication::processEvents();
  // Null stands for three cases: no menu bar, no menu of that name, or a menu still hidden after
  // 2000 ms.
  return menu->isVisible() ? menu : nullptr;
}

void StartedGame::ClickMenuItem(const QString& menu, const QString& item) {
  QMenu* shown = DropDownWithMouse(menu);
  ASSERT_NE(shown, nullptr) << menu.toStdString() << " drops down";
  QAction* action = MenuItem(item);
  ASSERT_TRUE(action && action->isVisible() && action->isEnabled()) << item.toStdString() << " can be chosen";
  QTest::mouseClick(shown, Qt::LeftButton, {}, shown->actionGeometry(action).center());
  QCoreApplication::processEvents();
}

QString StartedGame::ShownCaption(const QString& menu, const QString& item) {
  QMenu* shown = DropDownWithMouse(menu);
  if (!shown) return "(the menu did not drop down)";
  const QAction* action = MenuItem(item);
  const QString caption = action && action->isVisible() ? action->text() : QString("(not shown)");
  // The caption is already copied, and closing leaves no open menu behind for the next click.
  shown->close();
  QCoreApplication::processEvents();
  return caption;
}

void StartedGame::ClickToolButton(const QString& key) {
  QToolBar* bar = TheToolbar();
  ASSERT_NE(bar, nullptr);
  QWidget* button = bar->widgetForAction(ToolbarButton(key));
  ASSERT_TRUE(button && button->isVisible()) << key.toStdString() << " is on the tool bar";
  QTest::mouseClick(button, Qt::LeftButton);
  QCoreApplication::processEvents();
}
