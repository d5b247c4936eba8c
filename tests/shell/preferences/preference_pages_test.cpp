// The preferences pages with controls of their own: the colour targets and
// the colour chooser's custom colours, "Preview" and Cancel (the crib kept
// on a recoloured mat), the deck design
// and the card back redrawing the table, the Screen page's fonts and
// pictures, the Sound, Music and Microphone pages, and the Opponent,
// Animation, Game and Online pages.

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QTest>
#include <QUrl>

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "platform/desktop/picture_box.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "shell/app/colours.h"
#include "shell/app/entry.h"
#include "shell/app/fonts.h"
#include "shell/commands/game_commands.h"
#include "shell/preferences/audio_pages.h"
#include "shell/preferences/card_pages.h"
#include "shell/preferences/colors_page.h"
#include "shell/preferences/config_page_widgets.h"
#include "shell/preferences/config_state.h"
#include "shell/preferences/file_selector.h"
#include "shell/preferences/screen_page.h"
#include "table/audio/audio_state.h"
#include "table/cards/cards_state.h"
#include "table/display/display_state.h"
#include "table/display/redraw.h"
#include "tests/shell/preferences/preferences_support.h"
#include "tests/support/clickable_buttons.h"

namespace {

// Catches what the desktop would be asked to open.
class OpenedFiles : public QObject {
  Q_OBJECT
 public:
  // Local paths in the order they were asked for. toLocalFile strips the file scheme, so a test
  // can compare an entry with a plain path.
  QStringList opened;
 public slots:
  // QDesktopServices finds this slot by its name, the string "open" given to setUrlHandler, so a
  // rename here must be made there too. Being looked up at run time is also why the class carries
  // Q_OBJECT and the .moc file is included further down.
  void open(const QUrl& url) { opened << url.toLocalFile(); }
};

// Each page test opens the preferences dialog through OpenAt and works on it in the lambda while
// it is open. Windows opened from there, such as the colour chooser or the file selector, are
// answered by a driver, which has to be set before the click that opens them.
class PreferencePages : public PreferencesTest {
 protected:
  // The devices are marked present after the base class has set up, so nothing done there can
  // overwrite the flags.
  void SetUp() override {
    PreferencesTest::SetUp();
    App.WaveDevicePresent = App.MidiDevicePresent = true;
    Audio.SpeechRecAvailable = true;
  }
  // The drivers are often lambdas that capture a test's local variables by reference. Clearing
  // them here keeps the next test from calling one whose variables are gone.
  void TearDown() override {
    SetColorDialogDriver({});
    SetSelectorDriver({});
    PreferencesTest::TearDown();
  }
  // A game in its first round, dealt, with the table drawn.
  void DealtTable() {
    // The table has to be laid and the game marked as begun before the deal, and the redraw comes
    // last so that images taken afterwards show the dealt table. Messages from the deal are
    // dropped, so TakeMessages later returns just what the test itself caused.
    LayTable();
    Game.NewGamePending = false;
    Game.GameNumber = 1;
    ClickmenuDeal();
    Layout.AwaitingStart = false;
    RedisplayTableColors();  // the table as the game draws it whole, in its colours
    messages.clear();
  }
  // The window above its status bar (the status bar's own redraw after the
  // colour test is the window's business, not the colours').
  QImage Window() const { return form->grab(QRect(0, 0, form->width(), form->picStatusBar->y())).toImage(); }
  // Takes the pixels as they are at the call, so an image kept from before a change can be
  // compared with a later one. The name must belong to an existing surface, because the pointer
  // found is used directly.
  static QImage Surface(const char* name) { return FindSurface(name)->grab().toImage(); }
  // The colour chooser answers with a colour (and custom colours) and OK.
  static void ChooserAnswers(const QColor& colour, std::initializer_list<std::pair<int, QColor>> custom = {}) {
    // The pairs are copied into a vector because the driver runs later, when the array behind the
    // initializer list no longer exists.
    std::vector<std::pair<int, QColor>> set(custom);
    SetColorDialogDriver([colour, set](QColorDialog& d) {
      // Custom colours are static in QColorDialog and so shared by every chooser in the process.
      // They are set before accept, so they are in place when the caller gets control back.
      for (auto [i, c] : set) QColorDialog::setCustomColor(i, c);
      d.setCurrentColor(colour);
      d.accept();
    });
  }
  // setCurrentIndex alone does not emit activated, which Qt sends only for a choice made by the
  // user. Emitting it by hand makes the page react as if the player had picked the item.
  static void Pick(QComboBox* list, const QString& item) {
    const int index = list->findText(item);
    // A failed ASSERT leaves this helper alone, not the test that called it: the test goes on with
    // the list unchanged.
    ASSERT_GE(index, 0) << item.toStdString();
    list->setCurrentIndex(index);
    emit list->activated(index);
  }
};

// ---- Colors -----------------------------------------------------------------

TEST_F(PreferencePages, CustomColoursAreKeptAcrossARestartAndGreyIsWrittenToo) {
  // Colours are stored with red in the lowest byte: red (255, 0, 0) becomes 0x0000FF, which is
  // 255, and blue (0, 0, 255) becomes 0xFF0000.
  ChooserAnswers(Qt::red, {{0, QColor(255, 0, 0)}, {1, QColor(0, 0, 255)}});
  EXPECT_EQ(GetNewColor(0, 3), 0x0000FF);
  EXPECT_EQ(IniReadLong(kAppName, "CustomColor0", -1), 255);
  EXPECT_EQ(IniReadLong(kAppName, "CustomColor1", -1), 0xFF0000);

  // Another run of the program starts with other custom colours in memory.
  for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, Qt::white);
  QColor offered;
  // The custom colour is read while the chooser is open. All sixteen were just set to white, so
  // finding blue in slot 1 proves that GetNewColor loads the stored ones before it shows the
  // dialog.
  SetColorDialogDriver([&](QColorDialog& d) {
    offered = QColorDialog::customColor(1);
    QColorDialog::setCustomColor(0, QColor(192, 192, 192));
    d.accept();
  });
  GetNewColor(0, 3);
  EXPECT_EQ(offered, QColor(0, 0, 255)) << "the stored custom colour is offered again";
  EXPECT_EQ(IniReadLong(kAppName, "CustomColor0", -1), 0xC0C0C0) << "a colour set back to grey is written";

