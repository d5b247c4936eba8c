/*
 * Runs the speech settings for two voices, 0 the host and 1 the opponent. SpeechPage holds lists
 * and sliders as plain data, and the Qt widgets mirror it: a widget signal updates the data and
 * runs the matching handler, and Refresh then has the form bring its controls up to date. Handlers
 * read the settings with SpeechCurrent, change the copy and put it back with SetSpeechCurrent. Two
 * flags break the circle: Audio.SpeechPageFilling while the data is being filled, and syncing
 * while SyncSpeechPage writes the widgets.
 */
#include "shell/preferences/speech_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "foundation/app/errors.h"
#include "foundation/app/pointers.h"
#include "foundation/settings/option_set.h"
#include "shell/preferences/config_controls.h"
#include "shell/preferences/config_form.h"
#include "shell/preferences/config_selector.h"
#include "shell/preferences/option_boxes.h"
#include "table/audio/audio_state.h"

SpeechPageState SpeechPage;

namespace {

// All three interfaces speak through eSpeak NG here: the list names what
// speaks, and tells the three apart by what each offers.
const char* const kEngineNames[] = {"", "eSpeak NG (basic)", "eSpeak NG (voice modes)", "eSpeak NG"};

// Turns a list entry back into its engine code, so the three names must stay different. Text that
// matches none of them gives 0.
int EngineOfName(const QString& name) {
  for (int code = 1; code <= 3; ++code)
    if (name == kEngineNames[code]) return code;
  return 0;
}

bool AnyEngine() { return Audio.SpeechEngineAvailable[0]; }

// A value set by the program raises the control's handler, as the player's own change would.
void SelectList(ListControl& list, int index, void (*handler)()) {
  // An unchanged index runs no handler, which also ends the echo when a widget reports back the
  // value it was just given.
  if (list.ListIndex == index) return;
  list.ListIndex = index;
  if (handler) handler();
}

// Holds the filling flag for one scope, early returns included. It ends with false and does not
// restore an outer guard, so after a nested Filling the handlers are open again for the rest of
// the outer scope.
struct Filling {
  Filling() { Audio.SpeechPageFilling = true; }
  ~Filling() { Audio.SpeechPageFilling = false; }
};

// In the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double x) { return int(std::nearbyint(x)); }

}  // namespace

void SelectSpeechEngine(int index) { SelectList(SpeechPage.spcheng, index, xspcheng); }

void SelectSpeechVoice(int voice, int index) {
  ListControl& list = SpeechPage.spchvoice.at(size_t(voice));
  if (list.ListIndex == index) return;
  list.ListIndex = index;
  xspchvoice(voice);
}

// Tells the three slider arrays apart by address, so bar must be one of SpeechPage's own arrays
// and not a copy. On a range of 0 to 100 a value of 130 becomes 100, and if the slider stood there
// already, nothing is stored.
void SetSpeechSlider(std::array<SpeechSlider, 2>& bar, int voice, int value) {
  SpeechSlider& s = bar.at(size_t(voice));
  value = std::clamp(value, s.Min, s.Max);
  if (s.Value == value) return;
  s.Value = value;
  if (&bar == &SpeechPage.spchspeed) xspchspeed(voice);
  if (&bar == &SpeechPage.spchpitch) xspchpitch(voice);
  if (&bar == &SpeechPage.spchvol) xspchvol(voice);
}

void InitConfigEngineList() {
  TrapVoid(Loc("Soundproc:InitConfigEngineList"), [] {
    if (!AnyEngine()) return;
    ListControl& list = SpeechPage.spcheng;
    list.Clear();
    // The list order is also the order of preference: without a usable stored engine, entry 0 is
    // selected.
    for (int code : {kEngineSapi5, kEngineSapi4, kEngineWinSpeech})
      if (Audio.SpeechEngineAvailable[size_t(code)]) list.AddItem(kEngineNames[code]);
    // The range test keeps the index inside kEngineNames; an engine that is stored but not
    // available gives -1 as well.
    const int at = Options.SpeechEngine >= 1 && Options.SpeechEngine <= 3
                       ? int(list.Items.indexOf(kEngineNames[Options.SpeechEngine]))
                       : -1;
    // Not set while selecting: an engine not in force is taken up as a change of engine.
    SelectSpeechEngine(at >= 0 ? at : 0);
  });
}

