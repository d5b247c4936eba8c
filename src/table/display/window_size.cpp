#include "table/display/window_size.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cmath>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "foundation/settings/settings_state.h"
#include "platform/desktop/picture_box.h"
#include "platform/desktop/window_frame.h"
#include "records/records_state.h"
#include "rules/scoring/scoring_state.h"
#include "table/cards/card_size.h"
#include "table/cards/card_strip.h"
#include "table/cards/cards_state.h"
#include "table/display/backgrounds.h"
#include "table/display/card_geometry.h"
#include "table/display/display_state.h"
#include "table/display/redraw.h"
#include "table/display/shell_view.h"
#include "table/display/status_bar.h"
#include "table/display/status_layout.h"
#include "table/display/table_layout.h"

double TwipsX() { return App.TwipsPerPixelX > 0 ? App.TwipsPerPixelX : 15; }
double TwipsY() { return App.TwipsPerPixelY > 0 ? App.TwipsPerPixelY : 15; }

namespace {

// The main window, or nullptr before it is loaded.
QWidget* MainWindow() {
  TableSurfaces* surfaces = TheShellView().Surfaces();
  return surfaces ? surfaces->Window : nullptr;
}

// The tool bar's and a wrapped menu bar's share of the window's height.
double Offsets() { return TheShellView().ToolBarTopOffset() + TheShellView().MenuBarOffset(); }

bool IsMaximised(const QWidget* form) { return form && (form->windowState() & Qt::WindowMaximized); }
bool IsMinimised(const QWidget* form) { return form && (form->windowState() & Qt::WindowMinimized); }

void ToNormalState(QWidget* form) {
  if (!form) return;
  form->setWindowState(form->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
}

// The room the desktop's frame takes around the window's own area is known
// only once the window is shown. A window not shown yet is measured and sized
// with the frame last seen, and the outer place and size it was given are
// made good as soon as its frame is known (KeepOuterSize), so that a size
// chosen before the window shows is the size and place it shows at.
QSize FrameExtra(const QWidget* form) {
  if (!form->isVisible()) return Layout.KnownFrame;
  // A frame still being put round the window is none yet: the one last seen holds.
  const QRect outer = form->frameGeometry();
  if (!outer.contains(form->geometry())) return Layout.KnownFrame;
  const QSize extra = outer.size() - form->size();
  if (extra.width() > 0 || extra.height() > 0) Layout.KnownFrame = extra;
  return extra;
}

// The window's outer place and size in pixels.
QRect OuterRect(const QWidget* form) { return QRect(form->pos(), form->size() + FrameExtra(form)); }

// The outer place and size of the window in twips.
double LeftTw(const QWidget* form) { return OuterRect(form).x() * TwipsX(); }
double TopTw(const QWidget* form) { return OuterRect(form).y() * TwipsY(); }
double WidthTw(const QWidget* form) { return OuterRect(form).width() * TwipsX(); }
double HeightTw(const QWidget* form) { return OuterRect(form).height() * TwipsY(); }

// Gives the window an outer size in pixels.
void SetOuterSizePx(QWidget* form, QSize outer) {
  const QSize extra = FrameExtra(form);
  const bool frameKnown = form->isVisible() && (extra.width() > 0 || extra.height() > 0);
  Layout.PendingOuter = frameKnown ? QRect() : QRect(OuterRect(form).topLeft(), outer);
  form->resize(std::max(1, outer.width() - extra.width()), std::max(1, outer.height() - extra.height()));
}

// Moves and sizes the window by its outer measures in twips.

// Sets only the outer width or height, in pixels.
void SetOuterWidthPx(QWidget* form, int width) { SetOuterSizePx(form, QSize(width, OuterRect(form).height())); }
void SetOuterHeightPx(QWidget* form, int height) { SetOuterSizePx(form, QSize(OuterRect(form).width(), height)); }

void ClearSizeFlags() {
  Layout.ResIs640 = Layout.ResIs800 = Layout.ResIs1024 = Layout.ResIs1280 = Layout.ResIsCustom = false;
}

struct FixedSize {
  const char* location;
  short width, height, res;
  bool ResIs640, ResIs800, ResIs1024, ResIs1280;
};

// The four fixed choices: each ticks itself, sets which card sizes the
// window will hold, drops cards too large for it, and sizes the window.
void SwitchToFixed(const FixedSize& size) {
  TrapVoid(Loc(size.location), [&] {
    Layout.ResIs640 = size.ResIs640;
    Layout.ResIs800 = size.ResIs800;
    Layout.ResIs1024 = size.ResIs1024;
    Layout.ResIs1280 = size.ResIs1280;
    Layout.ResIsCustom = false;
    if (Options.CustomWidth == 0) Layout.CustomResOffered = false;
    // Measured before the window changes size; the resize that follows
    // fits the limits to the new height.
    const QSize outer = MainOuterSize();
    const double h = outer.height();
    const double offsets = Offsets();
    CardSizes.SmallCardsFit = true;
    switch (size.res) {
      case 480:
        CardSizes.RegularCardsFit = h >= 453 + offsets;
        CardSizes.LargeCardsFit = CardSizes.HugeCardsFit = false;
        if (CardSizes.LargeCardsOn || CardSizes.HugeCardsOn) {
          short pitch = 72;
          if (!LoadCards(pitch)) return;
          CardSizes.LargeCardsOn = CardSizes.HugeCardsOn = false;
          CardSizes.RegularCardsOn = true;
        }
        break;
      case 600:
        CardSizes.RegularCardsFit = true;
        CardSizes.LargeCardsFit = h >= 555 + offsets;
        CardSizes.HugeCardsFit = false;
        if (CardSizes.HugeCardsOn) {
          short pitch = 90;
          if (!LoadCards(pitch)) return;
          CardSizes.HugeCardsOn = false;
          CardSizes.LargeCardsOn = true;
        }
        break;
      case 768:
        CardSizes.RegularCardsFit = CardSizes.LargeCardsFit = true;
        CardSizes.HugeCardsFit = h >= 685 + offsets;
        break;
      default:
        CardSizes.RegularCardsFit = CardSizes.LargeCardsFit = CardSizes.HugeCardsFit = true;
        break;
    }
    Layout.SizeSwitchActive = true;
    CheckWindowBounds(size.width, size.height);
    Layout.CurrentRes = size.res;
  });
}

}  // namespace

void MoveWindowTw(QWidget* form, double left, double top, double width, double height) {
  if (!form) return;
  SetOuterSizePx(form, QSize(int(Round(width / TwipsX())), int(Round(height / TwipsY()))));
  const QPoint place(int(Round(left / TwipsX())), int(Round(top / TwipsY())));
  form->move(place);
  if (Layout.PendingOuter.isValid()) Layout.PendingOuter.moveTopLeft(place);
}

void ApplyResolution(int size) {
  switch (size) {
    case 0: {
      const bool busy = Layout.ResizeBusy;
      Layout.ResizeBusy = false;
      SwitchToResCustom();
      Layout.ResizeBusy = busy;
      break;
    }
    case 480:
      SwitchToRes640();
      break;
    case 600:
      SwitchToRes800();
      break;
    case 768:
      SwitchToRes1024();
      break;
    case 1024:
      SwitchToRes1280();
      break;
    default:
      break;
  }
}

// ---- Screen and window facts ----

QRect ScreenRectPx() {
  if (Layout.ScreenOverride.isValid()) return Layout.ScreenOverride;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) return screen->geometry();
  return QRect(0, 0, 640, 480);
}

