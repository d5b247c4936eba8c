// The program's own file selector: what it hands back after OK, Cancel and
// its close key, where it opens, the AutoSound play on a pick, the custom
// back dragged into place, and the preferences window's buttons held while
// it is open.

#include "shell/preferences/file_selector.h"

#include <QCheckBox>
#include <QColor>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "shell/app/picture_files.h"
#include "shell/preferences/config_page_widgets.h"
#include "shell/preferences/config_state.h"
#include "table/display/display_state.h"
#include "tests/shell/preferences/preferences_support.h"

namespace {

// Tests work the selector through a driver: Select installs a callback, GetFileSpec opens the
// window and runs it, and the callback checks the form and presses a button whose effect shows in
// the string handed back. Files a test needs are created under root() before the lists are read.
// The custom back test also follows the shared Options and PictureFiles, which the drag changes
// while the window is open. Where the selector is opened by a button of the preferences window,
// the test installs the driver itself.
class FileSelector : public PreferencesTest {
 protected:
  // Opens the selector and hands it to act; returns what it handed back.
  QString Select(const QString& kind, const QString& filter, const QString& current,
                 const std::function<void(SelectorForm&)>& act) {
    // Counts the driver's runs. The checks inside act would pass unnoticed if the driver were not
    // run, so the count must be exactly one at the end.
    int acted = 0;
    SetSelectorDriver([&](SelectorForm& f) {
      ++acted;
      act(f);
    });
    const QString result = GetFileSpec(kind, filter, current);
    // The driver refers to acted and act, which end with this call, so it is cleared before
    // returning.
    SetSelectorDriver({});
    EXPECT_EQ(acted, 1);
    return result;
  }
  // Writes a picture whose red follows x and whose green follows y, so pixel (30, 50) is 30, 50,
  // 128. A view shifted up or down therefore has different colours, which the drag test relies on.
  QString Picture(int w, int h, const QString& name) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x % 256, y % 256, 128));
    const QString path = root() + "/pictures/" + name;
    // QImage::save creates no folders, so the path is touched first and then overwritten with the
    // image.
    touch(path);
    image.save(path);
    return path;
  }
  // The text before the bar describes the filter and the patterns follow it, parted by semicolons.
  // In kPictures the png pattern stands after the bar alone, and the png files of the tests depend
  // on it.
  static constexpr const char* kMusic = "Music Files (*.mid; *.mp3; *.wma) | *.mid;*.mp3;*.wma";
  static constexpr const char* kSounds = "Sounds (*.wav) | *.wav";
  static constexpr const char* kPictures = "Bitmaps(*.jpg;*.wmf;*.bmp)| *.jpg;*.wmf;*.bmp;*.png";
};

// The two ways out differ although both start from "[none]": OK hands the marker back as a choice,
// Cancel hands back an empty string.
TEST_F(FileSelector, NoneComesBackAfterOKAndNothingAfterCancel) {
  auto noneShown = [](SelectorForm& f) {
    EXPECT_EQ(f.Selection(), "[none]");
    // Qt gives row -1 when a list has no current item.
    EXPECT_EQ(f.FileList()->currentRow(), -1) << "no file highlighted";
    EXPECT_TRUE(f.StartFile().isEmpty());
  };
  EXPECT_EQ(Select("Music", kMusic, "[none]",
                   [&](SelectorForm& f) {
                     noneShown(f);
                     EXPECT_EQ(f.windowTitle(), "Music File Selector");
                     f.OKButton()->click();
                   }),
            "[none]");
  EXPECT_EQ(Select("Music", kMusic, "[none]",
                   [&](SelectorForm& f) {
                     noneShown(f);
                     f.CancelButton()->click();
                   }),
            "");
}

TEST_F(FileSelector, AnExistingFileOpensAtItsFolderAndSurvivesCancel) {
  const QString wanted = touch(root() + "/sounds/b.wav");
  touch(root() + "/sounds/a.wav");
  // Does not fit *.wav, so the list must hold two entries, with a.wav in row 0 and b.wav in row 1.
  touch(root() + "/sounds/c.txt");
  const QString result = Select("Sound Effect", kSounds, wanted, [&](SelectorForm& f) {
    EXPECT_EQ(f.Folder(), root() + "/sounds");
    ASSERT_EQ(f.FileList()->count(), 2) << "only the pattern's files";
    EXPECT_EQ(f.FileList()->currentItem()->text(), "b.wav");
    EXPECT_EQ(f.Selection(), wanted) << "the highlight does not change the selection";
    EXPECT_TRUE(f.SoundFrame()->isVisible());
    EXPECT_FALSE(f.Preview()->isVisible());
    // Picks row 0 through the handler. The selection is now a.wav, so Cancel returning b.wav shows
    // that the pick was dropped, and the second run shows OK keeping it.
    f.Fillist_MouseDown(0);
    EXPECT_EQ(f.Selection(), root() + "/sounds/a.wav");
    f.CancelButton()->click();
  });
  EXPECT_EQ(result, wanted);
  EXPECT_EQ(Select("Sound Effect", kSounds, wanted,
                   [&](SelectorForm& f) {
                     f.Fillist_MouseDown(0);
                     f.OKButton()->click();
                   }),
            root() + "/sounds/a.wav");
}