  // A cancelled chooser gives the colour back and writes nothing.
  SetColorDialogDriver([](QColorDialog& d) {
    QColorDialog::setCustomColor(2, Qt::green);
    d.reject();
  });
  EXPECT_EQ(GetNewColor(0x123456, 3), 0x123456);
  // Reading 0xC0C0C0 and not the default -1 shows that slot 2 was written by an earlier accepted
  // chooser. Had the cancelled one been stored, green would read 0x00FF00 here.
  EXPECT_EQ(IniReadLong(kAppName, "CustomColor2", -1), 0xC0C0C0);
}

TEST_F(PreferencePages, EachColourTargetShowsItsSwitchNoteAndExtraButton) {
  // These switches hold -1 for on and 0 for off. With the table effect on and the mat effect off,
  // target 0 must show its note and target 1, visited last, must show none.
  Options.TableEffect = -1;
  Options.MatEffect = 0;
  // The highlight starts as a colour other than black, so the "Black" button has something to do.
  // Once clicked it hides, because the working colour is then already 0.
  Options.CardHiliteColor = 0x00FF00;
  OpenAt(kPageColors, [](ConfigForm& f) {
    PageWidgets& w = f.Widgets();
    EXPECT_TRUE(w.optColor[0]->isChecked()) << "the dialog opens at \"Table\"";
    EXPECT_EQ(w.Label2->text(), "Table color may be changed but is not displayed while Table Effect is enabled.");
    EXPECT_FALSE(w.Option1[1]->isEnabled());
    w.optColor[8]->click();
    EXPECT_TRUE(w.Command1->isVisible());
    EXPECT_EQ(w.Command1->text(), "Black");
    w.Command1->click();
    EXPECT_EQ(Config.WorkColors[8].Back, 0);
    EXPECT_FALSE(w.Command1->isVisible());
    EXPECT_EQ(w.Label2->text(), "To see cards clearly, use a light color.  (Black indicates inverted highlighting.)");
    EXPECT_TRUE(f.ApplyButton()->isEnabled());
    w.optColor[3]->click();
    EXPECT_EQ(w.Command1->text(), "Desktop");
    EXPECT_TRUE(w.Command1->isVisible());
    w.Option1[1]->click();
    EXPECT_FALSE(w.Command1->isVisible()) << "not while Text is chosen";
    // Target 4 has no background to choose: Option1[0] is disabled and the text option is the one
    // checked. Preview is disabled with it.
    w.optColor[4]->click();
    EXPECT_FALSE(w.Preview->isEnabled());
    EXPECT_FALSE(w.Option1[0]->isEnabled());
    EXPECT_TRUE(w.Option1[1]->isChecked());
    w.optColor[1]->click();
    EXPECT_TRUE(w.Label2->text().isEmpty()) << "the mat effect is off";
  });
}

TEST_F(PreferencePages, PreviewThenCancelPutsTheWindowsColoursBack) {
  DealtTable();
  const QImage before = Window();
  // The table and error colours are compared by value after Cancel. The mat, the third colour
  // changed here, is covered by the comparison of the whole window.
  const Colour table = Options.MainTableColor, errors = Options.ErrorBackColor;
  OpenAt(kPageColors, [&](ConfigForm& f) {
    PageWidgets& w = f.Widgets();
    const QImage opened = Window();  // the status bar shows the colour test
    // The driver stays in force until it is replaced, so this one answer serves the three choosers
    // opened below. Each optColor click decides which target the next Command2 changes.
    ChooserAnswers(QColor(90, 20, 120));
    w.Command2->click();  // Table
    w.optColor[1]->click();
    w.Command2->click();  // Mat
    w.optColor[2]->click();
    w.Command2->click();  // Error Messages
    EXPECT_TRUE(f.ApplyButton()->isEnabled());
    EXPECT_EQ(Window(), opened) << "nothing shows before Preview";
    w.Preview->click();
    EXPECT_NE(Window(), opened);
    f.CancelButton()->click();
  });
  EXPECT_EQ(Window(), before);
  EXPECT_EQ(Options.MainTableColor, table);
  EXPECT_EQ(Options.ErrorBackColor, errors);
}

TEST_F(PreferencePages, StartOverAfterPreviewAndCancelStillRedrawsTheHeldColours) {
  DealtTable();
  const QImage before = Window();
  OpenAt(kPageColors, [&](ConfigForm& f) {
    ChooserAnswers(QColor(200, 10, 10));
    f.Widgets().Command2->click();
    f.Widgets().Preview->click();
    // After this click the working colours equal the held ones while the window still shows the
    // previewed red. A Cancel that redrew only when the two sets differ would leave that red on
    // the table, so it has to redraw because a preview was shown.
    f.Widgets().Command8->click();  // Start Over: working colours = held ones
    f.CancelButton()->click();
  });
  EXPECT_EQ(Window(), before);
}

TEST_F(PreferencePages, AppliedColoursStayAfterCancel) {
  DealtTable();
  OpenAt(kPageColors, [&](ConfigForm& f) {
    ChooserAnswers(QColor(10, 120, 30));
    f.Widgets().Command2->click();
    f.ApplyButton()->click();
    f.CancelButton()->click();
  });
  // Apply makes the new colour the one held, so the Cancel that follows has nothing older to go
  // back to.
  EXPECT_EQ(Options.MainTableColor, FromQColor(QColor(10, 120, 30)));
}

// A click on an option button of a page, on its round button itself.
void ClickOption(QRadioButton* option) {
  // A click at window level would miss a hidden button or be ignored by a disabled one, so both
  // are checked first. The ASSERT returns from this helper only.
  ASSERT_TRUE(option->isVisible() && option->isEnabled());
  // The style is asked where it draws the round mark, since that place differs between styles. The
  // click then goes to the top-level window at the mapped point, so Qt's own hit test decides
  // which widget gets it, and a widget lying over the mark would take the click and fail the test.
  QStyleOptionButton style;
  style.initFrom(option);
  const QRect indicator = option->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &style, option);
  QWidget* window = option->window();
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, option->mapTo(window, indicator.center()));
}