QRect UsableScreenRectPx() {
  if (Layout.UsableScreenOverride.isValid()) return Layout.UsableScreenOverride;
  if (Layout.ScreenOverride.isValid()) return Layout.ScreenOverride;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) return screen->availableGeometry();
  return QRect(0, 0, 640, 480);
}

void SetTaskBarAdjust() {
  TrapVoid(Loc("Layout:SetTaskBarAdjust"), [] {
    const QRect screen = ScreenRectPx();
    const QRect usable = UsableScreenRectPx();
    Layout.TaskBarAdjustX =
        screen.width() > usable.width() ? int(Round(screen.width() - usable.width()) * TwipsX()) : 0;
    Layout.TaskBarAdjustY =
        screen.height() > usable.height() ? int(Round(screen.height() - usable.height()) * TwipsY()) : 0;
  });
}

double RealScreenWidth() {
  SetTaskBarAdjust();
  return ScreenRectPx().width() * TwipsX() - Layout.TaskBarAdjustX;
}

double RealScreenHeight() {
  SetTaskBarAdjust();
  return ScreenRectPx().height() * TwipsY() - Layout.TaskBarAdjustY;
}

double SetScreenRes() {
  return Trap<double>(Loc("Layout:SetScreenRes"), 1.0, [] {
    Layout.ScreenWidthPx = short(Round(RealScreenWidth() / TwipsX()));
    if (Layout.ScreenWidthPx <= 0) throw ProgramError(11, "Division by zero");
    Layout.ScreenScale = 640.0 / Layout.ScreenWidthPx;
    const QRect screen = ScreenRectPx();
    return Layout.ScreenScale * 0.75 / (double(screen.height()) / screen.width());
  });
}