TEST_F(FileSelector, AFileThatHasGoneMissingIsKeptByCancelAndByOK) {
  // This path is not created on disk. Both buttons must still hand it back unchanged, so opening
  // the selector does not lose a preference whose file is absent for now.
  const QString gone = root() + "/pictures/gone.png";
  auto cancel = [](SelectorForm& f) {
    EXPECT_TRUE(f.StartFile().isEmpty());
    EXPECT_TRUE(f.AdjustHint()->text().isEmpty());
    f.CancelButton()->click();
  };
  EXPECT_EQ(Select("Main Effect", kPictures, gone, cancel), gone);
  EXPECT_EQ(Select("Main Effect", kPictures, gone, [](SelectorForm& f) { f.OKButton()->click(); }), gone);
}

TEST_F(FileSelector, TheCloseKeyIsCancelAndGivesThePreferencesWindowItsButtonsBack) {
  App.WaveDevicePresent = App.MidiDevicePresent = true;
  const QString kept = root() + "/missing.png";
  Options.TableEffectFile = kept;
  OpenAt(kPageScreen, [&](ConfigForm& f) {
    // Recorded by the nested driver and checked after it. It starts false, so the test also fails
    // if the click opens no selector.
    bool heldWhileOpen = false;
    SetSelectorDriver([&](SelectorForm& s) {
      heldWhileOpen = !f.OKButton()->isEnabled() && !f.CancelButton()->isEnabled() && !f.HelpButton()->isEnabled() &&
                      !f.ApplyButton()->isEnabled() && !f.Box(kBoxAutoSave)->isEnabled();
      // Closes the window itself and does not press Cancel, so this way out is tested on its own.
      s.close();
    });
    // The click returns after the selector has closed, so the checks below see the buttons already
    // given back.
    f.Widgets().Command6->click();
    SetSelectorDriver({});
    EXPECT_TRUE(heldWhileOpen);
    EXPECT_TRUE(f.OKButton()->isEnabled());
    EXPECT_TRUE(f.CancelButton()->isEnabled());
    EXPECT_TRUE(f.HelpButton()->isEnabled());
    // Rules out simply enabling every button on return: Apply must get back its earlier disabled
    // state.
    EXPECT_FALSE(f.ApplyButton()->isEnabled()) << "Apply comes back as it was";
    EXPECT_EQ(Options.TableEffectFile, kept) << "the missing picture stays the preference";
  });
}

TEST_F(FileSelector, AutoSoundPlaysAPickedSoundOrJustRelabelsPlay) {
  touch(root() + "/sounds/a.wav");
  Select("Sound Effect", kSounds, "[none]", [&](SelectorForm& f) {
    // Opening the folder picks a.wav, and with AutoSound on the pick is played at once. That play
    // accounts for the one message expected at the end.
    f.DirList_Change(root() + "/sounds");
    EXPECT_EQ(f.Selection(), root() + "/sounds/a.wav") << "the first file of an opened folder is picked";
    EXPECT_EQ(f.PlayButton()->text(), "Replay");
    // Switches AutoSound off, so the next pick leaves the label at "Play" and tries no sound.
    f.AutoSound()->click();
    EXPECT_EQ(f.PlayButton()->text(), "Play");
    f.Fillist_MouseDown(0);
    EXPECT_EQ(f.PlayButton()->text(), "Play");
    f.OKButton()->click();
  });
  EXPECT_EQ(TakeMessages(),
            QStringList{"Sound Test|Sound effects cannot be played: no sound output device was found."})
      << "said once, at the first play";
}

TEST_F(FileSelector, ACustomBackIsDraggedWithinThePictureAndCancelPutsItBack) {
  // Twice as tall in proportion as a card: it can move up and down only.
  const QString tall = Picture(71, 192, "tall.png");
  Options.CustomBackAdjustX = 0;
  // A value other than 0, so that putting it back on Cancel can be told from the reset to 0 made
  // by a new pick.
  Options.CustomBackAdjustY = 5;
  const QString result = Select("Custom Card Back", kPictures, "", [&](SelectorForm& f) {
    f.DirList_Change(root() + "/pictures");
    EXPECT_EQ(f.Selection(), tall);
    EXPECT_EQ(Options.CustomBackAdjustY, 0) << "a new pick starts at the top";
    EXPECT_EQ(f.AdjustHint()->text(), "(Vert. Adjust)");
    EXPECT_GT(PictureFiles.CustomBackMaxY, 0);
    const QImage before = f.Preview()->grab().toImage();
    // The drag starts at y 50. Moving to 40 is ten up and raises the offset; moving to -500 would
    // go far past the end and must stop at CustomBackMaxY.
    f.Picture1_MouseDown(30, 50);
    f.Picture1_MouseMove(Qt::LeftButton, 30, 40);
    EXPECT_GT(Options.CustomBackAdjustY, 0) << "moving the pointer up shows more of the bottom";
    EXPECT_NE(f.Preview()->grab().toImage(), before);
    f.Picture1_MouseMove(Qt::LeftButton, 30, -500);
    EXPECT_EQ(Options.CustomBackAdjustY, PictureFiles.CustomBackMaxY) << "stops at the bottom";
    // A move far down would lower the offset if the button were ignored, so an offset still at its
    // maximum shows that the right button does nothing.
    f.Picture1_MouseMove(Qt::RightButton, 30, 500);
    EXPECT_EQ(Options.CustomBackAdjustY, PictureFiles.CustomBackMaxY) << "only the left button drags";
    f.CancelButton()->click();
  });
  EXPECT_EQ(result, "");
  EXPECT_EQ(Options.CustomBackAdjustY, 5) << "Cancel puts the offsets back";
}

}  // namespace
