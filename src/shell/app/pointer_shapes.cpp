/*
 * Turns the game's pointer codes into cursors and shows them over the whole application or on the
 * main window alone. SetMousePointer picks target and shape, AssignMouseIcon loads the picture
 * into a cache, and AssignMousePointer shows it. The picture has to be loaded first, because the
 * custom pointer is whatever was loaded last. App holds the shared state, such as the shape
 * applied and the force flag, so a cursor set past these functions would leave it out of step with
 * the screen. Apart from this, the mouse position is compared with the window's frame.
 */
#include "shell/app/pointer_shapes.h"

#include "shell/app/foundation_shell.h"

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/settings/option_set.h"
#include "online/online_state.h"
#include "platform/desktop/window_frame.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/entry.h"
#include "shell/window/main_form.h"
#include "table/display/display_state.h"

#include <QGuiApplication>
#include <QHash>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <array>

namespace {

struct CursorPicture {
  const char* name;
  int hotX, hotY;
};

// The game's cursors with their hot spots; each has a black-and-white twin
// named with "bw" in front, with the same hot spot.
constexpr CursorPicture kCursors[] = {
    {"mousepoint", 11, 6},  {"pointonline", 5, 3}, {"pointwait", 5, 3},  {"pwonline", 5, 3},
    {"mousewait", 16, 15},  {"hand", 16, 8},       {"carddrop", 16, 16}, {"carddiscard", 16, 16},
    {"cardnodrop", 11, 13}, {"cardshift", 16, 15},
};

// Whether this module has put a pointer over the whole application.
bool gOverrideSet = false;

// Only the normal and the busy pointer have an online variant, shown while the link holds and the
// player has not switched it off. A code not listed gives an empty name, which AssignMouseIcon
// takes as nothing to load.
QString PlainCursorFor(int code) {
  const bool online = Online.OnlineGame && !Online.LinkLost && !Options.NoOnlineMouse;
  switch (code) {
    case kPointerLink:
      return "hand";
    case kPointerNoDrop:
      return "cardnodrop";
    case kPointerDrop:
    case kPointerDropAlt:
      return "carddrop";
    case kPointerShift:
      return "cardshift";
    case kPointerDiscard:
      return "carddiscard";
    case kPointerNormal:
      return online ? "pointonline" : "mousepoint";
    case kPointerWait:
      return "mousewait";
    case kPointerBusy:
      return online ? "pwonline" : "pointwait";
    default:
      return {};
  }
}

// Loaded pictures stay in memory: a cursor is read from disk once.
QHash<QString, QCursor>& CursorCache() {
  static QHash<QString, QCursor> cache;
  return cache;
}

QCursor CursorFor(int pointer) {
  return pointer == kCustomPicture ? LoadedCursor() : QCursor(StandardCursorShape(pointer));
}

void SetPointerTimer(bool on) {
  App.MouseTimerOn = on;
  if (MainForm* form = TheMainForm()) form->SetMouseTimer(on);
}

}  // namespace

// The cursors are built into the program, so they are always there.
QString CursorFile(const QString& name) { return ":/cursors/" + name.toLower() + ".png"; }

// The twin shares its entry in the table: "bwhand" is looked up as "hand" and gives 16, 8. A name
// not in the table gets the top left corner.
QPoint CursorHotSpot(const QString& name) {
  QString base = name.toLower();
  if (base.startsWith("bw")) base = base.mid(2);
  for (const CursorPicture& c : kCursors)
    if (base == QLatin1String(c.name)) return {c.hotX, c.hotY};
  return {0, 0};
}

// Before the first picture is loaded the name is not in the cache, and the plain arrow stands in.
QCursor LoadedCursor() {
  const auto it = CursorCache().constFind(App.LoadedCursorName);
  return it == CursorCache().constEnd() ? QCursor(Qt::ArrowCursor) : *it;
}

QString CursorNameFor(int code) {
  QString name = PlainCursorFor(code);
  // The empty name must stay empty, or a code without a cursor would ask for a file called "bw".
  if (!name.isEmpty() && (Options.MonoMouse || App.GreyedOut)) name = "bw" + name;
  return name;
}

