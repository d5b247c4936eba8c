#pragma once
// What the table asks of the window and the menus above it: the main
// window's drawing surfaces, the colours, fonts and frames of the window's
// style, the program's files, the tool bar's place, the menus and the
// pointer's moves. The game installs its implementation at start-up; until
// then (headless programs, fuzz targets) the quiet one below answers.

#include <QColor>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>

class IconsForm;
class QLabel;
class QPushButton;
class QWidget;
namespace platform {
class PictureBox;
}

// The main window's surfaces, by the names the window gives them. The
// main window is one (it derives from this); the table draws on them.
struct TableSurfaces {
  QWidget* Window = nullptr;  // the main window itself
  platform::PictureBox* Client = nullptr;
  platform::PictureBox* Table = nullptr;
  platform::PictureBox* DiscardArea = nullptr;  // the pile, a child of Table
  platform::PictureBox* PlayerArea = nullptr;
  platform::PictureBox* OpponentArea = nullptr;
  platform::PictureBox* DeckBox = nullptr;  // the stock, with the starter turned up on it
  platform::PictureBox* Upcard = nullptr;   // a back of the card design
  platform::PictureBox* Pegboard = nullptr;
  platform::PictureBox* picScoresheet = nullptr;
  platform::PictureBox* picRules = nullptr;
  std::array<platform::PictureBox*, 2> picBanner{};  // the opponent's name (0) and the player's (1)
  platform::PictureBox* picStatusBar = nullptr;
  platform::PictureBox* picScoreButts = nullptr;  // the box of the claim buttons
  std::array<QPushButton*, 7> cmdScore{};         // 0 muggins, 1 fifteen, 2 pair, 3 sequence, 4 go, 5 flush, 6 focus
  platform::PictureBox* picGo = nullptr;
  platform::PictureBox* picTip = nullptr;
  platform::PictureBox* picFloatCard = nullptr;  // the one card that flies or is dragged
  // The tutorial panel under the status bar: its band, the commentary (0) and
  // the notes (1), the buttons Help (0), Stop (1) and Next >> (2), and the
  // divider between the two labels. Hidden outside the tutorial.
  platform::PictureBox* picUnderbar = nullptr;
  std::array<QLabel*, 2> Label1{};
  std::array<QPushButton*, 3> Command1{};
  QWidget* Line1 = nullptr;
  IconsForm* Icons = nullptr;
};

class ShellView {
 public:
  virtual ~ShellView() = default;

  // The main window's surfaces; nullptr while there is no main window.
  virtual TableSurfaces* Surfaces() { return nullptr; }
  // A surface of the main window or of the icons by its name, or nullptr.
  virtual QWidget* FindSurface(const QString& /*name*/) { return nullptr; }

  // The window's colours (0x00BBGGRR, or a system colour) and frames.
  virtual QColor ToQColor(std::int32_t /*colour*/) { return {}; }
  virtual std::int32_t FromQColor(const QColor& /*colour*/) { return 0; }
  virtual void Effect3D(platform::PictureBox* /*surface*/, bool /*sunken*/, bool /*clearFirst*/) {}
  virtual double MenuBarOffset() { return 0; }
  // The fonts.
  virtual QString FreeFontFor(const QString& /*name*/) { return {}; }
  virtual QString GetSystemDefaultFontName() { return {}; }
  virtual bool LegalFontName(const QString& /*name*/) { return false; }

  // The program's files.
  virtual QString GetWindowsDir() { return {}; }
  virtual QString ButtonSheetFile() { return {}; }
  virtual QSize ButtonSheetSize() { return {}; }
  virtual void PicfileToFloat(const QString& /*file*/, int /*width*/, int /*height*/, bool /*crop*/) {}

  // The splash, the start-up log, the menus and the tool bar.
  virtual void CloseSplash() {}
  virtual void Logit(const QString& /*text*/) {}
  virtual void StartMenusEnabled(bool /*enabled*/) {}
  virtual int ToolBarLeftOffset() { return 0; }
  virtual int ToolBarTopOffset() { return 0; }
  virtual void CheckToolBarDisplay() {}
  // Brings the window back from the notification area (or from minimised).
  virtual void RestoreFromTray() {}
  virtual void ClickmenuHint() {}
  virtual void ClickmenuAssist() {}
  virtual void ShowReturnToTurn() {}
  // The music's menu items follow the music: "Music Status" is offered only
  // while a track plays. The mute buttons follow the music's pause.
  virtual void ShowMusicItems(bool /*playing*/) {}
  virtual void CheckMuteButtons() {}

  // The name of a skill level 0..5, "" for another number.
  virtual QString SkillName(int /*skill*/) { return {}; }

  // The pointer: the card the mouse went down on, and the move to the start button.
  virtual short CardMousedSeq() { return 0; }
  virtual void AutoMouseToStart() {}
};

// The installed view (the quiet one when none is).
ShellView& TheShellView();
// Installs a view; nullptr puts the quiet one back. The caller keeps ownership.
void InstallShellView(ShellView* view);
