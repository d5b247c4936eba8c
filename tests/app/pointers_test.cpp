/*
 * Sets global state in App, Options, Online, Scoring and Game, calls the pointer code and reads
 * the outcome back from App, from Qt's override cursor and from the cursor pictures. The name
 * lookup and the built-in pictures are checked by themselves first. The tests after them call
 * SetMousePointer and ResetMousePointer in sequence, each call starting from the state the one
 * before it left, so the order of steps inside a test matters. FramePosition depends on its
 * arguments alone and is tested without the fixture.
 */
#include "app/app_state.h"
#include "app/pointer_shapes.h"
#include "engine/game_state.h"
#include "online/online_state.h"
#include "scoring/scoring_state.h"
#include "settings/option_set.h"
#include "tests/support/test_support.h"

#include <QGuiApplication>
#include <QPixmap>

namespace {

class PointerTest : public GameTest {
 protected:
  // The base class sets up first, so the flag set here is the last word on it.
  void SetUp() override {
    GameTest::SetUp();
    App.ContinueMode = true;
  }
  // Without an override cursor Qt returns null, which is reported here as the arrow. A test that
  // must tell "no override" from "an arrow override" has to ask overrideCursor() itself.
  static Qt::CursorShape ApplicationShape() {
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? c->shape() : Qt::ArrowCursor;
  }
};

TEST_F(PointerTest, EachCodeChoosesItsCursorInEveryVariant) {
  // The order counts: set() takes every value from LinkUp on as an online game, so a new offline
  // variant belongs before LinkUp.
  enum Variant { Plain, Mono, Greyed, LinkUp, OnlineNoMarks, OnlineLost, OnlineMono };
  // Starts from default options and writes each flag afresh, so nothing carries over from one
  // variant to the next. OnlineMono, for example, is 6 and LinkUp is 3, which gives OnlineGame
  // true, MonoMouse -1 and LinkLost false.
  const auto set = [](Variant v) {
    Options = OptionSet{};
    App.GreyedOut = v == Greyed;
    Options.MonoMouse = (v == Mono || v == OnlineMono) ? -1 : 0;
    Online.OnlineGame = v >= LinkUp;
    Online.LinkLost = v == OnlineLost;
    Options.NoOnlineMouse = v == OnlineNoMarks ? -1 : 0;
  };
  struct Case {
    int code;
    const char* plain;   // offline, in colour
    const char* online;  // in an online game with the link up
  };
  // Only 96 and 98 have a separate online picture. Codes 92 and 0 have no name and must stay empty
  // in every variant.
  const Case cases[] = {
      {89, "hand", "hand"},
      {90, "cardnodrop", "cardnodrop"},
      {91, "carddrop", "carddrop"},
      {93, "cardshift", "cardshift"},
      {94, "carddrop", "carddrop"},
      {95, "carddiscard", "carddiscard"},
      {96, "mousepoint", "pointonline"},
      {97, "mousewait", "mousewait"},
      {98, "pointwait", "pwonline"},
      {92, "", ""},
      {0, "", ""},
  };
  for (const Case& c : cases) {
    const QString plain = c.plain, online = c.online;
    // An empty name gets no prefix: 96 expects "bwmousepoint", but 92 still expects "".
    const QString bw = [](const QString& n) { return n.isEmpty() ? n : "bw" + n; }(plain);
    set(Plain);
    EXPECT_EQ(CursorNameFor(c.code), plain) << c.code;
    set(Mono);
    EXPECT_EQ(CursorNameFor(c.code), bw) << c.code << " mono";
    set(Greyed);
    EXPECT_EQ(CursorNameFor(c.code), bw) << c.code << " greyed";
    set(LinkUp);
    EXPECT_EQ(CursorNameFor(c.code), online) << c.code << " online";
    set(OnlineNoMarks);
    // Being online is not enough for the online name: 98 gives "pwonline" with the link up, but
    // "pointwait" again with NoOnlineMouse set or the link lost.
    EXPECT_EQ(CursorNameFor(c.code), plain) << c.code << " online without marks";
    set(OnlineLost);
    EXPECT_EQ(CursorNameFor(c.code), plain) << c.code << " link lost";
    set(OnlineMono);
    // The two choices combine: the online name is taken and then prefixed, so 96 becomes
    // "bwpointonline".
    EXPECT_EQ(CursorNameFor(c.code), online.isEmpty() ? online : "bw" + online) << c.code << " online mono";
  }
}

TEST_F(PointerTest, EveryCursorPictureIsBuiltInWithItsHotSpot) {
  struct Case {
    const char* name;
    int x, y;
  };
  const Case cases[] = {{"mousepoint", 11, 6},  {"pointonline", 5, 3}, {"pointwait", 5, 3},  {"pwonline", 5, 3},
                        {"mousewait", 16, 15},  {"hand", 16, 8},       {"carddrop", 16, 16}, {"carddiscard", 16, 16},
                        {"cardnodrop", 11, 13}, {"cardshift", 16, 15}};
  for (const Case& c : cases) {
    // The black-and-white picture must share the hot spot of its colour twin, so one pair of
    // coordinates serves both.
    for (const QString& name : {QString(c.name), "bw" + QString(c.name)}) {
      const QPixmap picture(CursorFile(name));
      // A picture that cannot be loaded is a null pixmap of size 0 x 0, so this check also catches
      // a missing file.
      EXPECT_EQ(picture.size(), QSize(32, 32)) << name.toStdString();
      EXPECT_EQ(CursorHotSpot(name), QPoint(c.x, c.y)) << name.toStdString();
      // The hot spot is on the picture, not on a transparent pixel beside it.
      EXPECT_GT(qAlpha(picture.toImage().pixel(c.x, c.y)), 0) << name.toStdString();
    }
  }
  EXPECT_EQ(CursorHotSpot("BWMousePoint"), QPoint(11, 6)) << "names match without regard to case";
}

TEST_F(PointerTest, AGamePointerIsTheLoadedPictureForTheWholeApplication) {
  SetMousePointer(kPointerDiscard);
  EXPECT_EQ(App.LoadedCursorName, "carddiscard");
  EXPECT_EQ(App.ApplicationPointer, kCustomPicture);
  // Any cursor made from a picture reports this shape, so it does not tell which one is showing;
  // the loaded name and the hot spot do.
  EXPECT_EQ(ApplicationShape(), Qt::BitmapCursor);
  EXPECT_EQ(QGuiApplication::overrideCursor()->hotSpot(), QPoint(16, 16));
  EXPECT_EQ(App.HeldPointerShape, kPointerDiscard);
  EXPECT_EQ(App.CurrentPointerCode, kPointerDiscard);
  EXPECT_TRUE(App.MouseTimerOn);

  SetMousePointer(92);  // no cursor of its own: the one loaded last shows
  EXPECT_EQ(App.LoadedCursorName, "carddiscard");
  // The code is recorded although no picture was loaded for it, so after 92 the loaded code and
  // the loaded name no longer belong together.
  EXPECT_EQ(App.LoadedCursorCode, 92);
}

TEST_F(PointerTest, DuringAutomaticPlayOnlyForcedOrOnlineWaitPointersChange) {
  // Put in force before automatic play begins, so that a refused change shows as this shape
  // staying.
  SetMousePointer(kPointerNormal);
  Scoring.AutoPlayActive = true;
  SetMousePointer(kPointerWait);
  EXPECT_EQ(App.AppliedPointerShape, kPointerNormal) << "the hourglass waits";

  // The request is good for one call, which clears it; a second forced change would have to set it
  // again.
  App.ForcePointer = true;
  SetMousePointer(kPointerWait);
  EXPECT_EQ(App.AppliedPointerShape, kPointerWait);
  EXPECT_EQ(App.LoadedCursorName, "mousewait");
  EXPECT_FALSE(App.ForcePointer) << "the request is used up";

  // ForcePointer is false by now, so it is the online game that lets the busy pointer through.
  Online.OnlineGame = true;
  SetMousePointer(kPointerBusy);
  EXPECT_EQ(App.AppliedPointerShape, kPointerBusy);
  EXPECT_EQ(App.LoadedCursorName, "pwonline");
}

TEST_F(PointerTest, StandardPointersReplaceTheGamesOwn) {
  Options.StandardPointers = -1;
  struct Case {
    int code;
    int pointer;
    Qt::CursorShape shape;
  };
  // Several game pointers share the desktop's arrow, so the code cannot be told back from the
  // pointer shown.
  const Case cases[] = {{89, kStdDefault, Qt::ArrowCursor},      {91, kStdDefault, Qt::ArrowCursor},
                        {95, kStdDefault, Qt::ArrowCursor},      {96, kStdDefault, Qt::ArrowCursor},
                        {90, kStdNoDrop, Qt::ForbiddenCursor},   {93, kStdSizeWE, Qt::SizeHorCursor},
                        {94, kStdIcon, Qt::DragMoveCursor},      {97, kStdHourglass, Qt::WaitCursor},
                        {98, kStdArrowHourglass, Qt::BusyCursor}};
  for (const Case& c : cases) {
    SetMousePointer(c.code);
    EXPECT_EQ(App.ApplicationPointer, c.pointer) << c.code;
    EXPECT_EQ(ApplicationShape(), c.shape) << c.code;
    EXPECT_FALSE(App.MouseTimerOn) << "no pointer timer with the desktop's pointers";
  }
  EXPECT_TRUE(App.LoadedCursorName.isEmpty()) << "no game cursor was loaded";
}

TEST_F(PointerTest, ACursorIsReloadedOnlyWhenItsCodeChangesOrWhenForced) {
  SetMousePointer(kPointerNormal);
  EXPECT_EQ(App.LoadedCursorName, "mousepoint");
  // The code asked for next is the one already loaded, so the changed online state alone does not
  // bring a new picture.
  Online.OnlineGame = true;
  SetMousePointer(kPointerNormal);
  EXPECT_EQ(App.LoadedCursorName, "mousepoint") << "going online shows only at the next forced or other pointer";
  App.ForcePointer = true;
  SetMousePointer(kPointerNormal);
  EXPECT_EQ(App.LoadedCursorName, "pointonline");

  Options.MonoMouse = -1;
  // Going to another pointer and back changes the code twice, so the normal cursor is loaded
  // afresh without force and picks up both the online and the mono setting.
  SetMousePointer(kPointerWait);
  SetMousePointer(kPointerNormal);
  EXPECT_EQ(App.LoadedCursorName, "bwpointonline");
}

TEST_F(PointerTest, ThePointerTimerHoldsTheShapeOnTheMainWindowAndResetRestoresIt) {
  SetMousePointer(kPointerWait);
  ResetMousePointer();
  EXPECT_EQ(App.AppliedPointerShape, kPointerWait) << "offline a game pointer in force stays";

  App.ForcePointer = true;
  // Holding moves the picture from the application to the main window. CurrentPointerCode keeps
  // the wait pointer being held, not the code that asked for the hold.
  SetMousePointer(kPointerHoldMain);
  EXPECT_TRUE(App.PointerHeldOnMain);
  EXPECT_EQ(App.ApplicationPointer, kStdDefault) << "the desktop's arrows show on the border";
  EXPECT_EQ(App.MainWindowPointer, kCustomPicture);
  EXPECT_EQ(App.CurrentPointerCode, kPointerWait);
  // Compared with null directly, because ApplicationShape() would answer with the arrow in either
  // case.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  // Unlike the first reset, this one takes effect: it ends the hold, gives the picture back to the
  // application and loads the normal pointer.
  ResetMousePointer();
  EXPECT_EQ(App.ApplicationPointer, kCustomPicture);
  EXPECT_EQ(App.AppliedPointerShape, kPointerNormal);
  EXPECT_EQ(App.LoadedCursorName, "mousepoint");
  EXPECT_FALSE(App.PointerHeldOnMain);
  EXPECT_EQ(App.MainWindowPointer, kStdDefault);
}

TEST_F(PointerTest, OnlineResetShowsTheWaitPointerWhileBusy) {
  Online.OnlineGame = true;
  SetMousePointer(kPointerNormal);
  // The reset uses up this request just as SetMousePointer does, and MustWait makes it choose the
  // busy pointer instead of the normal one.
  App.ForcePointer = true;
  Game.MustWait = true;
  ResetMousePointer();
  EXPECT_EQ(App.AppliedPointerShape, kPointerBusy);
  EXPECT_FALSE(App.ForcePointer);
}

TEST(FramePosition, BandsAlongTheEdgesOfANormalWindow) {
  const QRect outer(100, 100, 400, 300);  // right 500 and bottom 400 exclusive
  struct Case {
    QPoint pointer;
    bool normal;
    // -1 is outside the window, 0 on its border band and 1 inside. With a band of 4 and the left
    // edge at 100, columns 100 to 103 give 0 and 104 gives 1.
    int expected;
    const char* what;
  };
  const Case cases[] = {
      {{99, 250}, true, -1, "one pixel left of the window"},
      {{100, 250}, true, 0, "the leftmost column"},
      {{103, 250}, true, 0, "inside the left band"},
      {{104, 250}, true, 1, "just past the left band"},
      {{499, 250}, true, 0, "the rightmost column"},
      {{500, 250}, true, -1, "right of the window"},
      {{300, 99}, true, -1, "above the window"},
      {{300, 100}, true, 0, "the top row"},
      {{300, 399}, true, 0, "the bottom row"},
      {{300, 250}, true, 1, "the middle"},
      {{499, 400}, true, -1, "a tie between right and bottom goes to the bottom"},
      {{498, 399}, true, 0, "the bottom-right corner band"},
      {{100, 250}, false, 1, "a maximised window has no border"},
      {{300, 100}, false, 1, "nor at the top"},
  };
  for (const Case& c : cases) EXPECT_EQ(FramePosition(outer, c.pointer, 4, 4, c.normal), c.expected) << c.what;
}

}  // namespace
