#pragma once
// The message box's window: two text labels, an icon and four buttons in
// fixed slots, laid out in pixels to fit the text and the buttons.

#include <QDialog>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>

class QFontMetrics;
class QLabel;
class QPushButton;

// Button slots: fixed places whether or not the buttons before them show
// (a button before them widened for its caption moves them right).
inline constexpr int kSlotLeft[4] = {18, 102, 186, 270};
inline constexpr int kButtonWidth = 67;
inline constexpr int kButtonHeight = 25;
// The room a button needs beside its caption, both sides together.
inline constexpr int kButtonTextRoom = 16;
inline constexpr int kIconLeft = 18;
inline constexpr int kIconSize = 32;
inline constexpr int kIconTextLeft = 72;
// The first text label's background as the window defines it: the system's
// 3-D face colour, stored as the preferences store colours.
inline constexpr std::int32_t kDialogLabelBackColor = static_cast<std::int32_t>(0x8000000F);

// Where everything of one box goes, in the window's pixels.
struct DialogLayout {
  std::array<QRect, 2> label;  // the first and the second text label
  bool secondLabel = false;
  QRect icon;
  bool showIcon = false;
  std::array<QRect, 4> button;
  std::array<bool, 4> showButton{};
  int slotsInUse = 0;
  int H = 0, W = 0;      // the text's measured height and width
  int width = 0;         // the window's width
  int height = 0;        // the window's height, caption bar included
  int clientHeight = 0;  // the height inside the frame
};

// Height in pixels of a classic caption bar and dialog frame, which the box's
// height rule includes and the window manager here draws outside the window.
inline constexpr int kCaptionAllowance = 26;

// The two parts of a text: all of it when it has at most 1024 characters,
// else split at its last line feed within the first 1024 (a carriage return
// before that line feed belongs to the break), or at character 1024 when
// there is none.
std::array<QString, 2> SplitMessageText(const QString& text);

// Lays a box out for its texts, icon flag and captions in the given font.
DialogLayout LayOutDialog(const QFontMetrics& metrics, const QString& part1, const QString& part2, int icon,
                          const std::array<QString, 4>& captions, bool musicStatus, bool tutorialStep,
                          int twipsPerPixelX = 15, int twipsPerPixelY = 15);

// The width and height of a text in a font, the widest line and all lines.
int TextWidth(const QFontMetrics& metrics, const QString& text);
int TextHeight(const QFontMetrics& metrics, const QString& text);

// The button (1..4) that Escape presses in a box of these captions and
// default: the one the caller chose (1..4), else the box's way out, the
// answer that leaves things as they are (the first of "Cancel", "No", "No
// Thanks", "Skip" and "Withdraw" that it shows), else its default button; 0
// when it has none of them, and Escape then does nothing.
int EscapeButtonOf(const std::array<QString, 4>& captions, int defaultButton, int chosen);

class Dialog : public QDialog {
  Q_OBJECT
 public:
  explicit Dialog(QWidget* parent = nullptr);

  std::array<QLabel*, 2> Label1{};
  QLabel* Image2 = nullptr;
  std::array<QPushButton*, 4> Command1{};

  // Sets the texts, captions, fonts and geometry of one box.
  void Apply(const DialogLayout& layout, const std::array<QString, 2>& parts, const std::array<QString, 4>& captions,
             int icon, const QString& title);

  // What the window does each time it becomes active.
  void Form_Activate();
  // A button is pressed.
  void Command1_Click(int slot);
  // A mouse button goes down on a button.
  void Command1_MouseDown(int slot, Qt::KeyboardModifiers modifiers);
  // Unloads the window (answering nothing more); false while the program
  // shuts down, when it refuses to close.
  bool Unload();
  bool Unloaded() const { return unloaded_; }
  // Set while a ShowMessage call still works with this window: closed from
  // within (the peer's answer closes a waiting box), it may not be deleted
  // under that call when the next box is loaded.
  bool InUse = false;
  // The button Escape presses (1..4), 0 none (EscapeButtonOf).
  int EscapeButton = 0;

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Form_Unload();
  // Whether the box shows button 1..4.
  bool Shows(int button) const;
  // A box minimised by the desktop takes the game with it; restored on its
  // own, it brings the game back.
  void KeepWithMainWindow();
  void PointAtDefaultButton();
  void RunMusicStatus();
  // The box's enabled buttons take the spoken words, once a showing.
  void TakeSpokenWords();

  int activationPointer_ = 0;
  bool activatedSinceShow_ = false;
  bool wordsKept_ = false;  // this showing has taken the spoken words over
  bool unloaded_ = false;
  bool closing_ = false;
  std::int32_t labelBack_;  // the first label's background colour
};

// The box's window while one is loaded; null otherwise.
Dialog* CurrentDialog();
// The loaded window, loading a fresh one when there is none.
Dialog* LoadDialog(QWidget* parent);
// The game's window came back (from the taskbar, the tray or a second
// start): an open box, minimised by the desktop with it or not, comes back
// in front of it.
void BringBoxBack();