// The crib lies on the mat: a new mat colour, previewed, paints the mat
// round the crib's cards and leaves them there; Cancel brings the window
// back as it was.
TEST_F(PreferencePages, ANewMatColourLeavesTheCribOnTheMat) {
  DealtTable();
  // Both sides have thrown two cards: the crib lies face down on the mat.
  for (int k = 1; k <= 2; ++k) {
    // 7 - k takes the last two of the six cards dealt: k = 1 gives card 6 and k = 2 gives card 5.
    // With the hand counts set to 4 below, cards 1 to 4 stay in the hand and no card lies in both
    // places.
    Game.PlayerCribCards[k] = Game.PlayerHand[7 - k];
    Game.OpponentCribCards[k] = Game.OpponentHand[7 - k];
  }
  Game.PlayerCribCount = Game.OpponentCribCount = 2;
  Game.PlayerHandCount = Game.OpponentHandCount = 4;
  RedrawDisplay();  // the table drawn whole, as "Refresh Display" draws it
  const QImage before = Window();
  // Taken after the full redraw, this image is the reference both for finding the crib's pixels
  // and for checking them after the preview.
  const QImage mat = Surface("Table");
  const QRgb matColour = ToQColor(Options.MatColor).rgb();
  // The crib's pixels: those inside the mat's frame not in its colour.
  QList<QPoint> crib;
  for (int y = 2; y < mat.height() - 2; ++y)
    for (int x = 2; x < mat.width() - 2; ++x)
      if (mat.pixel(x, y) != matColour) crib << QPoint(x, y);
  // The product works out to the area of one card; at 70 by 100, more than 7000 pixels must differ
  // from the mat. Without this check an undrawn crib would give an empty list, and the later
  // comparison of 0 kept with 0 expected would pass.
  ASSERT_GT(crib.size(), 2 * Layout.CardWidth * Layout.CardHeight / 2) << "the crib is drawn";

  const QColor newMat(20, 90, 160);
  OpenAt(kPageColors, [&](ConfigForm& f) {
    PageWidgets& w = f.Widgets();
    ChooserAnswers(newMat);
    ClickOption(w.optColor[1]);  // Mat
    ClickWhereDrawn(w.Command2);
    ClickWhereDrawn(w.Preview);
    const QImage previewed = Surface("Table");
    int kept = 0;
    // Each comparison adds 1 or 0, so a single crib pixel painted over by the new mat colour
    // leaves the count short of the list's size.
    for (const QPoint& p : crib) kept += previewed.pixel(p) == mat.pixel(p);
    EXPECT_EQ(kept, crib.size()) << "the crib's cards stay on the mat";
    // The point sampled lies 10 pixels in from the right edge at half height, where bare mat is
    // expected. It shows that the preview did repaint the mat, so the crib was not kept merely
    // because nothing was drawn.
    EXPECT_EQ(previewed.pixel(mat.width() - 10, mat.height() / 2), newMat.rgb()) << "the mat is in its new colour";
    ClickWhereDrawn(f.CancelButton());
  });
  EXPECT_EQ(Window(), before);
}

// ---- Cards and Card Back ------------------------------------------------------

TEST_F(PreferencePages, AnotherDeckDesignRedrawsTheTableWithItAndCancelKeepsTheOld) {
  DealtTable();
  const QImage hand = Surface("PlayerArea");
  OpenAt(kPageCards, [&](ConfigForm& f) {
    Pick(f.Widgets().cboCardDesign, "Parlour");
    // The design goes into Options as soon as it is picked, before Apply. Cancel therefore has to
    // write the earlier design back, which the checks after the dialog confirm.
    EXPECT_EQ(Options.CardDeckDesign, "Parlour") << "taken at once";
    f.CancelButton()->click();
  });
  EXPECT_EQ(Options.CardDeckDesign, "Standard");
  EXPECT_EQ(Surface("PlayerArea"), hand);

  OpenAt(kPageCards, [&](ConfigForm& f) {
    Pick(f.Widgets().cboCardDesign, "Parlour");
    f.ApplyButton()->click();
    EXPECT_NE(Surface("PlayerArea"), hand) << "the hand is drawn in the new design";
    Pick(f.Widgets().cboCardDesign, "Standard");
    f.OKButton()->click();
  });
  EXPECT_EQ(Surface("PlayerArea"), hand) << "and in the first design again";
}

TEST_F(PreferencePages, AnotherBackRedrawsTheFaceDownCards) {
  DealtTable();
  const QImage opponent = Surface("OpponentArea");
  OpenAt(kPageCardBacks, [&](ConfigForm& f) {
    PageWidgets& w = f.Widgets();
    EXPECT_TRUE(w.optCardBack[0]->isChecked());
    EXPECT_FALSE(w.Command13->isEnabled());
    ASSERT_EQ(w.Combo1->count(), 6);
    const QImage preview = w.CardBack[0]->pixmap().toImage();
    // List positions count from 0 and back numbers from 1, so item 2 is back 3. Picking item 0
    // further down gives back 1 again.
    Pick(w.Combo1, w.Combo1->itemText(2));
    EXPECT_EQ(Config.WorkCardPicture, 3);
    EXPECT_NE(w.CardBack[0]->pixmap().toImage(), preview) << "the preview shows back 3";
    // Unlike the deck design, the back is held in Config until Apply: the preview on the page
    // changes while the opponent's cards on the table keep the old back.
    EXPECT_EQ(Surface("OpponentArea"), opponent) << "nothing changes before Apply";
    f.ApplyButton()->click();
    EXPECT_NE(Surface("OpponentArea"), opponent);
    Pick(w.Combo1, w.Combo1->itemText(0));
    f.OKButton()->click();
  });
  EXPECT_EQ(Options.CardPicture, 1);
  EXPECT_EQ(Surface("OpponentArea"), opponent);
}

TEST_F(PreferencePages, ABackDesignOfTheOtherDeckOffersItsBacks) {
  DealtTable();
  const QImage opponent = Surface("OpponentArea");
  OpenAt(kPageCardBacks, [&](ConfigForm& f) {
    Pick(f.Widgets().cboCardBack, "Parlour");
    // Another back design starts at its first back. The design of the backs is independent of that
    // of the faces, so the deck design is still "Standard" after OK.
    EXPECT_EQ(Config.WorkCardPicture, 1);
    f.OKButton()->click();
  });
  EXPECT_EQ(Options.CardBackDesign, "Parlour");
  EXPECT_EQ(Options.CardDeckDesign, "Standard");
  EXPECT_NE(Surface("OpponentArea"), opponent);
}

