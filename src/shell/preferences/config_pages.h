#pragma once
// Where the option boxes stand on the preferences pages: each page's frames
// in two columns, each frame's boxes from top to bottom. The Dealing, Rules
// and QuickSet pages lay out their frames themselves.

#include <QString>
#include <array>
#include <span>

class QVBoxLayout;
class QWidget;

// A frame that stands across the page above the two columns, or below them
// (a frame too wide to stand beside another in a window that fits the
// smallest desktop).
inline constexpr short kAcrossTop = 2;
inline constexpr short kAcrossFoot = 3;

struct PageFrame {
  short page;
  short column;                 // 0 left, 1 right, kAcrossTop or kAcrossFoot
  const char* caption;          // "" for boxes that stand on the page itself
  std::array<short, 10> boxes;  // from top to bottom; -1 ends the list
};
std::span<const PageFrame> PageFrames();

// A page's layout: an area across the top, two columns of frames below it,
// and an area across the foot.
void MakePageColumns(QWidget* page);
QVBoxLayout* PageTop(QWidget* page);
QVBoxLayout* PageFrameColumn(QWidget* page, int column);  // column 0, 1, kAcrossTop or kAcrossFoot
// Closes the columns, so that the frames stand at the top.
void FinishPageColumns(QWidget* page);
