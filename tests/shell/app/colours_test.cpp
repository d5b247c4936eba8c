/*
 * Checks how stored colours, edge frames, menu height and font names end up on the main window.
 * The fixture builds a MainForm and registers it with SetTheMainForm; most tests then set the
 * shared Options or App, call a function, and read the result back from surfaces looked up by
 * name. An option set midway through a test still holds for its later calls. The ShowColors tests
 * mostly state expected colours through ToQColor, so they lean on the conversion checked first
 * with plain numbers.
 */
#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "shell/app/colours.h"
#include "shell/app/entry.h"
#include "shell/app/fonts.h"
#include "shell/window/main_form.h"
#include "tests/support/test_support.h"

#include <QFontDatabase>
#include <QMenuBar>
#include <memory>

namespace {

// A main window with the surfaces the colours go to and its hidden work form.
class ColourTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    App.ContinueMode = true;
    form = std::make_unique<MainForm>();
    SetTheMainForm(form.get());
  }
  void TearDown() override {
    // Unregistered before the form is destroyed, so the shared pointer does not outlive the
    // window.
    SetTheMainForm(nullptr);
    form.reset();
    GameTest::TearDown();
  }
  // Gives null when the name finds no surface or one that is not a picture box. The tests use the
  // result unchecked, so pass only names of picture boxes.
  static platform::PictureBox* Box(const char* name) { return qobject_cast<platform::PictureBox*>(FindSurface(name)); }
  // The background of a surface, picture box or plain widget.
  static QColor Back(const char* name) {
    QWidget* w = FindSurface(name);
    if (auto* box = qobject_cast<platform::PictureBox*>(w)) return box->BackColor();
    // A missing surface gives an invalid QColor, which equals no real colour, so the comparison
    // fails instead of crashing.
    return w ? w->palette().color(QPalette::Window) : QColor();
  }

  std::unique_ptr<MainForm> form;
};

// Red sits in the lowest byte and blue in the highest of the three, the reverse of Qt's order:
// 0x5E938E is red 0x8E = 142, green 0x93 = 147, blue 0x5E = 94.
TEST(ColourParts, RedGreenAndBlueOfAStoredColour) {
  EXPECT_EQ(GetRed(0x030201), 1);
  EXPECT_EQ(GetGreen(0x030201), 2);
  EXPECT_EQ(GetBlue(0x030201), 3);
  EXPECT_EQ(GetBlue(0x01020000), 258) << "a value with a top byte keeps it in the blue part";
  // As a signed number this is -2147483633, and its remainder by 256 is -241, not the low byte's
  // 15.
  EXPECT_EQ(GetRed(static_cast<std::int32_t>(0x8000000F)), -241) << "the remainder keeps the sign";
  EXPECT_EQ(ToQColor(0x5E938E), QColor(142, 147, 94));
  EXPECT_EQ(FromQColor(QColor(142, 147, 94)), 0x5E938E);
}

TEST_F(ColourTest, TheNumberOfColoursFollowsTheDisplaysDepth) {
  // Two to the power of the depth. The counts are doubles because 2^32 does not fit in 32 bits.
  for (const auto& [bits, colours] : {std::pair{4, 16.0}, {8, 256.0}, {16, 65536.0}, {32, 4294967296.0}}) {
    App.DisplayBitsOverride = bits;
    EXPECT_EQ(GetSysColors(), colours) << bits;
  }
}

TEST_F(ColourTest, ShowColorsGivesEachSurfaceItsColour) {
  Options.TableEffect = 0;
  // Each option gets a different value, so a colour sent to the wrong surface shows up. The
  // surface named Table takes MatColor, not this one.
  Options.MainTableColor = 0x112233;
  Options.MatColor = 0x445566;
  Options.PegBoardColor = 0x778899;
  Options.ScoresheetBackColor = 0xAABBCC;
  Options.ScoresheetTextColor = 0x010203;
  ShowColors();
  EXPECT_EQ(Back("Table"), ToQColor(0x445566));
  EXPECT_EQ(Box("DiscardArea")->BackColor(), ToQColor(0x445566));
  EXPECT_EQ(Box("picpegwork")->BackColor(), ToQColor(0x778899));
  for (const char* name : {"PlayerArea", "OpponentArea", "DeckBox"})
    EXPECT_EQ(Box(name)->BackColor(), ToQColor(0x112233)) << name;
  for (const char* name : {"picScoresheet", "picRules"}) {
    EXPECT_EQ(Box(name)->BackColor(), ToQColor(0xAABBCC)) << name;
    EXPECT_EQ(Box(name)->ForeColor(), ToQColor(0x010203)) << name;
  }
  EXPECT_EQ(form->Client->BackColor(), ToQColor(0x112233)) << "the window's client surface";
}