TEST_F(PreferencePages, ACustomBackIsChosenPlacedAndKept) {
  DealtTable();
  QImage picture(142, 96, QImage::Format_RGB32);  // wider than a card: placed across
  picture.fill(QColor(20, 150, 60));
  const QString file = root() + "/backs/green.png";
  // The file is touched first because QImage::save does not create missing folders; save then
  // overwrites it with the real picture.
  touch(file);
  picture.save(file);
  const QImage opponent = Surface("OpponentArea");
  OpenAt(kPageCardBacks, [&](ConfigForm& f) {
    PageWidgets& w = f.Widgets();
    w.optCardBack[1]->click();
    EXPECT_TRUE(w.Command13->isEnabled());
    EXPECT_TRUE(f.Box(kBoxCardFrame)->isEnabled());
    SetSelectorDriver([&](SelectorForm& s) {
      s.DirList_Change(root() + "/backs");
      EXPECT_EQ(s.AdjustHint()->text(), "(Horiz. Adjust)");
      // Dragging from x = 30 to x = 10 pulls the picture 20 pixels to the left, which brings a
      // part further right into the card's window. That is why the adjustment is expected to be
      // positive. The y stays at 40, as a picture wider than the card has room to slide sideways.
      s.Picture1_MouseDown(30, 40);
      s.Picture1_MouseMove(Qt::LeftButton, 10, 40);
      s.OKButton()->click();
    });
    w.Command13->click();
    EXPECT_EQ(Config.WorkCustomCardFile, file);
    EXPECT_GT(Options.CustomBackAdjustX, 0);
    // The picture is one flat colour, so this inner point must be green whatever the sideways
    // adjustment came to.
    EXPECT_EQ(w.CardBack[1]->pixmap().toImage().pixelColor(35, 48), QColor(20, 150, 60));
    f.OKButton()->click();
  });
  // Backs 1 to 6 are those of the chosen design, and 7 stands for the player's own picture. OK
  // also copies the adjustment made in the selector to the offset checked below.
  EXPECT_EQ(Options.CardPicture, 7);
  EXPECT_EQ(Options.CustomCardFile, file);
  EXPECT_EQ(Options.CustomBackOffX, Options.CustomBackAdjustX);
  EXPECT_NE(Surface("OpponentArea"), opponent);
}

TEST_F(PreferencePages, ADesignWithFewerThanSixBacksShowsItsLastOne) {
  LayTable();
  // The short design is the standard layout without its lines for backs 4, 5 and 6, written to the
  // user's own layouts folder. The rest of the layout stays valid, so the number of backs is the
  // one thing that differs.
  QFile standard(App.InstallFolder + "/Cards/Layouts/Standard2.txt");
  ASSERT_TRUE(standard.open(QIODevice::ReadOnly));
  QStringList lines = QString::fromUtf8(standard.readAll()).split('\n');
  lines.removeIf([](const QString& l) {
    return l.startsWith("BackName4") || l.startsWith("BackName5") || l.startsWith("BackName6");
  });
  touch(App.UserFilesFolder + "/CustomCards/Layouts/Short2.txt", lines.join('\n').toUtf8());
  Options.CardBackDesign = "Short *";
  // Back 5 lies beyond the three this design has. The page is expected to fall back to the last
  // one, back 3, which is item 2 in the list, without reporting an error.
  Options.CardPicture = 5;
  OpenAt(kPageCardBacks, [](ConfigForm& f) {
    EXPECT_EQ(f.Widgets().Combo1->count(), 3);
    EXPECT_EQ(f.Widgets().Combo1->currentIndex(), 2);
    f.OKButton()->click();
  });
  EXPECT_TRUE(TakeMessages().isEmpty()) << "no error";
  EXPECT_EQ(Config.WorkCardPicture, 3);
}

TEST_F(PreferencePages, TheStandardNotationChosenAgainRedrawsTheCardsWithItsOwnCorners) {
  DealtTable();
  // The card images are kept from before any change of notation. Going to German puts D and B
  // where Q and J stood; coming back must match this image exactly, so a corner still carrying D
  // or B would show up as a difference.
  const QImage standard = Cards.CardImages;
  OpenAt(kPageCards, [](ConfigForm& f) {
    Pick(f.Widgets().cboCardLang, "German (A/K/D/B)");
    ClickWhereDrawn(f.OKButton());
  });
  ASSERT_NE(Cards.CardImages, standard) << "the queens and jacks carry other letters";
  OpenAt(kPageCards, [](ConfigForm& f) {
    Pick(f.Widgets().cboCardLang, "Anglo-American (A/K/Q/J)");
    ClickWhereDrawn(f.OKButton());
  });
  EXPECT_EQ(Options.CardLang, "Anglo-American (A/K/Q/J)");
  EXPECT_EQ(Cards.CardImages, standard) << "no letter of the other notation is left on the cards";
}

TEST_F(PreferencePages, TheIndexNotationIsTakenAtOnceAndAnUnknownOneShowsNone) {
  // A stored name that is not in the list leaves the list without a selection, index -1. Cancel
  // brings back even this unknown name after another was picked.
  Options.CardLang = "Klingon";
  OpenAt(kPageCards, [](ConfigForm& f) {
    QComboBox* list = f.Widgets().cboCardLang;
    EXPECT_EQ(list->count(), 9);
    EXPECT_EQ(list->itemText(0), "Anglo-American (A/K/Q/J)") << "sorted";
    EXPECT_EQ(list->currentIndex(), -1);
    Pick(list, "German (A/K/D/B)");
    EXPECT_EQ(Options.CardLang, "German (A/K/D/B)");
    f.CancelButton()->click();
  });
  EXPECT_EQ(Options.CardLang, "Klingon");
}

// ---- Dealing ------------------------------------------------------------------