void InitSpeechConfig() {
  TrapVoid(Loc("Soundproc:InitSpeechConfig"), [] {
    if (AnyEngine()) {
      Filling filling;
      switch (Options.SpeechEngine) {
        case kEngineWinSpeech:
          LoadWSConfig();
          break;
        case kEngineSapi4:
          LoadMS4Config();
          break;
        case kEngineSapi5:
          LoadMS5Config();
          break;
        default:
          break;
      }
    }
    Config.spchmode.Clear();
    if (AnyEngine()) {
      // List position plus one is the mode number: 1 terse, 2 standard.
      Config.spchmode.AddItem("Terse Mode");
      Config.spchmode.AddItem("Standard Mode");
      SpeechPage.VoiceFramesVisible = true;
      // Must be set before the mode is selected, because xspchmode reads this box to choose the
      // sign. A stored -2 means off with Standard remembered: the box is unticked, position 1 is
      // shown, and -2 is stored again.
      Config.optnum[kBoxSpeechEnabled] = Options.SpeechModeType > 0 ? 1 : 0;
      // The mode list's own handler stores the mode it shows.
      const int mode = std::abs(Options.SpeechModeType);
      if (mode >= 1) SelectList(Config.spchmode, mode - 1, xspchmode);
    } else {
      SpeechPage.VoiceFramesVisible = false;
      Options.SpeechModeType = -2;
      Config.optnum[kBoxSpeechEnabled] = 0;
    }
    Config.optnum.enabled[kBoxSpeechInterrupt] = Options.SpeechModeType > 0;
  });
}

void LoadWSConfig() {
  TrapVoid(Loc("Soundproc:LoadWSConfig"), [] {
    Filling filling;
    for (ListControl& list : SpeechPage.spchvoice) {
      list.Clear();
      list.AddItem("Standard Voice");
      list.ListIndex = 0;
    }
  });
}

void LoadMS4Config() {
  TrapVoid(Loc("Soundproc:LoadMS4Config"), [] {
    CheckWSEngineClosed();
    Filling filling;
    SpeechSettings s = SpeechCurrent();
    std::array<int, 2> noted{0, 0};
    for (ListControl& list : SpeechPage.spchvoice) list.Clear();
    for (int k = 1; k <= Audio.MS4VoiceCount(); ++k) {
      for (int v = 0; v < 2; ++v) {
        SpeechPage.spchvoice[size_t(v)].AddItem(Audio.MS4VoiceNames[size_t(k)]);
        if (s.VoiceName[size_t(v)] == Audio.MS4VoiceNames[size_t(k)]) noted[size_t(v)] = k;
      }
    }
    // A voice that is no longer listed stays unselected, with number 0.
    for (int v = 0; v < 2; ++v) {
      s.VoiceNum[size_t(v)] = std::int16_t(noted[size_t(v)]);
      // Found as voice 3, the number is 3 and the list position 2; not found, they are 0 and -1.
      SpeechPage.spchvoice[size_t(v)].ListIndex = noted[size_t(v)] - 1;
    }
    SetSpeechCurrent(s);
  });
}

void LoadMS5Config() {
  TrapVoid(Loc("Soundproc:LoadMS5Config"), [] {
    CheckWSEngineClosed();
    SpeechSettings s = SpeechCurrent();
    // Here list positions counted from 0 are noted, so the starting 0 means the first voice rather
    // than none.
    std::array<int, 2> noted{0, 0};
    for (ListControl& list : SpeechPage.spchvoice) list.Clear();
    for (int k = 1; k <= Audio.MS5VoiceCount(); ++k) {
      for (int v = 0; v < 2; ++v) {
        SpeechPage.spchvoice[size_t(v)].AddItem(Audio.MS5VoiceNames[size_t(k)]);
        if (s.VoiceName[size_t(v)] == Audio.MS5VoiceNames[size_t(k)]) noted[size_t(v)] = k - 1;
      }
    }
    // A voice that is no longer listed falls back to the first voice.
    for (int v = 0; v < 2; ++v) {
      // The engine's own number is looked up, since it need not equal the position: position 2
      // reads MS5VoiceNumbers[3]. Without voices the stored number is left alone and nothing is
      // selected.
      if (Audio.MS5VoiceCount() >= 1) s.VoiceNum[size_t(v)] = Audio.MS5VoiceNumbers[size_t(noted[size_t(v)] + 1)];
      SpeechPage.spchvoice[size_t(v)].ListIndex = Audio.MS5VoiceCount() >= 1 ? noted[size_t(v)] : -1;
    }
    SetSpeechCurrent(s);
  });
}