TEST_F(ColourTest, WithTheTableEffectTheMainWindowKeepsItsBackground) {
  const QColor before = form->Client->BackColor();
  Options.TableEffect = -1;
  Options.MainTableColor = 0x0000FF;
  ShowColors();
  EXPECT_EQ(form->Client->BackColor(), before);
  EXPECT_EQ(Box("PlayerArea")->BackColor(), QColor(255, 0, 0)) << "the hand areas still take the colour";
}

TEST_F(ColourTest, FramesAlongTheEdgesOfABox) {
  platform::PictureBox* box = Box("picRules");
  // At 20 by 10 the last column is 19 and the last row 9. The samples lie mid-edge, away from the
  // corners where two edge colours meet.
  box->resize(20, 10);
  box->SetBackColor(QColor(200, 200, 200));
  const QColor grey(200, 200, 200), white(Qt::white), black(Qt::black), dark(96, 96, 96);
  // Reads the surface afresh on each call, so it sees the latest drawing.
  const auto at = [&](int x, int y) { return QColor(box->Surface().pixel(x, y)); };

  Effect3D(box, true, false);  // sunken: dark above and left
  EXPECT_EQ(at(10, 0), black);
  EXPECT_EQ(at(0, 5), black);
  EXPECT_EQ(at(10, 9), white);
  EXPECT_EQ(at(19, 5), white);
  EXPECT_EQ(at(10, 5), grey);

  Effect3D(box, false, true);  // raised, cleared first
  EXPECT_EQ(at(10, 0), white);
  EXPECT_EQ(at(0, 5), white);
  EXPECT_EQ(at(10, 9), dark);
  EXPECT_EQ(at(19, 5), dark);

  // With this set, all four edges turn black whichever way the frame is asked for. It stays set
  // for the pegboard check below, which must show no flat frame either.
  Options.No3D = -1;
  Effect3D(box, true, true);
  for (const QPoint p : {QPoint(10, 0), QPoint(0, 5), QPoint(10, 9), QPoint(19, 5)}) EXPECT_EQ(at(p.x(), p.y()), black);
  EXPECT_EQ(at(10, 5), grey);

  platform::PictureBox* peg = Box("picpegwork");
  peg->resize(20, 10);
  peg->SetBackColor(grey);
  Effect3D(peg, false, true);
  for (const QPoint p : {QPoint(10, 0), QPoint(0, 5), QPoint(10, 9), QPoint(19, 5)})
    EXPECT_EQ(QColor(peg->Surface().pixel(p)), grey) << "no frame at all on the pegboard";
}

TEST_F(ColourTest, OneRowOfMenusAddsNoHeight) {
  for (const char* menu :
       {"&Game", "&Player", "&Preferences", "&View", "&Admin", "&Online", "A&ssist", "&Explore", "&Help"})
    form->menuBar()->addMenu(menu);
  // Wide enough for the nine menus to fit in one row, the case where the offset is zero.
  form->resize(1000, 700);
  form->show();
  EXPECT_EQ(MenuBarOffset(), 0.0);
}

// LegalFontName does more than answer: when it accepts a name, it also puts the matching font on
// the hand area, so the order of these calls matters.
TEST_F(ColourTest, FontNamesMapToInstalledFreeFonts) {
  ASSERT_TRUE(QFontDatabase::families().contains("DejaVu Sans")) << "fonts-dejavu-core is needed";
  EXPECT_TRUE(LegalFontName("MS Shell Dlg"));
  EXPECT_TRUE(LegalFontName("Tahoma"));
  EXPECT_EQ(FindSurface("PlayerArea")->font().family(), "DejaVu Sans") << "the hand area keeps the usable name";
  // Case does not matter: the lower-case name is accepted and the family comes out in its
  // installed spelling.
  EXPECT_TRUE(LegalFontName("dejavu serif"));
  EXPECT_EQ(FindSurface("PlayerArea")->font().family(), "DejaVu Serif");
  EXPECT_FALSE(LegalFontName("No Such Font Here"));
  EXPECT_FALSE(LegalFontName(""));
  EXPECT_EQ(FindSurface("PlayerArea")->font().family(), "DejaVu Serif") << "a refused name changes nothing";

  EXPECT_EQ(FreeFontFor("MS Sans Serif"), "DejaVu Sans");
  // Either family passes, since which fonts are installed differs between machines.
  EXPECT_TRUE(QStringList({"Liberation Sans", "DejaVu Sans"}).contains(FreeFontFor("Arial")));
  EXPECT_TRUE(QStringList({"Liberation Serif", "DejaVu Serif"}).contains(FreeFontFor("Times New Roman")));
  EXPECT_TRUE(QStringList({"Liberation Mono", "DejaVu Sans Mono"}).contains(FreeFontFor("Courier New")));
}

TEST_F(ColourTest, TheSystemsStatusFontIsUsable) {
  EXPECT_GT(GetSystemDefaultFontSize(), 0.0);
  const QString name = GetSystemDefaultFontName();
  EXPECT_FALSE(name.isEmpty());
  EXPECT_LE(name.size(), 31);
}

}  // namespace
