#include "shell/app/colours.h"

#include <QApplication>
#include <QMenuBar>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <cmath>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "shell/app/entry.h"
#include "shell/window/main_form.h"
#include "table/display/redraw.h"

namespace {

constexpr std::uint32_t kSystemColourBit = 0x80000000u;

// Which role of the desktop's palette stands for each system colour.
QPalette::ColorRole RoleForSystemColour(int n) {
  switch (n) {
    case 0:
      return QPalette::Mid;  // scroll bar
    case 1:
      return QPalette::Dark;  // desktop
    case 2:
      return QPalette::Highlight;  // active caption
    case 3:
      return QPalette::Mid;  // inactive caption
    case 4:
      return QPalette::Window;  // menu
    case 5:
      return QPalette::Base;  // window
    case 6:
      return QPalette::Shadow;  // window frame
    case 7:
      return QPalette::WindowText;  // menu text
    case 8:
      return QPalette::Text;  // window text
    case 9:
      return QPalette::HighlightedText;  // caption text
    case 12:
      return QPalette::Mid;  // application workspace
    case 13:
      return QPalette::Highlight;  // highlight
    case 14:
      return QPalette::HighlightedText;  // highlighted text
    case 15:
      return QPalette::Button;  // button face
    case 16:
      return QPalette::Mid;  // button shadow
    case 17:
      return QPalette::PlaceholderText;  // grey text
    case 18:
      return QPalette::ButtonText;  // button text
    case 19:
      return QPalette::WindowText;  // inactive caption text
    case 20:
      return QPalette::Light;  // button highlight
    case 21:
      return QPalette::Shadow;  // 3-D dark shadow
    case 22:
      return QPalette::Midlight;  // 3-D light
    case 23:
      return QPalette::ToolTipText;  // tool tip text
    case 24:
      return QPalette::ToolTipBase;  // tool tip background
    default:
      return QPalette::Window;
  }
}

void SetBackground(QWidget* surface, std::int32_t colour) {
  if (!surface) return;
  // The main window's own background is its client surface.
  if (auto* form = qobject_cast<MainForm*>(surface)) surface = form->Client;
  if (auto* box = qobject_cast<platform::PictureBox*>(surface)) {
    box->SetBackColor(ToQColor(colour));
    return;
  }
  QPalette palette = surface->palette();
  palette.setColor(QPalette::Window, ToQColor(colour));
  surface->setPalette(palette);
  surface->setAutoFillBackground(true);
}

void SetTextColour(QWidget* surface, std::int32_t colour) {
  if (!surface) return;
  if (auto* box = qobject_cast<platform::PictureBox*>(surface)) {
    box->SetForeColor(ToQColor(colour));
    return;
  }
  QPalette palette = surface->palette();
  palette.setColor(QPalette::WindowText, ToQColor(colour));
  surface->setPalette(palette);
}

}  // namespace

std::int32_t GetRed(std::int32_t colour) {
  return Trap<std::int32_t>(Loc("General:GetRed", colour), 0, [&] { return colour % 256; });
}

std::int32_t GetGreen(std::int32_t colour) {
  return Trap<std::int32_t>(Loc("General:GetGreen", colour), 0, [&] { return (colour / 256) % 256; });
}

std::int32_t GetBlue(std::int32_t colour) {
  return Trap<std::int32_t>(Loc("General:GetBlue", colour), 0, [&] { return colour / 65536; });
}

QColor ToQColor(std::int32_t colour) {
  const auto bits = static_cast<std::uint32_t>(colour);
  if (bits & kSystemColourBit) return QApplication::palette().color(RoleForSystemColour(int(bits & 0xFFu)));
  return QColor(int(bits & 0xFFu), int((bits >> 8) & 0xFFu), int((bits >> 16) & 0xFFu));
}

std::int32_t FromQColor(const QColor& colour) { return colour.red() | (colour.green() << 8) | (colour.blue() << 16); }

double GetSysColors() {
  return Trap<double>(Loc("Colorset:GetSysColors"), 0.0, [] {
    int bits = App.DisplayBitsOverride;
    if (bits <= 0) {
      QScreen* screen = QGuiApplication::primaryScreen();
      bits = screen ? screen->depth() : 24;
    }
    return std::ldexp(1.0, bits);  // one colour plane
  });
}

QWidget* FindSurface(const QString& name) {
  if (MainForm* form = TheMainForm()) {
    if (form->objectName() == name) return form;
    if (auto* w = form->findChild<QWidget*>(name)) return w;
  }
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() != "Icons") continue;
    if (auto* w = top->findChild<QWidget*>(name)) return w;
  }
  return nullptr;
}