void SetSliderBounds(int voice) {
  TrapVoid(Loc("Soundproc:SetSliderBounds", voice), [&] {
    if (Options.SpeechEngine == kEngineNone) return;
    // The previous flag is put back at the end, so SetSpeechSliders can call this inside its own
    // guard.
    const bool wasFilling = Audio.SpeechPageFilling;
    Audio.SpeechPageFilling = true;
    const SpeechSettings s = SpeechCurrent();
    const size_t v = size_t(voice);
    auto bound = [](SpeechSlider& bar, int low, int high) {
      bar.Min = low;
      bar.Max = high;
      // A large step is a twentieth of the range: 0 to 100 gives 5, while a range of 10 gives 0.5,
      // rounded to 0, which ShowSlider raises to 1.
      bar.LargeChange = RoundHalfEven((high - low) / 20.0);
    };
    bound(SpeechPage.spchspeed.at(v), s.SpeedMin[v], s.SpeedMax[v]);
    bound(SpeechPage.spchvol.at(v), s.VolMin[v], s.VolMax[v]);
    bound(SpeechPage.spchpitch.at(v), s.PitchMin[v], s.PitchMax[v]);
    Audio.SpeechPageFilling = wasFilling;
  });
}

void SetSpeechSliders() {
  TrapVoid(Loc("Soundproc:SetSpeechSliders"), [] {
    if (!AnyEngine()) return;
    Filling filling;
    // The marker says that voice values have not been set; clamping it would turn it into a real
    // speed.
    if (Options.SpeechHostSpeed == kVoiceNotSet) return;
    for (int v = 0; v < 2; ++v) {
      SetSliderBounds(v);
      Audio.SpeechPageFilling = true;
      SpeechSettings s = SpeechCurrent();
      const size_t i = size_t(v);
      // A stored value outside the engine's range is brought into it, and kept so.
      s.Speed[i] = std::clamp(s.Speed[i], s.SpeedMin[i], std::max(s.SpeedMin[i], s.SpeedMax[i]));
      // The inner max keeps std::clamp defined if a maximum lies below its minimum: with 50 and 0
      // the upper bound becomes 50.
      s.Pitch[i] = std::clamp(s.Pitch[i], s.PitchMin[i], std::max(s.PitchMin[i], s.PitchMax[i]));
      s.Vol[i] = std::clamp(s.Vol[i], s.VolMin[i], std::max(s.VolMin[i], s.VolMax[i]));
      SetSpeechCurrent(s);
      SpeechPage.spchspeed[i].Value = s.Speed[i];
      SpeechPage.spchpitch[i].Value = s.Pitch[i];
      SpeechPage.spchvol[i].Value = s.Vol[i];
    }
  });
}

void ChangeSpeechEngine() {
  TrapVoid(Loc("Soundproc:ChangeSpeechEngine"), [] {
    const int before = Options.SpeechEngine;
    const int chosen = EngineOfName(SpeechPage.spcheng.Text());
    // Set before the reload below, because InitSpeechConfig picks its loader by
    // Options.SpeechEngine.
    Options.SpeechEngine = std::int16_t(chosen);
    if (chosen != before) {
      if (chosen == Config.HeldSpeech.SpeechEngine) {
        // The engine of the snapshot comes back as it was then.
        RecoverSpeechConfig();
      } else {
        // The default setters are given no settings and work through this shared scratch copy, so
        // it must be filled before them and written back after them.
        SpeechSettings& scratch = Audio.SpeechScratch;
        scratch = SpeechCurrent();
        scratch.SpeechEngine = std::int16_t(chosen);
        switch (chosen) {
          case kEngineWinSpeech:
            SetWSDefNames();
            SetWSDefPSV(0);
            SetWSDefPSV(1);
            break;
          case kEngineSapi4:
            SetMS4DefNames();
            SetMS4DefPSV(0);
            SetMS4DefPSV(1);
            break;
          case kEngineSapi5:
            SetMS5DefNames();
            SetMS5DefPSV(0);
            SetMS5DefPSV(1);
            break;
          default:
            break;
        }
        ResetPSV(0);
        ResetPSV(1);
        SetSpeechCurrent(scratch);
      }
      SetSpeechSliders();
      InitSpeechConfig();
    }
    EnableApply();
  });
}

