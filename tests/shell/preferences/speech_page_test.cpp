// The Speech page: the engines and voices found, the sliders in each
// engine's range, changes heard at once, engine switches that come back to
// the snapshot, and the notice when no engine is installed.

#include "shell/preferences/speech_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include "foundation/app/app_state.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "platform/desktop/wave_out.h"
#include "records/records_state.h"
#include "shell/preferences/config_state.h"
#include "shell/preferences/option_boxes.h"
#include "table/audio/audio_state.h"
#include "tests/shell/preferences/preferences_support.h"
#include "tests/support/clickable_buttons.h"

namespace {

// Sets up speech for each test with a sink that records what is spoken. SetUp keeps a fixed order:
// sink, devices and data folder, then CheckEngines, then ReadSpeechRegistry.
class SpeechPageTest : public PreferencesTest {
 protected:
  void SetUp() override {
    PreferencesTest::SetUp();
    auto sink = std::make_unique<platform::RecordingWaveSink>(0.0, 1);
    // The pointer is taken before ownership moves to the platform; the tests only read the log
    // through it.
    sink_ = sink.get();
    platform::InstallWaveSink(std::move(sink));
    // Must come before CheckEngines: with WaveDevicePresent false it finds no engine, as the last
    // but three of these tests relies on.
    App.WaveDevicePresent = App.MidiDevicePresent = true;
    App.InstallFolder = DURAVOZO_DATA_DIR;
    CheckEngines();
    ReadSpeechRegistry();
  }
  // Finds a widget by its object name. In the voice controls (0) belongs to the host and (1) to
  // the opponent: "spchpitch(1)" changes SpeechOppPitch, "spchspeed(0)" SpeechHostSpeed.
  template <class T>
  static T* Child(ConfigForm& f, const char* name) {
    T* w = f.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  static QStringList Items(QComboBox* c) {
    QStringList items;
    for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
    return items;
  }
  platform::RecordingWaveSink* sink_ = nullptr;
};

TEST_F(SpeechPageTest, ThePageShowsTheEnginesVoicesAndRanges) {
  OpenAt(kPageSpeech, [](ConfigForm& f) {
    EXPECT_FALSE(f.Notice(kPageSpeech)->isVisible());
    auto* engine = Child<QComboBox>(f, "spcheng");
    // What speaks here is named: eSpeak NG, through each of the three interfaces.
    EXPECT_EQ(Items(engine), QStringList({"eSpeak NG", "eSpeak NG (voice modes)", "eSpeak NG (basic)"}));
    EXPECT_EQ(engine->currentText(), "eSpeak NG");
    auto* mode = Child<QComboBox>(f, "spchmode");
    EXPECT_EQ(Items(mode), QStringList({"Terse Mode", "Standard Mode"}));
    EXPECT_EQ(mode->currentText(), "Standard Mode");
    EXPECT_TRUE(f.Box(kBoxSpeechEnabled)->isChecked());
    // The voice arrays are used from 1 and the combo box from 0, so combo index 0 is
    // MS5VoiceNames[1]. The host opens with the first voice and the opponent with the second.
    EXPECT_EQ(Child<QComboBox>(f, "spchvoice(0)")->currentText(), Audio.MS5VoiceNames[1]);
    EXPECT_EQ(Child<QComboBox>(f, "spchvoice(1)")->currentText(), Audio.MS5VoiceNames[2]);
    auto* speed = Child<QScrollBar>(f, "spchspeed(0)");
    EXPECT_EQ(speed->minimum(), -10);
    EXPECT_EQ(speed->maximum(), 10);
    EXPECT_EQ(speed->value(), 2);
    EXPECT_EQ(speed->pageStep(), 1);
    auto* vol = Child<QScrollBar>(f, "spchvol(1)");
    EXPECT_EQ(vol->maximum(), 100);
    EXPECT_EQ(vol->pageStep(), 5);
    EXPECT_FALSE(f.ApplyButton()->isEnabled());
  });
}

TEST_F(SpeechPageTest, ASliderIsHeardAtOnceAndCancelPutsItBack) {
  OpenAt(kPageSpeech, [](ConfigForm& f) {
    // The value reaches Options while the window is still open, before any Apply, so Cancel has to
    // restore it rather than merely drop it.
    Child<QScrollBar>(f, "spchpitch(1)")->setValue(-4);
    EXPECT_EQ(Options.SpeechOppPitch, -4);
    EXPECT_TRUE(f.ApplyButton()->isEnabled());
    f.CancelButton()->click();
  });
  EXPECT_EQ(Options.SpeechOppPitch, 0);
}

TEST_F(SpeechPageTest, SwitchingBackToTheOpeningEngineBringsBackItsSettings) {
  // Stored and read back, so that engine 2, the voice modes, is the one in force when the window
  // opens and takes its snapshot.
  IniWrite(Records.PlayerName, "SpeechEngine", 2, -9999);
  ReadSpeechRegistry();
  OpenAt(kPageSpeech, [&](ConfigForm& f) {
    // Read after opening but before any change, so it is the value that the return to this engine
    // must bring back.
    const std::int16_t hostSpeed = Options.SpeechHostSpeed;
    auto* engine = Child<QComboBox>(f, "spcheng");
    EXPECT_EQ(engine->currentText(), "eSpeak NG (voice modes)");
    Child<QScrollBar>(f, "spchspeed(0)")->setValue(hostSpeed - 30);
    // Combo index 0 is mode 1, terse; index 1 is mode 2, standard.
    Child<QComboBox>(f, "spchmode")->setCurrentIndex(0);
    EXPECT_EQ(Options.SpeechModeType, 1);
    engine->setCurrentText("eSpeak NG (basic)");
    EXPECT_EQ(Options.SpeechEngine, kEngineWinSpeech);
    EXPECT_EQ(Options.SpeechHostSpeed, 255) << "another engine starts from its defaults";
    EXPECT_EQ(Options.SpeechModeType, 1) << "and keeps the mode";
    EXPECT_EQ(Child<QScrollBar>(f, "spchspeed(0)")->pageStep(), 13);
    // Coming back restores the whole snapshot, so both the speed lowered by 30 and the terse mode
    // are lost: the mode goes 2, 1, 1 and then 2 again.
    engine->setCurrentText("eSpeak NG (voice modes)");
    EXPECT_EQ(Options.SpeechHostSpeed, hostSpeed) << "the opening engine comes back as it was";
    EXPECT_EQ(Options.SpeechModeType, 2);
  });
}

TEST_F(SpeechPageTest, OpeningWithNoEngineChosenTakesTheFirstAndCancelForgetsIt) {
  // Engine 0 means none chosen. Opening picks one and fills in its first voice at once, yet this
  // counts as a change of the dialog, so Cancel returns to 0.
  Options.SpeechEngine = 0;
  OpenAt(kPageSpeech, [](ConfigForm& f) {
    EXPECT_EQ(Options.SpeechEngine, kEngineSapi5);
    EXPECT_EQ(Options.SpeechHostName, Audio.MS5VoiceNames[1]);
    f.CancelButton()->click();
  });
  EXPECT_EQ(Options.SpeechEngine, 0);
}

TEST_F(SpeechPageTest, AStoredSpeedOutsideTheRangeIsBroughtIntoIt) {
  // The range ends at 10, so 40 becomes 10, in the stored option as well as on the slider, just by
  // opening the page.
  Options.SpeechHostSpeed = 40;
  OpenAt(kPageSpeech, [](ConfigForm& f) {
    EXPECT_EQ(Child<QScrollBar>(f, "spchspeed(0)")->value(), 10);
    EXPECT_EQ(Options.SpeechHostSpeed, 10);
  });
}

TEST_F(SpeechPageTest, TheTestButtonSpeaksWhateverTheSwitchSays) {
  Options.SpeechModeType = -2;
  OpenAt(kPageSpeech, [&](ConfigForm& f) {
    EXPECT_FALSE(f.Box(kBoxSpeechEnabled)->isChecked());
    EXPECT_FALSE(f.Box(kBoxSpeechInterrupt)->isEnabled());
    Child<QLineEdit>(f, "spchtext(1)")->clear();
    // The text holds & and <, which have a meaning of their own in markup, and must still come out
    // as one spoken piece in the opponent's voice.
    QTest::keyClicks(Child<QLineEdit>(f, "spchtext(1)"), "Ready & <set>");
    Child<QPushButton>(f, "spchtest(1)")->click();
    // Speaking goes on after the click returns, so the log is read only after the wait.
    WaitForQuiet();
    ASSERT_EQ(sink_->Log().size(), 1u);
    EXPECT_EQ(sink_->Log()[0].Label, "SpVoice " + Audio.MS5VoiceNames[2]);
  });
}

TEST_F(SpeechPageTest, DefaultsPutTheVoiceBackToTheEnginesValues) {
  OpenAt(kPageSpeech, [](ConfigForm& f) {
    Child<QScrollBar>(f, "spchvol(0)")->setValue(30);
    // Index 2 is the third voice, hence number [3]. The volume was moved to 30 first, so that the
    // return to 100 can be seen; it is moved again below to test the button separately.
    Child<QComboBox>(f, "spchvoice(0)")->setCurrentIndex(2);
    EXPECT_EQ(Options.SpeechHostNum, Audio.MS5VoiceNumbers[3]);
    EXPECT_EQ(Options.SpeechHostVol, 100) << "a voice chosen starts from its defaults";
    Child<QScrollBar>(f, "spchvol(0)")->setValue(30);
    Child<QPushButton>(f, "spchdef(0)")->click();
    EXPECT_EQ(Options.SpeechHostVol, 100);
  });
}

TEST_F(SpeechPageTest, WithoutAnEngineThePageSaysSo) {
  // SetUp has already found the engines, so both calls are repeated after the device is taken
  // away; changing the flag alone would leave the earlier findings in place.
  App.WaveDevicePresent = false;
  CheckEngines();
  ReadSpeechRegistry();
  OpenAt(kPageSpeech, [](ConfigForm& f) {
    EXPECT_TRUE(f.Notice(kPageSpeech)->isVisible());
    EXPECT_EQ(f.Notice(kPageSpeech)->text(), "Your system does not have a speech engine installed.");
    EXPECT_FALSE(f.findChild<QGroupBox*>("spFrame1")->isVisible());
    EXPECT_FALSE(f.findChild<QGroupBox*>("spFrame4")->isVisible());
    EXPECT_EQ(Options.SpeechModeType, -2);
    EXPECT_FALSE(f.Box(kBoxSpeechEnabled)->isChecked());
  });
}

// A stored voice that this computer no longer lists: the voice objects fall
// back to their first voice, the voice modes show no voice and number none.
TEST_F(SpeechPageTest, AVoiceNoLongerListedFallsBackByEngine) {
  // shownIndex -1 is how Qt reports that nothing is selected. firstVoice tells whether the name
  // and number must become those of voice 1.
  struct Case {
    std::int16_t engine;
    int shownIndex;
    bool firstVoice;
  };
  for (const Case& c : {Case{kEngineSapi5, 0, true}, Case{kEngineSapi4, -1, false}}) {
    SCOPED_TRACE(c.engine);
    Options.SpeechEngine = c.engine;
    Options.SpeechHostName = "Gone Voice";
    // Name and number are both stale. Opening replaces 7 by the first voice's number with the
    // voice objects, and by 0 with the voice modes.
    Options.SpeechHostNum = 7;
    OpenAt(kPageSpeech, [&](ConfigForm& f) {
      auto* voice = Child<QComboBox>(f, "spchvoice(0)");
      EXPECT_EQ(voice->currentIndex(), c.shownIndex);
      if (c.firstVoice) {
        EXPECT_EQ(voice->currentText(), Audio.MS5VoiceNames[1]);
        EXPECT_EQ(Options.SpeechHostNum, Audio.MS5VoiceNumbers[1]);
      } else {
        // Qt shows the placeholder only while the index is -1, so "None" is not an entry that
        // could be picked.
        EXPECT_EQ(voice->placeholderText(), "None");
        EXPECT_EQ(Options.SpeechHostNum, 0);
      }
      ClickWhereDrawn(f.CancelButton());
    });
  }
}

// Mode 0 with an engine installed: nothing is selected, and ticking
// "Enabled" keeps the mode at 0 until the player picks one.
TEST_F(SpeechPageTest, ModeZeroStaysUntilAModeIsPicked) {
  // Mode 0 differs from -2: the engine is there, but neither terse (1) nor standard (2) has been
  // picked.
  Options.SpeechModeType = 0;
  OpenAt(kPageSpeech, [](ConfigForm& f) {
    f.show();
    auto* mode = Child<QComboBox>(f, "spchmode");
    QCheckBox* enabled = f.Box(kBoxSpeechEnabled);
    EXPECT_FALSE(enabled->isChecked());
    EXPECT_EQ(mode->currentIndex(), -1);
    EXPECT_FALSE(f.Box(kBoxSpeechInterrupt)->isEnabled());
    ASSERT_TRUE(enabled->isVisible());
    // The player clicks the box itself, at the left of its caption.
    QStyleOptionButton box;
    box.initFrom(enabled);
    // The style decides where the square is drawn, so its position is asked for, not assumed. The
    // click goes to the form's window, hence the mapping from the box to the form.
    const QRect indicator = enabled->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &box, enabled);
    QTest::mouseClick(f.windowHandle(), Qt::LeftButton, {}, enabled->mapTo(&f, indicator.center()));
    EXPECT_TRUE(enabled->isChecked());
    EXPECT_EQ(Options.SpeechModeType, 0);
    // The interrupt box depends on the mode and not on the tick alone, so it stays disabled at
    // mode 0.
    EXPECT_FALSE(f.Box(kBoxSpeechInterrupt)->isEnabled());
    mode->setFocus();
    // From no selection, Down moves to index 0, which is mode 1.
    QTest::keyClick(mode, Qt::Key_Down);
    EXPECT_EQ(mode->currentText(), "Terse Mode");
    EXPECT_EQ(Options.SpeechModeType, 1);
    EXPECT_TRUE(f.ApplyButton()->isEnabled());
  });
}

TEST_F(SpeechPageTest, APictureOfThePage) {
  // Skipped unless the variable names a folder, so an ordinary run writes no picture.
  const QByteArray folder = qgetenv("DURAVOZO_SHOT_DIR");
  if (folder.isEmpty()) GTEST_SKIP() << "set DURAVOZO_SHOT_DIR to keep a picture of the page";
  OpenAt(kPageSpeech, [&](ConfigForm& f) {
    f.show();
    // Gives the event loop 50 ms to show and lay out the window before it is grabbed.
    QTest::qWait(50);
    EXPECT_TRUE(f.grab().save(QString::fromLocal8Bit(folder) + "/preferences-speech.png"));
  });
}

}  // namespace
