// The game's implementation of what the table asks of the window and the
// menus above it: each call forwards to the procedure of the same name, and
// the surfaces are the main window's own.
#include <QAction>

#include "shell/app/colours.h"
#include "shell/app/entry.h"
#include "shell/app/fonts.h"
#include "shell/app/layer_services.h"
#include "shell/app/picture_files.h"
#include "shell/app/sleep.h"
#include "shell/app/startup.h"
#include "shell/commands/commands_state.h"
#include "shell/commands/game_commands.h"
#include "shell/commands/toolbar.h"
#include "shell/record_windows/restart_form.h"
#include "shell/window/drag_drop.h"
#include "shell/window/main_form.h"
#include "shell/window/menus.h"
#include "shell/window/pointer_moves.h"
#include "table/display/shell_view.h"

namespace {

// Lets the table reach the shell through the ShellView interface, so that table code needs none of
// the window, menu or tool bar headers included here. The object has no fields: whatever a call
// reads or changes belongs to the shell procedures behind it. InstallTableServices hands over the
// one instance, and has to run before the table's first request through it.
class GameShellView final : public ShellView {
 public:
  // The form is its own list of surfaces, so a surface the window (or a test) replaces is seen at once.
  TableSurfaces* Surfaces() override { return TheMainForm(); }
  // The leading :: picks the global procedure. Without it the name would find this member first,
  // and the call would recurse without end.
  QWidget* FindSurface(const QString& name) override { return ::FindSurface(name); }

  QColor ToQColor(std::int32_t colour) override { return ::ToQColor(colour); }
  std::int32_t FromQColor(const QColor& colour) override { return ::FromQColor(colour); }
  void Effect3D(platform::PictureBox* surface, bool sunken, bool clearFirst) override {
    ::Effect3D(surface, sunken, clearFirst);
  }
  double MenuBarOffset() override { return ::MenuBarOffset(); }
  QString FreeFontFor(const QString& name) override { return ::FreeFontFor(name); }
  QString GetSystemDefaultFontName() override { return ::GetSystemDefaultFontName(); }
  bool LegalFontName(const QString& name) override { return ::LegalFontName(name); }

  QString GetWindowsDir() override { return ::GetWindowsDir(); }
  QString ButtonSheetFile() override { return ::ButtonSheetFile(); }
  // Built from the constants alone, width first, so the sheet's file is not opened to measure it.
  QSize ButtonSheetSize() override { return {kButtonSheetWidth, kButtonSheetHeight}; }
  void PicfileToFloat(const QString& file, int width, int height, bool crop) override {
    ::PicfileToFloat(file, width, height, crop);
  }

  void CloseSplash() override { ::CloseSplash(); }
  void Logit(const QString& text) override { ::Logit(text); }
  void StartMenusEnabled(bool enabled) override { ::StartMenusEnabled(enabled); }
  int ToolBarLeftOffset() override { return ::ToolBarLeftOffset(); }
  int ToolBarTopOffset() override { return ::ToolBarTopOffset(); }
  void CheckToolBarDisplay() override { ::CheckToolBarDisplay(); }
  // A call made while an earlier restore is still running returns at once, and without a main form
  // nothing is shown.
  void RestoreFromTray() override { ::RestoreFromTray(); }
  void ClickmenuHint() override { ::ClickmenuHint(); }
  void ClickmenuAssist() override { ::ClickmenuAssist(); }
  void ShowReturnToTurn() override { ::ShowReturnToTurn(); }
  // The two items differ when no music plays: the first stays in its menu but disabled, the second
  // disappears.
  void ShowMusicItems(bool playing) override {
    SetItemEnabled("menuMusicNowPlaying", playing);
    // The lookup can give null, so the item is tested before use.
    if (QAction* item = MenuItem("menuPopPlaying")) item->setVisible(playing);
  }
  void CheckMuteButtons() override { ::CheckMuteButtons(); }
  QString SkillName(int skill) override {
    // Out of range gives an empty string instead of a read past the names: with five names, 4
    // gives the last, while 5 and -1 give nothing. The size is cast to int to keep the comparison
    // signed.
    return skill >= 0 && skill < int(SkillNames.size()) ? QString(SkillNames[skill]) : QString();
  }

  short CardMousedSeq() override { return ::CardMousedSeq(); }
  void AutoMouseToStart() override { ::AutoMouseToStart(); }
};

}  // namespace

void InstallTableServices() {
  // Static because its address is kept after this function returns; a repeated call installs the
  // same object again.
  static GameShellView shell;
  InstallShellView(&shell);
}