int MainWindowState() {
  const QWidget* form = MainWindow();
  if (IsMinimised(form)) return 1;
  if (IsMaximised(form)) return 2;
  return 0;
}

QSize MainOuterSize() {
  const QWidget* form = MainWindow();
  return form ? OuterRect(form).size() : QSize();
}

int MainFrameWidth() {
  const QWidget* form = MainWindow();
  return form ? FrameExtra(form).width() / 2 : 0;
}

bool KeepOuterSize() {
  QWidget* form = MainWindow();
  if (!form || !form->isVisible()) return false;
  const QSize extra = platform::OuterGeometry(form).size() - form->size();
  if (extra.width() <= 0 && extra.height() <= 0) return false;  // no frame known yet
  Layout.KnownFrame = extra;
  const QRect outer = Layout.PendingOuter;
  Layout.PendingOuter = QRect();
  if (!outer.isValid() || (form->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) return true;
  // A window placed before it had a frame has its own area where its frame
  // should be; with the frame known, a move places the frame. It comes
  // before the size: the resize lays the table out and keeps the window's
  // place, which must then be the frame's true place.
  if (form->frameGeometry().topLeft() != outer.topLeft()) form->move(outer.topLeft());
  if (form->frameGeometry().size() != outer.size()) form->resize(outer.size() - extra);
  return true;
}

// ---- The resize event ----

namespace {

// The window stands where WindowPosition last kept it (or nothing is kept).
bool AtKeptPlace(const QWidget* form) {
  if (Layout.KeptWidth <= 0 || Layout.KeptHeight <= 0) return true;
  const QRect kept(int(Round(Layout.KeptLeft / TwipsX())), int(Round(Layout.KeptTop / TwipsY())),
                   int(Round(Layout.KeptWidth / TwipsX())), int(Round(Layout.KeptHeight / TwipsY())));
  return OuterRect(form) == kept;
}

// Automatic play puts the window back where it was kept once nothing holds
// it: the desktop has given the player's input back, and no resize is at
// work (one that came while another was at work was not taken).
void PutBackOnceLetGo() {
  static QPointer<QTimer> watch;
  if (!watch) {
    watch = new QTimer(QCoreApplication::instance());
    watch->setInterval(50);
    QObject::connect(watch, &QTimer::timeout, [] {
      if (platform::InputHeldByDesktop() || Layout.ResizeBusy) return;
      watch->stop();
      // Automatic play puts it back; should it have ended meanwhile, the size
      // the player gave the window is laid out as any other.
      QWidget* form = MainWindow();
      if (form && MainWindowState() == 0 && !AtKeptPlace(form)) ResizeWindow(0);
    });
  }
  if (!watch->isActive()) watch->start();
}

}  // namespace

void ResizeWindow(int state) {
  TrapVoid(Loc("Layout:ResizeWindow", state), [&] {
    QWidget* form = MainWindow();
    if (!form) return;
    if (Layout.ResizeBusy) {
      if (Scoring.AutoPlayActive) PutBackOnceLetGo();
      return;
    }
    if (Scoring.TutorialMode) {
      // The tutorial runs in a normal window.
      Layout.ResizeBusy = true;
      ToNormalState(form);
      Layout.ResizeBusy = false;
      return;
    }
    Layout.ResizeBusy = true;
    // Every way out, a failure included, leaves resizes handled again.
    struct Done {
      ~Done() { Layout.ResizeBusy = false; }
    } done;

    int restoreTo = -999;
    if (state == 2 && Layout.CurrentRes != -1) {
      IniWrite(Records.PlayerName, "LastNonMaxRes", Layout.ResIsCustom ? 0 : Layout.CurrentRes, -999);
    } else if (state == 0 && Layout.ResizePrevState == 2) {
      restoreTo = IniReadInteger(Records.PlayerName, "LastNonMaxRes", -999);
    }
    if (state == 0 || state == 2) ClearDisplay(kClearWholeWindow);
    if (Layout.ResizePrevState == 1) Layout.ResizePrevState = 0;
    if (IsMinimised(form) && Layout.ResizePrevState == 0) {
      Layout.ResizePrevState = 1;
      return;
    }
    if (Scoring.AutoPlayActive) {
      // Automatic play keeps the window as it is.
      if (MainWindowState() != Layout.ResizePrevState) {
        if (Layout.ResizePrevState == 2)
          form->setWindowState(form->windowState() | Qt::WindowMaximized);
        else
          ToNormalState(form);
      } else if (platform::InputHeldByDesktop()) {
        // While the player still sizes the window through the window
        // manager (its frame held, or its menu's keys) each of his steps
        // sizes it again, and a size given back meanwhile is lost: the
        // window is put back once he lets go.
        PutBackOnceLetGo();
      } else {
        WindowPosition(2);
      }
      RedrawDisplay();
      return;
    }
    if (restoreTo != -999) ApplyResolution(restoreTo);
    if (state == 0 || state == 2) {
      ClearDisplay(kClearWholeWindow);
      const bool holdDisplay = Layout.HoldDisplay;
      const bool refreshHeld = Layout.StatusRefreshHeld;
      Layout.HoldDisplay = Layout.StatusRefreshHeld = true;
      CheckResizeOK();
      AdjustTableLayout();
      ClearStatusBar();
      SetButtonPositions();
      Layout.HoldDisplay = holdDisplay;
      RedrawDisplay();
      Layout.StatusRefreshHeld = refreshHeld;
      WindowPosition(1);
    } else if (restoreTo != -999) {
      RedrawDisplay();
    }
    Layout.ResizePrevState = state;
  });
}

void CheckResizeOK() {
  TrapVoid(Loc("Layout:CheckResizeOK"), [] {
    QWidget* form = MainWindow();
    if (!form) return;
    if (OuterRect(form).width() < 590) SetOuterWidthPx(form, 590);
    const int lowest = TheShellView().ToolBarTopOffset() + 400;
    if (OuterRect(form).height() < lowest) SetOuterHeightPx(form, lowest);
    CheckMainEffect(kEffectBackgroundOnly, -1, -1);
    form->update();
    SetCardLimits();
    ClearSizeFlags();
    Layout.CustomResOffered = Layout.ResIsCustom = true;
    AutoSizeCards();
    if (OuterRect(form).height() < 453 && Layout.CardPitch == 72) SetOuterHeightPx(form, 453);
    CheckWindowSizeSetting();
    if (!Settings.HoldAutoSave && Options.AutoSave) SaveWindowSize(-999);
  });
}

void AutoSizeCards() {
  TrapVoid(Loc("Layout:AutoSizeCards"), [] {
    if (!App.StartupComplete) return;
    const QSize outer = MainOuterSize();
    if (outer.isEmpty()) return;
    const double h = outer.height();
    const double offsets = Offsets();
    short pitch = 0;
    if (Options.AutoSizePerWindow) {
      pitch = h >= 1004 ? 112 : h >= 685 ? 90 : h >= 555 ? 72 : 58;
    } else if (Options.AutoSizeLargest) {
      pitch = h >= 685 + offsets ? 112 : h >= 555 + offsets ? 90 : h >= 453 + offsets ? 72 : 58;
    } else {
      // The player's own size, as far as the window holds it: a window made
      // small shrinks the cards, and they grow back when it is made larger.
      // The size forced by the window is not stored as the player's choice.
      const short chosen = Layout.PreferredCardPitch > 0 ? Layout.PreferredCardPitch : Layout.CardPitch;
      short fits = 58;
      if (chosen >= 72 && h >= 453 + offsets) fits = 72;
      if (chosen >= 90 && h >= 555 + offsets) fits = 90;
      if (chosen >= 112 && h >= 685 + offsets) fits = 112;
      if (fits != Layout.CardPitch) {
        const bool keepChoice = Cards.StartupCardCheck;
        Cards.StartupCardCheck = true;
        LoadCards(fits);
        Cards.StartupCardCheck = keepChoice;
      }
      return;
    }
    if (pitch != 0) LoadCards(pitch);
  });
}

void CheckWindowSizeSetting() {
  TrapVoid(Loc("Layout:CheckWindowSizeSetting"), [] {
    ClearSizeFlags();
    if (Options.CustomWidth == 0) Layout.CustomResOffered = false;
    const QWidget* form = MainWindow();
    if (!form) return;
    const int w = int(Round(WidthTw(form) / TwipsX()));
    const int h = int(Round(HeightTw(form) / TwipsY()));
    if (w == 640 && h == 480) {
      Layout.ResIs640 = true;
    } else if (w == 800 && h == 600) {
      Layout.ResIs800 = true;
    } else if (w == 1024 && h == 768) {
      Layout.ResIs1024 = true;
    } else if (w == 1280 && h == 1024) {
      Layout.ResIs1280 = true;
    } else if (MainWindowState() == 0) {
      Options.CustomHeight = static_cast<std::int16_t>(h);
      Options.CustomWidth = static_cast<std::int16_t>(w);
      IniWrite(Records.PlayerName, "CustomHeight", Options.CustomHeight, -1);
      IniWrite(Records.PlayerName, "CustomWidth", Options.CustomWidth, -1);
      SetmenuresCustomCaption();
      Layout.CustomResOffered = Layout.ResIsCustom = true;
    }
  });
}

void CheckWindowBounds(short width, short height) {
  TrapVoid(Loc("Layout:CheckWindowBounds", width, height), [&] {
    QWidget* form = MainWindow();
    const QRect screenPx = ScreenRectPx();
    const double screenW = screenPx.width() * TwipsX();
    if (Layout.SizeSwitchActive && form) TheShellView().Surfaces()->Table->hide();
    if (Layout.ScreenWidthPx <= 0) SetScreenRes();
    Layout.ScreenScale = double(width) / Layout.ScreenWidthPx;
    const double realW = RealScreenWidth(), realH = RealScreenHeight();
    // The size asked for, as far as the usable screen holds it. (A height
    // worked out from the width at 4:3 would make the 1280 x 1024 choice and
    // any taller custom size shorter than asked, and so a custom size.)
    double w = Round(std::min(screenW * Layout.ScreenScale, width * TwipsX()));
    if (w > realW) w = Round(realW);
    double h = height * TwipsY();
    if (h > realH) h = Round(realH);
    // Centred within the usable part of the screen, wherever the task bar stands.
    const QRect usable = UsableScreenRectPx();
    double top = Round((realH - h) / 2);
    if (top < 0) top = 0;
    const double left = Round((realW - w) / 2) + usable.x() * TwipsX();
    top += usable.y() * TwipsY();

    const bool busy = Layout.ResizeBusy;
    Layout.ResizeBusy = true;
    if (IsMaximised(form)) {
      ToNormalState(form);
      form->update();
    }
    if (!Settings.PrefsReloading) CheckMainEffect(kEffectBackgroundOnly, w / TwipsX(), h / TwipsY());
    if (form && App.ResizeEventState != 2) {
      MoveWindowTw(form, left, top, w, h);
      form->update();
    }
    WindowPosition(1);
    Layout.ResizeBusy = busy;
    SetSlices();
    if (!Settings.PrefsReloading) {
      ShowLabels(false);
      ClearScoresheet();
      AdjustTableLayout();
      SetButtonPositions();
      RedrawStatusBar(true);
      if (Layout.SizeSwitchActive && !Settings.HoldAutoSave && form) form->show();
    }
    Layout.SizeSwitchActive = false;
  });
}

void SwitchToRes640() { SwitchToFixed({"Layout:SwitchToRes640", 640, 480, 480, true, false, false, false}); }
void SwitchToRes800() { SwitchToFixed({"Layout:SwitchToRes800", 800, 600, 600, false, true, false, false}); }
void SwitchToRes1024() { SwitchToFixed({"Layout:SwitchToRes1024", 1024, 768, 768, false, false, true, false}); }
void SwitchToRes1280() { SwitchToFixed({"Layout:SwitchToRes1280", 1280, 1024, 1024, false, false, false, true}); }

void SwitchToResCustom() {
  TrapVoid(Loc("Layout:SwitchToResCustom"), [] {
    QWidget* form = MainWindow();
    const double h = TwipsY() * Options.CustomHeight;
    const double w = TwipsX() * Options.CustomWidth;
    const QRect usable = UsableScreenRectPx();
    const double top = Round((RealScreenHeight() - h) / 2) + usable.y() * TwipsY();
    const double left = Round((RealScreenWidth() - w) / 2) + usable.x() * TwipsX();
    if (IsMaximised(form)) ToNormalState(form);
    if (form) {
      const bool hold = Layout.HoldDisplay;
      Layout.HoldDisplay = true;
      MoveWindowTw(form, left, top, w, h);
      Layout.HoldDisplay = hold;
    }
    Layout.ResIs640 = Layout.ResIs800 = Layout.ResIs1024 = Layout.ResIs1280 = false;
    SetmenuresCustomCaption();
    Layout.ResIsCustom = true;
    Layout.CurrentRes = Options.CustomHeight;
    CheckWindowBounds(Options.CustomWidth, Options.CustomHeight);
    AdjustTableLayout();
  });
}

void SwitchToResMax() {
  TrapVoid(Loc("Layout:SwitchToResMax"), [] {
    QWidget* form = MainWindow();
    if (form && !IsMaximised(form)) {
      // A later restore starts from where the program last placed the window.
      form->move(int(Round(App.MainWindowLeft / TwipsX())), form->frameGeometry().y());
    }
    if (form) form->update();
    Layout.CurrentRes = -1;
    if (form) form->setWindowState((form->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
  });
}

void WindowPosition(int mode) {
  TrapVoid(Loc("Layout:WindowPosition", mode), [&] {
    QWidget* form = MainWindow();
    if (!form) return;
    if (mode == 1) {
      Layout.KeptLeft = int(Round(LeftTw(form)));
      Layout.KeptWidth = int(Round(WidthTw(form)));
      Layout.KeptTop = int(Round(TopTw(form)));
      Layout.KeptHeight = int(Round(HeightTw(form)));
    } else if (Layout.KeptWidth > 0 && Layout.KeptHeight > 0) {
      MoveWindowTw(form, Layout.KeptLeft, Layout.KeptTop, Layout.KeptWidth, Layout.KeptHeight);
    }
  });
}

void SetmenuresCustomCaption() {
  Layout.CustomResCaption =
      "Custom (" + QString::number(Options.CustomWidth) + " x " + QString::number(Options.CustomHeight) + ")";
  Layout.CustomResOffered = true;
}