// Takes the voice selected in the list into the settings and loads the engine's defaults for it.
// The "Defaults" button relies on this: it chooses the same voice again.
void InitVoiceName(int voice) {
  TrapVoid(Loc("Soundproc:InitVoiceName", voice), [&] {
    const size_t v = size_t(voice);
    SpeechSettings current = SpeechCurrent();
    current.VoiceName.at(v) = SpeechPage.spchvoice.at(v).Text();
    SpeechSettings& scratch = Audio.SpeechScratch;
    scratch = current;
    const int index = SpeechPage.spchvoice[v].ListIndex;
    // A list position becomes the engine's voice number, matching the loaders: with position 2,
    // kEngineSapi4 stores 3 and kEngineSapi5 stores MS5VoiceNumbers[3]. No selection, -1, gives 0
    // for kEngineWinSpeech and kEngineSapi4.
    switch (current.SpeechEngine) {
      case kEngineWinSpeech:
        scratch.VoiceNum[v] = std::int16_t(std::max(index, 0));
        SetWSDefPSV(voice);
        break;
      case kEngineSapi4:
        scratch.VoiceNum[v] = std::int16_t(index + 1);
        SetMS4DefPSV(voice);
        break;
      case kEngineSapi5:
        scratch.VoiceNum[v] = Audio.MS5VoiceNumbers.at(size_t(index + 1));
        SetMS5DefPSV(voice);
        break;
      default:
        return;
    }
    ResetPSV(voice);
    SetSpeechCurrent(scratch);
    SetSpeechSliders();
  });
}

void xspcheng() {
  // Filling the list is not a choice by the player and must not switch engines.
  if (Audio.SpeechPageFilling) return;
  ChangeSpeechEngine();
}

void xspchvoice(int voice) {
  if (Audio.SpeechPageFilling) return;
  InitVoiceName(voice);
  EnableApply();
}

void xspchdef(int voice) {
  InitVoiceName(voice);
  EnableApply();
}

// The sign carries on or off and the size the mode: Terse with the speech box unticked is stored
// as -1, so the choice survives while speech is off.
void xspchmode() {
  const std::int16_t mode = std::int16_t(Config.spchmode.ListIndex + 1);
  Options.SpeechModeType = Config.optnum.ticked(kBoxSpeechEnabled) ? mode : std::int16_t(-mode);
  EnableApply();
}

namespace {

// A slider moved by the player: its value is in force at once.
void StoreSlider(std::array<std::int32_t, 3> SpeechSettings::*field, const std::array<SpeechSlider, 2>& bar,
                 int voice) {
  // Without this, values being filled in would be written back and enable Apply as if the player
  // had moved the slider.
  if (Audio.SpeechPageFilling) return;
  SpeechSettings s = SpeechCurrent();
  (s.*field).at(size_t(voice)) = bar.at(size_t(voice)).Value;
  SetSpeechCurrent(s);
  EnableApply();
}

}  // namespace

void xspchspeed(int voice) { StoreSlider(&SpeechSettings::Speed, SpeechPage.spchspeed, voice); }
void xspchpitch(int voice) { StoreSlider(&SpeechSettings::Pitch, SpeechPage.spchpitch, voice); }
void xspchvol(int voice) { StoreSlider(&SpeechSettings::Vol, SpeechPage.spchvol, voice); }