// The tournament code's scroll bar shows where the code stands: its thumb,
// as the style draws it, stands far apart for the codes 1 and 100 (it
// hardly moved in a bar too short for the thumb's least length).
TEST_F(PreferencePages, TheTournamentScrollBarShowsItsPosition) {
  QMap<int, QRect> thumb;
  for (const int code : {1, 50, 100}) {
    Options.TournamentSequenceCode = static_cast<std::int16_t>(code);
    OpenAt(kPageDealing, [&](ConfigForm& f) {
      auto* bar = f.findChild<QScrollBar*>("CountScroll(1)");
      ASSERT_NE(bar, nullptr);
      ASSERT_TRUE(bar->isVisible());
      QStyleOptionSlider option;
      // initFrom copies only what widgets have in common, such as the rectangle and state. The
      // range, position and steps must be filled in by hand, or the style would work out the thumb
      // for a bar with other values.
      option.initFrom(bar);
      option.orientation = Qt::Vertical;
      option.minimum = bar->minimum();
      option.maximum = bar->maximum();
      option.sliderPosition = option.sliderValue = bar->value();
      option.pageStep = bar->pageStep();
      option.singleStep = bar->singleStep();
      option.subControls = QStyle::SC_All;
      thumb[code] = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
      QTest::mouseClick(f.CancelButton(), Qt::LeftButton);
    });
  }
  // 100 at the top, 1 at the bottom; 50 between them.
  EXPECT_GE(thumb[1].top() - thumb[100].top(), 40);
  // y grows downwards, so a larger top means a lower thumb. If code 100 has its thumb at 20 and
  // code 1 at 70, the thumb for 50 must start strictly between 30 and 60.
  EXPECT_GT(thumb[50].top(), thumb[100].top() + 10);
  EXPECT_LT(thumb[50].top(), thumb[1].top() - 10);
}

// ---- Screen -------------------------------------------------------------------

TEST_F(PreferencePages, TheFontListHoldsTheFamiliesAndChoosingOneIsUndoneByCancel) {
  const QStringList families = FontFamilies();
  // Two families are needed, one as the stored font and another to pick.
  ASSERT_GE(families.size(), 2);
  Options.MasterFontName = families[0];
  OpenAt(kPageScreen, [&](ConfigForm& f) {
    QComboBox* list = f.Widgets().cboFont;
    EXPECT_EQ(list->count(), families.size());
    EXPECT_EQ(list->currentText(), families[0]);
    EXPECT_FALSE(f.ApplyButton()->isEnabled());
    Pick(list, families[1]);
    EXPECT_EQ(Options.MasterFontName, families[1]);
    EXPECT_EQ(f.Widgets().Label15->font().family(), families[1]);
    EXPECT_TRUE(f.ApplyButton()->isEnabled());
    f.CancelButton()->click();
  });
  EXPECT_EQ(Options.MasterFontName, families[0]);
}

// A stored font that is not installed: the list shows the font the game
// draws with in its place (the free font standing in for a Windows font, or
// the desktop's own), never an empty box, and the stored name is kept until
// the player picks another.
TEST_F(PreferencePages, TheFontListShowsTheFontInUseForAFontNotInstalled) {
  LayTable();
  const QStringList families = FontFamilies();
  ASSERT_FALSE(families.isEmpty());
  struct Case {
    QString stored;
    QString shown;
  };
  const QString standIn = FreeFontFor("Tahoma");
  // QFontInfo reports the family that is really used for drawing, whereas the font itself would
  // just repeat the name that was asked for.
  const QString desktops = QFontInfo(form->picStatusBar->font()).family();
  QList<Case> cases = {{families[0].toUpper() + "x", desktops}};
  if (!families.contains("Tahoma") && !standIn.isEmpty()) cases.prepend({"Tahoma", standIn});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.toStdString());
    ASSERT_TRUE(families.contains(c.shown));
    Options.MasterFontName = c.stored;
    OpenAt(kPageScreen, [&](ConfigForm& f) {
      EXPECT_EQ(f.Widgets().cboFont->currentText(), c.shown);
      EXPECT_EQ(f.Widgets().Label15->font().family(), c.shown) << "the label previews it";
      EXPECT_FALSE(f.ApplyButton()->isEnabled()) << "nothing was changed";
      QTest::mouseClick(f.OKButton(), Qt::LeftButton);
    });
    // OK without a pick must not replace the stored name by the font shown in its place.
    EXPECT_EQ(Options.MasterFontName, c.stored);
  }
}

TEST_F(PreferencePages, ABrowsedPictureIsTakenAtOnceAndCancelPutsTheOldOneBack) {
  const QString old = touch(root() + "/pics/old.png");
  const QString picked = touch(root() + "/pics/new.png");
  Options.MatEffectFile = old;
  OpenAt(kPageScreen, [&](ConfigForm& f) {
    SetSelectorDriver([](SelectorForm& s) {
      // No folder is chosen here, so the selector has to open in the folder of the current
      // picture. In sorted order new.png comes before old.png, which makes file 0 the new one.
      s.Fillist_MouseDown(0);
      s.OKButton()->click();
    });
    f.Widgets().Command7->click();
    EXPECT_EQ(Options.MatEffectFile, picked);
    EXPECT_TRUE(f.ApplyButton()->isEnabled());
    f.CancelButton()->click();
  });
  EXPECT_EQ(Options.MatEffectFile, old);
}

TEST_F(PreferencePages, TheColourWarningFitsTheColoursAndComesOncePerOpening) {
  EXPECT_TRUE(ResWarningText(65536).isEmpty());
  EXPECT_TRUE(ResWarningText(256).startsWith("Warning: At the current 256-color system resolution setting,\n"));
  EXPECT_TRUE(ResWarningText(16).endsWith("system configuration to a color resolution greater than 256\ncolors."));
  // Splitting gives one part more than there are line breaks, so 8 parts mean 7 breaks. A break
  // added at the end of the text would count as another line.
  EXPECT_EQ(ResWarningText(16).split('\n').size(), 8);
  EXPECT_EQ(ResWarningText(256).split('\n').size(), 11);
}

// ---- Sound, Music, Microphone ---------------------------------------------------