int StandardPointerFor(int shape) {
  switch (shape) {
    case kPointerNoDrop:
      return kStdNoDrop;
    case kPointerShift:
      return kStdSizeWE;
    case kPointerDropAlt:
      return kStdIcon;
    case kPointerWait:
      return kStdHourglass;
    case kPointerBusy:
      return kStdArrowHourglass;
    default:
      return kStdDefault;
  }
}

Qt::CursorShape StandardCursorShape(int pointer) {
  switch (pointer) {
    case kStdIcon:
      return Qt::DragMoveCursor;
    case kStdSizeWE:
      return Qt::SizeHorCursor;
    case kStdHourglass:
      return Qt::WaitCursor;
    case kStdNoDrop:
      return Qt::ForbiddenCursor;
    case kStdArrowHourglass:
      return Qt::BusyCursor;
    default:
      return Qt::ArrowCursor;
  }
}

void game_shell::SetMousePointer(int code) {
  TrapVoid(Loc("General:SetMousePointer", code), [&] {
    // While the game plays by itself, pointer changes are ignored, except a forced one and the
    // busy pointer of an online game.
    if (Scoring.AutoPlayActive && !App.ForcePointer && !(code == kPointerBusy && Online.OnlineGame)) return;
    int target = kWholeApplication;
    int shape = code;
    if (code == kPointerHoldMain) {
      AssignMousePointer(kWholeApplication, kStdDefault);
      target = kMainWindowOnly;
      shape = App.HeldPointerShape;
    }
    App.CurrentPointerCode = shape;
    if (Options.StandardPointers) {
      shape = StandardPointerFor(shape);
      SetPointerTimer(false);
    } else {
      SetPointerTimer(true);
    }
    // A shape already applied is skipped unless ForcePointer is set.
    if (shape != App.AppliedPointerShape || App.ForcePointer) {
      int pointer = kCustomPicture;
      // Standard values go straight through as the pointer; any other shape is a picture, which is
      // loaded here before the pointer is set to kCustomPicture below.
      if (shape == kStdDefault || shape == kStdIcon || shape == kStdSizeWE || shape == kStdHourglass ||
          shape == kStdNoDrop || shape == kStdArrowHourglass) {
        pointer = shape;
      } else {
        AssignMouseIcon(target, shape, App.ForcePointer);
      }
      AssignMousePointer(target, pointer);
      App.AppliedPointerShape = shape;
      if (target == kMainWindowOnly) {
        App.PointerHeldOnMain = true;
      } else {
        // Remembered for a later kPointerHoldMain, which takes its shape from here.
        App.HeldPointerShape = shape;
        AssignMousePointer(kMainWindowOnly, kStdDefault);
        App.PointerHeldOnMain = false;
      }
    }
    // The force flag lasts for one call. The early return above has nothing to clear, since it is
    // taken only with the flag off.
    App.ForcePointer = false;
  });
}

// Online with the game's own cursors, the pointer is set again only when forced: busy while the
// player must wait and the status bar is not moving, otherwise normal. Offline, the normal cursor
// is put back only if the application has no pointer of its own at the moment.
void game_shell::ResetMousePointer() {
  TrapVoid(Loc("General:ResetMousePointer"), [] {
    if (Online.OnlineGame && Scoring.AutoPlayActive) return;
    if (Online.OnlineGame && !Options.StandardPointers) {
      if (App.ForcePointer) {
        const bool busy = Game.MustWait && !Layout.StatusBarMoveRunning;
        game_shell::SetMousePointer(busy ? kPointerBusy : kPointerNormal);
      }
      App.ForcePointer = false;
      return;
    }
    if (App.ApplicationPointer == kStdDefault && !Options.StandardPointers) {
      // Without force, SetMousePointer would do nothing if the normal shape were still noted as
      // the applied one.
      App.ForcePointer = true;
      game_shell::SetMousePointer(kPointerNormal);
    }
    App.ForcePointer = false;
  });
}