void xspchtest(int voice) {
  TrapVoid(Loc("Soundproc:xspchtest", voice), [&] {
    SetMousePointer(kPointerWait);
    const size_t v = size_t(voice);
    // The sentence is the player's own text: it is escaped before it meets the markup.
    const QString text = SpeechEscaped(SpeechPage.spchtext.at(v));
    const SpeechSettings s = SpeechCurrent();
    switch (s.SpeechEngine) {
      case kEngineWinSpeech:
        WSSpeak(voice, text + " for WinSpeech");
        break;
      case kEngineSapi4: {
        const int k = SpeechPage.spchvoice[v].ListIndex + 1;
        const QString name = k >= 1 && k <= Audio.MS4VoiceCount() ? Audio.MS4VoiceNames[size_t(k)] : QString();
        MS4Speak(voice, text + " for " + SpeechEscaped(name));
        break;
      }
      case kEngineSapi5: {
        QString name;
        // The stored number is searched for, since these numbers are not list positions.
        for (int k = 1; k <= Audio.MS5VoiceCount(); ++k)
          if (Audio.MS5VoiceNumbers[size_t(k)] == s.VoiceNum[v]) name = Audio.MS5VoiceNames[size_t(k)];
        MS5Speak(voice, text + " for " + SpeechEscaped(name));
        break;
      }
      default:
        break;
    }
    SetMousePointer(kPointerNormal);
  });
}

// ---- The page's widgets ------------------------------------------------------

namespace {

struct VoiceWidgets {
  QGroupBox* frame = nullptr;
  QLineEdit* text = nullptr;
  QComboBox* voice = nullptr;
  QScrollBar* speed = nullptr;
  QScrollBar* pitch = nullptr;
  QScrollBar* vol = nullptr;
};

// Pointers into the dialog's widget tree, which Qt's parents own. The form is a QPointer and turns
// null when the dialog is destroyed; the plain pointers do not, so form has to be checked before
// they are used.
struct SpeechPageWidgets {
  QPointer<ConfigForm> form;
  QComboBox* engine = nullptr;
  QComboBox* mode = nullptr;
  std::array<VoiceWidgets, 2> voices;
  // True while the code writes the widgets, so that their signals are not taken for the player's.
  bool syncing = false;
};

SpeechPageWidgets& Widgets() {
  static SpeechPageWidgets w;
  return w;
}

// After a handler the window shows what it changed.
void Refresh() {
  if (Widgets().form) Widgets().form->SyncControls();
}

// Clearing and refilling a combo box raises currentIndexChanged, so the caller must have set
// syncing.
void ShowList(QComboBox* combo, const ListControl& list) {
  combo->clear();
  combo->addItems(list.Items);
  combo->setCurrentIndex(list.ListIndex);
}

void ShowSlider(QScrollBar* bar, const SpeechSlider& s) {
  // The range comes first, because setValue cuts the value to the range in force.
  bar->setRange(s.Min, std::max(s.Min, s.Max));
  bar->setPageStep(std::max(1, s.LargeChange));
  bar->setValue(s.Value);
}

QScrollBar* AddSlider(QGridLayout* grid, int row, const QString& caption, QWidget* parent) {
  grid->addWidget(new QLabel(caption, parent), row, 0);
  auto* bar = new QScrollBar(Qt::Horizontal, parent);
  bar->setMinimumWidth(120);
  grid->addWidget(bar, row, 1, 1, 2);
  return bar;
}

}  // namespace