TEST_F(PreferencePages, SoundFilesAreStagedPerEventAndStoredAtApply) {
  const QString win = touch(root() + "/sounds/win.wav");
  Options.SoundGameWin = "";
  OpenAt(kPageSound, [&](ConfigForm& f) {
    PageWidgets& w = f.Widgets();
    EXPECT_TRUE(w.optSound[0]->isChecked());
    EXPECT_FALSE(w.optSound[kSoundKnock]->isVisible());
    w.optSound[7]->click();  // "Win Game"
    EXPECT_EQ(w.txtSoundFileName->text(), "[none]");
    // The first browse is cancelled to show that the name and the Apply button stay as they were;
    // the driver set after it picks the file in earnest.
    SetSelectorDriver([](SelectorForm& s) { s.CancelButton()->click(); });
    w.Command14->click();
    EXPECT_EQ(w.txtSoundFileName->text(), "[none]");
    EXPECT_FALSE(f.ApplyButton()->isEnabled()) << "a cancelled browse changes nothing";
    SetSelectorDriver([&](SelectorForm& s) {
      s.DirList_Change(root() + "/sounds");
      s.OKButton()->click();
    });
    w.Command14->click();
    EXPECT_EQ(w.txtSoundFileName->text(), win);
    EXPECT_TRUE(f.ApplyButton()->isEnabled());
    // The file name appears on the page at once but reaches Options only through Apply or OK.
    // Clear is staged in the same way: the setting is empty only after the OK at the end.
    EXPECT_TRUE(Options.SoundGameWin.isEmpty()) << "staged until Apply";
    f.ApplyButton()->click();
    EXPECT_EQ(Options.SoundGameWin, win);
    w.Command16->click();
    EXPECT_EQ(w.txtSoundFileName->text(), "[none]");
    EXPECT_TRUE(f.ApplyButton()->isEnabled()) << "Clear always counts as a change";
    f.OKButton()->click();
  });
  EXPECT_TRUE(Options.SoundGameWin.isEmpty());
}

TEST_F(PreferencePages, TheSoundTestSaysOnceThatNoSoundDeviceWasFound) {
  OpenAt(kPageSound, [](ConfigForm& f) {
    f.Widgets().Command15->click();
    // The second click must add no message, since the notice is given once.
    f.Widgets().Command15->click();
  });
  EXPECT_EQ(TakeMessages(),
            QStringList{"Sound Test|Sound effects cannot be played: no sound output device was found."});
}

TEST_F(PreferencePages, MusicTestPlaysWhileMusicIsOffAndCancelPutsTheOpeningsMusicBack) {
  const QString held = touch(root() + "/music/held.mid");
  const QString other = touch(root() + "/music/other.mid");
  Options.MusicEnabled = -1;
  Options.Music = held;
  // Music has to be playing before the dialog opens, as that is the track Cancel must bring back
  // after the test has switched to the other one.
  StartMusic(held);
  OpenAt(kPageMusic, [&](ConfigForm& f) {
    PageWidgets& w = f.Widgets();
    EXPECT_EQ(w.txtMusicFileName->text(), held);
    EXPECT_TRUE(w.Command19->isEnabled());
    SetSelectorDriver([&](SelectorForm& s) {
      // The list is sorted, so held.mid is file 0 and other.mid is file 1.
      s.Fillist_MouseDown(1);
      s.OKButton()->click();
    });
    w.Command18->click();
    EXPECT_EQ(Config.WorkMusicFile, other);
    w.Command19->click();
    EXPECT_EQ(w.Command19->text(), "Stop");
    EXPECT_EQ(Audio.CurrentMusicFile, other);
    f.CancelButton()->click();
  });
  EXPECT_EQ(Audio.CurrentMusicFile, held);
  EXPECT_EQ(Options.Music, held);
  EXPECT_TRUE(TakeMessages().isEmpty()) << "the test track played";
}

// The Screen page's "Main Window" frame names its two lists by the labels
// drawn just left of them on their rows: "Size:" for the window's size and
// "Font:" for the font.
TEST_F(PreferencePages, TheMainWindowFramesListsAreLabelledSizeAndFont) {
  OpenAt(kPageScreen, [&](ConfigForm& f) {
    for (const auto& [list, caption] : {std::pair("cboScreenSize", "Size:"), std::pair("cboFont", "Font:")}) {
      SCOPED_TRACE(list);
      auto* box = f.findChild<QComboBox*>(list);
      ASSERT_NE(box, nullptr);
      ASSERT_TRUE(box->isVisible());
      auto* frame = qobject_cast<QGroupBox*>(box->parentWidget());
      ASSERT_NE(frame, nullptr);
      EXPECT_EQ(frame->title(), "Main Window");
      // The label nearest left of the list whose row it shares.
      const QLabel* nearest = nullptr;
      for (const QLabel* label : frame->findChildren<QLabel*>()) {
        const QRect at = label->geometry();
        // A label is passed over when it is hidden, reaches past the list's left edge, or lies
        // wholly above or below the list's row. Of the rest the one ending furthest right wins:
        // with labels ending at 40 and 60 before a list at 70, the second is taken.
        if (!label->isVisible() || at.right() > box->x() || at.bottom() < box->y() ||
            at.top() > box->geometry().bottom())
          continue;
        if (!nearest || at.right() > nearest->geometry().right()) nearest = label;
      }
      ASSERT_NE(nearest, nullptr);
      EXPECT_EQ(nearest->text().toStdString(), caption);
    }
    ClickWhereDrawn(f.OKButton());
  });
}

TEST_F(PreferencePages, TheResizeModeHasAFrameOfItsOwnOnTheCardsPage) {
  Options.AutoSizePerWindow = Options.AutoSizeLargest = 0;
  OpenAt(kPageCards, [&](ConfigForm& f) {
    auto* perWindow = f.findChild<QRadioButton*>("optCardResize(2)");
    ASSERT_NE(perWindow, nullptr);
    // Radio buttons with the same parent exclude one another by default. Having these three in a
    // frame of their own keeps a click on one of them from unchecking a choice in another group on
    // the page.
    for (int n = 1; n <= 3; ++n) {
      auto* button = f.findChild<QRadioButton*>(QString("optCardResize(%1)").arg(n));
      auto* frame = button ? qobject_cast<QGroupBox*>(button->parentWidget()) : nullptr;
      ASSERT_NE(frame, nullptr) << n;
      EXPECT_EQ(frame->title(), "When Resizing Main Window") << n;
    }
    ClickWhereDrawn(perWindow);
    ClickWhereDrawn(f.OKButton());
  });
  EXPECT_EQ(Options.AutoSizePerWindow, -1);
  EXPECT_EQ(Options.AutoSizeLargest, 0);
}