void AssignMouseIcon(int target, int code, bool force) {
  TrapVoid(Loc("General:AssignMouseIcon", target, code, force), [&] {
    // The same code can stand for another picture after the online state or the black-and-white
    // choice changes, as when "mousepoint" becomes "pointonline". Only force makes such a code
    // load again.
    if (force || code != App.LoadedCursorCode) {
      const QString name = CursorNameFor(code);
      if (!name.isEmpty() && !CursorCache().contains(name)) {
        const QPixmap picture(CursorFile(name));
        // The picture loaded before stays in use when this one cannot be read.
        if (picture.isNull()) throw ProgramError(53, "Cursor picture not found: " + name);
        const QPoint hot = CursorHotSpot(name);
        CursorCache().insert(name, QCursor(picture, hot.x(), hot.y()));
      }
      if (!name.isEmpty()) App.LoadedCursorName = name;
      App.LoadedCursorCode = code;
    }
    // The loaded picture becomes the custom pointer picture of the target;
    // it shows once the target's pointer is set to the custom picture.
    if (target == kWholeApplication && App.ApplicationPointer == kCustomPicture && gOverrideSet)
      QGuiApplication::changeOverrideCursor(LoadedCursor());
    if (target == kMainWindowOnly && App.MainWindowPointer == kCustomPicture)
      if (MainForm* form = TheMainForm()) form->setCursor(LoadedCursor());
  });
}

// Qt stacks override cursors, so gOverrideSet keeps at most one of ours there: the first shape
// pushes it, later shapes change it in place, and kStdDefault pops it. Pushing each time would
// leave old cursors behind after the one restore.
void AssignMousePointer(int target, int shape) {
  TrapVoid(Loc("General:AssignMousePointer", target, shape), [&] {
    if (target == kWholeApplication) {
      App.ApplicationPointer = shape;
      if (shape == kStdDefault) {
        if (gOverrideSet) QGuiApplication::restoreOverrideCursor();
        gOverrideSet = false;
      } else if (gOverrideSet) {
        QGuiApplication::changeOverrideCursor(CursorFor(shape));
      } else {
        QGuiApplication::setOverrideCursor(CursorFor(shape));
        gOverrideSet = true;
      }
    } else {
      App.MainWindowPointer = shape;
      if (MainForm* form = TheMainForm()) {
        if (shape == kStdDefault)
          form->unsetCursor();
        else
          form->setCursor(CursorFor(shape));
      }
    }
  });
}

int FramePosition(const QRect& outer, const QPoint& pointer, int frameX, int frameY, bool normalState) {
  const int left = outer.x(), top = outer.y();
  const int right = outer.x() + outer.width(), bottom = outer.y() + outer.height();
  // The horizontal distances start at 0 on the outermost pixel, the vertical ones at 1. With left
  // 100 and top 50, the point 100, 50 gives 0 and 1. The tests below differ to match.
  const int x = pointer.x(), y = pointer.y();
  // Distances to the left, right, top and bottom edge; ties go to bottom, top, right, left.
  const std::array<int, 4> distance = {x - left, right - x - 1, y - top + 1, bottom - y};
  // Starting at the bottom and replacing only on a smaller distance is what settles the ties.
  int nearest = 3;
  for (int i = 2; i >= 0; --i)
    if (distance[i] < distance[nearest]) nearest = i;
  const int d = distance[nearest];
  // With frameY 8 and top 50, y 57 gives distance 8 and is on the border, while 58 gives 9 and is
  // inside. A window that is not in its normal state has no border to grip, so a point within it
  // counts as inside.
  if (nearest >= 2) {
    if (d <= 0) return -1;
    if (d > frameY || !normalState) return 1;
    return 0;
  }
  if (d < 0) return -1;
  // With frameX 8 and left 100, x 107 gives 7 and is on the border, while 108 gives 8 and is
  // inside.
  if (d >= frameX || !normalState) return 1;
  return 0;
}

int GetMouseFramePos() {
  return Trap<int>(Loc("General:GetMouseFramePos"), 0, [] {
    MainForm* form = TheMainForm();
    if (!form) return -1;
    const QRect outer = platform::OuterGeometry(form);
    const QRect inner = form->geometry();
    // The sizing frame is as wide as the window manager's border.
    const int frameX = std::max(0, inner.x() - outer.x());
    // Both bottoms are the last row inside their rectangle, so the difference is the border's
    // height alone. The clamp to 0 covers a window without a border.
    const int frameY = std::max(0, outer.bottom() - inner.bottom());
    const bool normal = !(form->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    return FramePosition(outer, QCursor::pos(), frameX, frameY, normal);
  });
}