void BuildSpeechPage(ConfigForm& form) {
  SpeechPageWidgets& w = Widgets();
  // Drops the pointers left from an earlier dialog, as the static object lives on between
  // openings.
  w = SpeechPageWidgets{};
  w.form = &form;
  QGroupBox* engineFrame = form.Frame(kPageSpeech, "Speech Engine");
  engineFrame->setObjectName("spFrame4");
  w.engine = new QComboBox(engineFrame);
  w.engine->setObjectName("spcheng");
  w.engine->setPlaceholderText("None Installed");
  engineFrame->layout()->addWidget(w.engine);
  QGroupBox* modeFrame = form.Frame(kPageSpeech, "Mode");
  modeFrame->setObjectName("spFrame3");
  w.mode = new QComboBox(modeFrame);
  w.mode->setObjectName("spchmode");
  w.mode->setPlaceholderText("Not Enabled");
  modeFrame->layout()->addWidget(w.mode);
  QObject::connect(w.engine, &QComboBox::currentIndexChanged, &form, [](int index) {
    if (Widgets().syncing) return;
    SelectSpeechEngine(index);
    Refresh();
  });
  QObject::connect(w.mode, &QComboBox::currentIndexChanged, &form, [](int index) {
    if (Widgets().syncing || index < 0) return;
    Config.spchmode.ListIndex = index;
    xspchmode();
    Refresh();
  });

  const char* const captions[] = {"Host", "Opponent"};
  for (int v = 0; v < 2; ++v) {
    VoiceWidgets& vw = w.voices[size_t(v)];
    vw.frame = form.Frame(kPageSpeech, captions[v], 1);
    vw.frame->setObjectName(QString("spFrame%1").arg(v + 1));
    auto* grid = new QGridLayout;
    qobject_cast<QVBoxLayout*>(vw.frame->layout())->addLayout(grid);
    vw.text = new QLineEdit(SpeechPage.spchtext[size_t(v)], vw.frame);
    vw.text->setObjectName(QString("spchtext(%1)").arg(v));
    grid->addWidget(vw.text, 0, 0, 1, 3);
    grid->addWidget(new QLabel("Voice:", vw.frame), 1, 0);
    vw.voice = new QComboBox(vw.frame);
    vw.voice->setObjectName(QString("spchvoice(%1)").arg(v));
    vw.voice->setPlaceholderText("None");
    grid->addWidget(vw.voice, 1, 1, 1, 2);
    vw.speed = AddSlider(grid, 2, "Speed%", vw.frame);
    vw.pitch = AddSlider(grid, 3, "Pitch%", vw.frame);
    vw.vol = AddSlider(grid, 4, "Volume%", vw.frame);
    vw.speed->setObjectName(QString("spchspeed(%1)").arg(v));
    vw.pitch->setObjectName(QString("spchpitch(%1)").arg(v));
    vw.vol->setObjectName(QString("spchvol(%1)").arg(v));
    auto* test = new QPushButton("Test", vw.frame);
    test->setObjectName(QString("spchtest(%1)").arg(v));
    auto* defaults = new QPushButton("Defaults", vw.frame);
    defaults->setObjectName(QString("spchdef(%1)").arg(v));
    grid->addWidget(test, 5, 1);
    grid->addWidget(defaults, 5, 2);

    // The textEdited signal fires for typing but not for setText, so this needs no syncing test.
    QObject::connect(vw.text, &QLineEdit::textEdited, &form,
                     [v](const QString& text) { SpeechPage.spchtext[size_t(v)] = text; });
    QObject::connect(vw.voice, &QComboBox::currentIndexChanged, &form, [v](int index) {
      if (Widgets().syncing) return;
      SelectSpeechVoice(v, index);
      Refresh();
    });
    auto slider = [&form, v](QScrollBar* bar, std::array<SpeechSlider, 2>& values) {
      // The array is captured by reference, since SetSpeechSlider compares its address and must
      // change the page's own data.
      QObject::connect(bar, &QScrollBar::valueChanged, &form, [v, &values](int value) {
        if (Widgets().syncing) return;
        SetSpeechSlider(values, v, value);
        Refresh();
      });
    };
    slider(vw.speed, SpeechPage.spchspeed);
    slider(vw.pitch, SpeechPage.spchpitch);
    slider(vw.vol, SpeechPage.spchvol);
    QObject::connect(test, &QPushButton::clicked, &form, [v] { xspchtest(v); });
    QObject::connect(defaults, &QPushButton::clicked, &form, [v] {
      xspchdef(v);
      Refresh();
    });
  }
}

void SyncSpeechPage(ConfigForm& form) {
  SpeechPageWidgets& w = Widgets();
  // Another dialog's widgets, or a page not built yet, are left alone.
  if (w.form != &form || !w.engine) return;
  w.syncing = true;
  ShowList(w.engine, SpeechPage.spcheng);
  ShowList(w.mode, Config.spchmode);
  for (int v = 0; v < 2; ++v) {
    VoiceWidgets& vw = w.voices[size_t(v)];
    ShowList(vw.voice, SpeechPage.spchvoice[size_t(v)]);
    ShowSlider(vw.speed, SpeechPage.spchspeed[size_t(v)]);
    ShowSlider(vw.pitch, SpeechPage.spchpitch[size_t(v)]);
    ShowSlider(vw.vol, SpeechPage.spchvol[size_t(v)]);
    // Setting equal text again would move the cursor to the end while the player types.
    if (vw.text->text() != SpeechPage.spchtext[size_t(v)]) vw.text->setText(SpeechPage.spchtext[size_t(v)]);
    if (AnyEngine()) vw.frame->setVisible(SpeechPage.VoiceFramesVisible);
  }
  w.syncing = false;
}