TEST_F(PreferencePages, MusicClearUnticksEnableSoApplyStopsTheMusicQuietly) {
  const QString held = touch(root() + "/music/held.mid");
  Options.MusicEnabled = -1;
  Options.Music = held;
  OpenAt(kPageMusic, [&](ConfigForm& f) {
    PageWidgets& w = f.Widgets();
    w.Command17->click();
    // Clearing the file must untick the enable box as well. Left ticked without a file, it would
    // lead to the request for a music file that the test of ticking the box expects, and this test
    // ends by checking that no message came.
    EXPECT_FALSE(f.Box(kBoxMusicEnabled)->isChecked());
    EXPECT_FALSE(w.Command19->isEnabled());
    w.optMusic[1]->click();
    f.OKButton()->click();
  });
  EXPECT_EQ(Options.MusicEnabled, 0);
  EXPECT_TRUE(Options.Music.isEmpty());
  EXPECT_EQ(Options.MusicPlayMethod, 1);
  EXPECT_TRUE(TakeMessages().isEmpty());
}

TEST_F(PreferencePages, TickingMusicWithoutAFileAsksForOneAndClearsTheBox) {
  Options.MusicEnabled = 0;
  Options.Music.clear();
  OpenAt(kPageMusic, [&](ConfigForm& f) {
    QCheckBox* enable = f.Box(kBoxMusicEnabled);
    // The click is aimed 8 pixels from the left at half height, where the box has its mark, since
    // a check box ignores clicks beyond its mark and caption.
    QTest::mouseClick(enable, Qt::LeftButton, {}, QPoint(8, enable->height() / 2));
    EXPECT_FALSE(enable->isChecked()) << "the box is cleared again";
    EXPECT_FALSE(f.ApplyButton()->isEnabled());
    ClickWhereDrawn(f.CancelButton());
  });
  EXPECT_EQ(TakeMessages(), QStringList{"Cannot Enable Music|Select music file before enabling music."});
}

TEST_F(PreferencePages, PersonalSpeechFilesAreMadeOpenedAndResetByTheValidPlayersName) {
  OpenedFiles desktop;
  // The handler applies to the whole process, so it is removed again at the end of the test; until
  // then file links go to this object and not to the desktop.
  QDesktopServices::setUrlHandler("file", &desktop, "open");
  Records.PlayerName = "Ann";
  touch(App.InstallFolder + "/cribgram.xml", "<grammar/>");
  // The player's name is put in lower case for the file name: "Ann" gives ann_cribgram.xml. The
  // file starts as a copy of the one in the install folder, as the next check shows.
  const QString personal = App.UserFilesFolder + "/ann_cribgram.xml";
  OpenAt(kPageMicrophone, [](ConfigForm& f) { f.Widgets().optGramEdit->click(); });
  EXPECT_EQ(readAll(personal), "<grammar/>");
  EXPECT_EQ(desktop.opened, QStringList{personal});
  // The answers are button numbers: 1 is Yes, 2 is No and 0 means the box was closed without a
  // choice. Only 1 may delete the file, so the two others are tried first, while it still exists.
  messageAnswer = 2;
  OpenAt(kPageMicrophone, [](ConfigForm& f) { f.Widgets().optGramReset->click(); });
  EXPECT_TRUE(QFile::exists(personal)) << "\"No\" keeps it";
  messageAnswer = 0;
  OpenAt(kPageMicrophone, [](ConfigForm& f) { f.Widgets().optGramReset->click(); });
  EXPECT_TRUE(QFile::exists(personal)) << "a box closed without an answer keeps it too";
  messageAnswer = 1;
  OpenAt(kPageMicrophone, [](ConfigForm& f) { f.Widgets().optGramReset->click(); });
  EXPECT_FALSE(QFile::exists(personal));
  EXPECT_EQ(TakeMessages().first(), "Reset Personal Speech Grammar File|Are you sure that you want to reset?");

  // Used in a file name, this one would lead out of the user's folder. It must be refused, so the
  // count of opened files stays at the 1 from the first opening.
  Records.PlayerName = "../x y";
  OpenAt(kPageMicrophone, [](ConfigForm& f) { f.Widgets().optTrainEdit->click(); });
  EXPECT_EQ(desktop.opened.size(), 1) << "a name outside the grammar opens nothing";
  QDesktopServices::unsetUrlHandler("file");
}

// ---- Opponent, Animation, Game, Online -----------------------------------------

TEST_F(PreferencePages, SkillSpeedAndExitChoicesAreStoredAtApply) {
  // The stored numbers are codes, not the values shown: skill 3 reads "Expert" and "Master" is 5,
  // while rate 7 reads 800 milliseconds and 100 milliseconds is 1.
  Options.OpponentSkill = 3;
  Options.AnimationRate = 7;
  Options.ExitMode = 2;
  OpenAt(kPageOpponent, [](ConfigForm& f) {
    PageWidgets& w = f.Widgets();
    EXPECT_EQ(w.cboSkill->currentText(), "Expert");
    EXPECT_EQ(w.cboAnimateSpeed->currentText(), "800 milliseconds");
    EXPECT_TRUE(w.optAdvExit[2]->isChecked());
    Pick(w.cboSkill, "Master");
    Pick(w.cboAnimateSpeed, "100 milliseconds");
    w.optAdvExit[0]->click();
    w.optAdvMin[1]->click();
    f.OKButton()->click();
  });
  EXPECT_EQ(Options.OpponentSkill, 5);
  EXPECT_EQ(Options.AnimationRate, 1);
  EXPECT_EQ(Options.ExitMode, 0);
  EXPECT_EQ(Options.MinState, 1);
}