void ShowColors() {
  TrapVoid(Loc("Colorset:ShowColors"), [] {
    SetBackground(FindSurface("Table"), Options.MatColor);
    SetBackground(FindSurface("picpegwork"), Options.PegBoardColor);
    SetBackground(FindSurface("DiscardArea"), Options.MatColor);
    if (!Options.TableEffect) SetBackground(TheMainForm(), Options.MainTableColor);
    for (const char* area : {"PlayerArea", "OpponentArea", "DeckBox"})
      SetBackground(FindSurface(area), Options.MainTableColor);
    SetBackground(FindSurface("picScoresheet"), Options.ScoresheetBackColor);
    SetBackground(FindSurface("picRules"), Options.ScoresheetBackColor);
    SetTextColour(FindSurface("picScoresheet"), Options.ScoresheetTextColor);
    SetTextColour(FindSurface("picRules"), Options.ScoresheetTextColor);
  });
}

void RedisplayColors() {
  TrapVoid(Loc("Colorset:RedisplayColors"), [] {
    ShowColors();
    // The hands, the stock, the pile, the pegboard, the status bar, the
    // scoresheet and the rules panel are drawn once into their surfaces:
    // they are drawn again in the new colours. The crib and a pack laid open
    // lie on the mat, which the new colour paints over: nothing short of the
    // whole table's redraw puts everything back.
    RedrawDisplay();
  });
}

double MenuBarOffset() {
  return Trap<double>(Loc("General:MenuBarOffset"), 0.0, [] {
    MainForm* form = TheMainForm();
    if (!form) return 0.0;
    QMenuBar* bar = form->findChild<QMenuBar*>();
    if (!bar || bar->actions().isEmpty() || !bar->isVisible()) return 0.0;
    const QRect first = bar->actionGeometry(bar->actions().first());
    const QRect last = bar->actionGeometry(bar->actions().last());
    const double rowHeight = first.height();
    if (rowHeight <= 0) return 0.0;
    // Rows: how many first-row heights fit from the top of the first item to the bottom of the last.
    const double t = first.top(), b = first.top() + first.height(), bottom = last.top() + last.height();
    return ((bottom - t) / (b - t) - 1.0) * rowHeight;
  });
}

namespace {
// Surfaces at least this light (grey level of 255) take the grey edge below
// for the light side of their frames.
constexpr int kPaleSurfaceGrey = 232;
const QColor kPaleSurfaceEdge(160, 160, 160);
}  // namespace

void Effect3D(platform::PictureBox* surface, bool sunken, bool clearFirst) {
  TrapVoid(Loc("General:Effect3D", surface ? surface->objectName() : QString(), sunken, clearFirst), [&] {
    if (!surface) throw ProgramError(91, "Object variable not set");
    QImage& image = surface->Surface();
    // The frame runs along the picture's outermost pixels, which on a scaled
    // screen lie less than a point inside its edge.
    const qreal ratio = image.devicePixelRatio();
    const double w = (image.width() - 1) / ratio;
    const double h = (image.height() - 1) / ratio;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (clearFirst) painter.fillRect(QRectF(0, 0, w + 1, h + 1), surface->BackColor());
    auto line = [&](double x1, double y1, double x2, double y2, const QColor& colour) {
      painter.setPen(QPen(colour, 0));
      painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    };
    // That outermost pixel is only partly the surface's where its size is no
    // whole number of screen pixels, and the window shows it or not as the
    // surface's place falls (a sheet 69 pixels wide on a desktop scaled by
    // 1.5 spans 103.5 screen pixels, and the window shows 103 or 104 of its
    // picture's 104): the right and bottom sides are drawn on the last whole
    // pixel as well, so that they show either way.
    const double pixel = 1 / ratio;
    const bool partColumn = image.width() > surface->width() * ratio + 1e-6;
    const bool partRow = image.height() > surface->height() * ratio + 1e-6;
    auto right = [&](const QColor& colour) {
      line(w, h, w, 0, colour);
      if (partColumn) line(w - pixel, h, w - pixel, 0, colour);
    };
    auto bottom = [&](const QColor& colour) {
      line(w, h, 0, h, colour);
      if (partRow) line(w, h - pixel, 0, h - pixel, colour);
    };
    // The light side of a frame is white, except on a surface nearly as
    // light (the scoresheet's paper), where white could not be seen: there
    // it is drawn in the grey of a pressed button's shadow.
    const QColor light = qGray(surface->BackColor().rgb()) >= kPaleSurfaceGrey ? kPaleSurfaceEdge : QColor(Qt::white);
    if (Options.No3D) {
      if (surface->objectName() != "picpegwork") {
        painter.setPen(QPen(Qt::black, 0));
        painter.drawRect(QRectF(0, 0, w, h));
        bottom(Qt::black);
        right(Qt::black);
      }
    } else if (sunken) {
      bottom(light);
      right(light);
      line(0, 0, w, 0, Qt::black);
      line(0, 0, 0, h, Qt::black);
    } else {
      const QColor darkGrey(96, 96, 96);
      line(0, 0, w, 0, light);
      line(0, 0, 0, h, light);
      bottom(darkGrey);
      right(darkGrey);
    }
    painter.end();
    surface->CurrentY = 0;
    surface->Refresh();
  });
}