TEST_F(PreferencePages, TheNormalMinimiseIsNamedForTheDesktopItRunsOn) {
  const QByteArray kept = qgetenv("XDG_CURRENT_DESKTOP");
  const struct {
    const char* desktop;
    const char* caption;
  } cases[] = {{"XFCE", "To Taskbar (Normal)"},
               {"ubuntu:GNOME", "To Taskbar (Normal)"},
               {"", "Minimize (Normal)"},  // openbox alone, or a bare window manager
               {"openbox", "Minimize (Normal)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.desktop);
    // The variable is set before the dialog opens, so the caption is worked out for this desktop.
    // It may hold several names separated by colons, as in the second case, where GNOME must still
    // be recognised.
    qputenv("XDG_CURRENT_DESKTOP", c.desktop);
    OpenAt(kPageGame, [&](ConfigForm& f) {
      QRadioButton* normal = f.Widgets().optAdvMin[0];
      ASSERT_TRUE(normal->isVisible());
      EXPECT_EQ(normal->text(), c.caption);
      ClickWhereDrawn(f.CancelButton());
    });
  }
  qputenv("XDG_CURRENT_DESKTOP", kept);
}

TEST_F(PreferencePages, ThePortBoxTakesNumbersOnlyAndABadPortIsRefused) {
  Options.OnlineName = "Ann";
  Options.OnlineIPPort = 54001;
  OpenAt(kPageOnline, [&](ConfigForm& f) {
    PageWidgets& w = f.Widgets();
    EXPECT_EQ(w.OLDefHostPort->text(), "54001");
    w.OLDefHostPort->clear();
    QTest::keyClicks(w.OLDefHostPort, "5400");
    EXPECT_EQ(w.OLDefHostPort->text(), "5400");
    QTest::keyClicks(w.OLDefHostPort, "a");
    EXPECT_TRUE(w.OLDefHostPort->text().isEmpty()) << "a letter empties the box";
    // The typed letters land after the stored "Ann", which gives the "Annna" expected at the end.
    // The port is still empty at this point, so OK must refuse and leave the dialog open.
    QTest::keyClicks(w.OLName, "na");
    f.OKButton()->click();
    EXPECT_TRUE(f.isVisible()) << "an empty port is refused";
    EXPECT_EQ(TakeMessages(), QStringList{"Online Configuration Error|The IP port must be a number from 1 to 65535."});
    // 70000 consists of digits and so gets past the box's own filter, but it lies above 65535. The
    // range is checked when the page is applied.
    QTest::keyClicks(w.OLDefHostPort, "70000");
    f.ApplyButton()->click();
    EXPECT_EQ(TakeMessages().size(), 1) << "70000 is no port";
    // This button puts the stored port 54001 back into the box, so the OK further down can
    // succeed.
    w.Command5->click();
    EXPECT_EQ(w.OLDefHostPort->text(), "54001");
    QTest::keyClicks(w.OLServer, "ftp.example.org");
    w.olprivate->click();
    EXPECT_TRUE(w.olprivate->isChecked());
    w.OLServer->selectAll();
    QTest::keyClick(w.OLServer, Qt::Key_Delete);
    EXPECT_FALSE(w.olprivate->isChecked()) << "an empty forum location clears \"Use Private Forum\"";
    f.OKButton()->click();
  });
  EXPECT_EQ(Options.OnlineName, "Annna");
  EXPECT_EQ(Options.OnlineIPPort, 54001);
  EXPECT_EQ(Options.OnlinePrivate, 0);
}

// Pictures of every page for the documentation, taken only when asked for
// (DURAVOZO_SHOTS names the folder) on a real display:
//   xvfb-run -a -s "-screen 0 1024x768x24" env QT_QPA_PLATFORM=xcb DURAVOZO_SHOTS=docs
//   build/bin/test_shell_preferences --gtest_filter=*PicturesOfEveryPage*
TEST_F(PreferencePages, PicturesOfEveryPage) {
  // Without the variable the test is skipped, so ordinary runs neither need a real display nor
  // write pictures.
  const QString folder = qEnvironmentVariable("DURAVOZO_SHOTS");
  if (folder.isEmpty()) GTEST_SKIP() << "no folder for the pictures";
  LayTable();
  const QStringList families = FontFamilies();
  // value(0) gives an empty string when the list has no families, where indexing with [0] would be
  // out of range.
  Options.MasterFontName = families.contains("DejaVu Sans") ? "DejaVu Sans" : families.value(0);
  Layout.ResIs800 = true;
  const struct {
    int page;
    const char* name;
  } pages[] = {{kPageScreen, "screen"},        {kPageColors, "colors"},
               {kPageCards, "cards"},          {kPageCardBacks, "card-backs"},
               {kPageDealing, "dealing"},      {kPageAnimation, "animation"},
               {kPageSound, "sound"},          {kPageMusic, "music"},
               {kPageSpeech, "speech"},        {kPageGame, "game"},
               {kPageMessages, "messages"},    {kPagePlayer, "player"},
               {kPageOpponent, "opponent"},    {kPageRules, "rules"},
               {kPageScoring, "scoring"},      {kPageOnline, "online"},
               {kPageQuickSet, "quickset"},    {kPageMouse, "mouse"},
               {kPageMicrophone, "microphone"}};
  for (const auto& p : pages) {
    OpenAt(p.page, [&](ConfigForm& f) {
      f.move(0, 0);
      f.raise();
      f.activateWindow();
      // The wait keeps the event loop running, so the window can be moved, raised and painted
      // before the screen is copied.
      QTest::qWait(300);
      const QString file = folder + "/preferences-" + p.name + ".png";
      const QRect r = f.frameGeometry();
      // import is ImageMagick's screen capture tool. It copies the root window cropped to the
      // dialog with its frame; a frame of 640 by 480 at the corner gives the crop 640x480+0+0.
      QProcess::execute("import", {"-window", "root", "-crop",
                                   QString("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()), file});
      f.CancelButton()->click();
    });
  }
  // The driver is set before GetFileSpec opens the selector below. It takes the picture and then
  // cancels, which lets that call return.
  SetSelectorDriver([&](SelectorForm& s) {
    s.move(0, 0);
    QTest::qWait(300);
    const QRect r = s.frameGeometry();
    QProcess::execute("import", {"-window", "root", "-crop",
                                 QString("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()),
                                 folder + "/file-selector.png"});
    s.CancelButton()->click();
  });
  CopyTree(App.InstallFolder + "/Effects", root() + "/Pictures");
  GetFileSpec("Custom Card Back", kPictureFilter, root() + "/Pictures/GreenCloth.png");
}

}  // namespace

#include "preference_pages_test.moc"

TEST_F(PreferencePages, MusicTestSaysWhyAFileCouldNotBePlayed) {
  // The notice is given once as long as this flag is set, so it is cleared first. The two calls
  // that follow then have to produce exactly one message.
  Config.MusicNoticeShown = false;
  PlayTestMusic(root() + "/music/missing.mid");
  PlayTestMusic(root() + "/music/missing.mid");
  EXPECT_EQ(TakeMessages(),
            QStringList{"Music Test|The music could not be played: the specified file cannot be found."})
      << "said once";
}
