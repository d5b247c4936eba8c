#pragma once
// The preferences dialog's program-wide state: the page it opens at, the
// values of its controls (filled from the preferences before the window is
// shown and read back at OK and Apply, so that the copying works with or
// without a window), the snapshot that Cancel and the apply step compare
// with, and the working values of the pages.

#include <QImage>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "shell/preferences/option_rules.h"

// A drop-down list: its items and the one selected (-1 none). A sorted list
// keeps its items in the order a sorted list control gives them.
struct ListControl {
  bool Sorted = false;
  QStringList Items;
  int ListIndex = -1;

  void Clear();
  // Adds an item and returns its position.
  int AddItem(const QString& item);
  QString Text() const { return ListIndex >= 0 && ListIndex < Items.size() ? Items[ListIndex] : QString(); }
};

inline ListControl Sorted() {
  ListControl list;
  list.Sorted = true;
  return list;
}

// Two colours of one colour target of the Colors page.
struct ColorPair {
  std::int32_t Back = 0;
  std::int32_t Text = 0;
  bool operator==(const ColorPair&) const = default;
};
inline constexpr int kColorTargets = 11;

// The preferences that the dialog can change while it is open, as they were
// at the snapshot.
struct HeldSettingValues {
  QString TableEffectFile, MatEffectFile, PegBoardEffectFile, MasterFontName, CardLang, CardDeckDesign, CardBackDesign;
  std::int16_t CardPicture = 1;
  QString CustomCardFile;
};

// The speech values of the preference record, held so that Cancel can put
// back what the Speech page changed at once.
struct HeldSpeechValues {
  std::int16_t SpeechEngine = -1, SpeechModeType = 2, SpeechHostNum = -999, SpeechOppNum = -999;
  QString SpeechHostName, SpeechOppName;
  std::int16_t SpeechHostSpeed = 0, SpeechHostPitch = 0, SpeechOppSpeed = 0, SpeechOppPitch = 0;
  std::int32_t SpeechHostVol = 100, SpeechOppVol = 100;
};

// The Online page's controls.
struct OnlinePageValues {
  QString OLServer, OLName, OLFavIP, OLDefHostPort;
  std::int16_t OLMinDiag = 0, olprivate = 0, OLAutopilot = 0;
};

// The working sound files, in the order the apply step stores them
// (SoundSlot in audio_pages.h maps the Sound page's buttons to them).
inline constexpr int kSoundCount = 10;

// The tree node of each page code; the description page has none (0).
inline constexpr std::array<short, 20> kPrefPanelNodes = {10, 11, 12, 13, 3, 17, 20, 21, 22, 24,
                                                          18, 7,  8,  4,  5, 25, 26, 15, 0,  16};

struct ConfigState {
  bool ConfigBusy = false;  // the program is changing controls: their handlers do nothing
  bool Visible = false;     // the dialog is shown

  // ---- Opening ----
  // The page shown (PrefPanel code; 0 while a description page is shown) and
  // its node of the section tree (1..26; 0 reads as node 1). Both survive
  // the dialog, so that an opening without a choice returns there.
  short PrefPanel = 0;
  short PrefPanelNode = 0;
  std::array<short, 20> PrefPanelNodes = kPrefPanelNodes;
  bool ColorWarningShown = false;  // the colour-depth warning came at this opening
  bool ConfigActivated = false;    // the dialog was set up for this opening

  // ---- The controls ----
  OptionBoxes optnum;
  short optAdvExit = 0;      // "On Exit ...": the button selected, -1 none
  short optAdvMin = 0;       // "Minimize Window...": the button selected, -1 none
  short optCardResize = 1;   // 1 "Do not change sizes", 2 per window size, 3 largest possible
  short optCardBack = 0;     // 0 "Predefined", 1 "Custom"
  QString CountLabel = "1";  // the tournament sequence code shown
  short CountScroll = 100;   // its scroll bar: 1 at the top to 100 at the bottom
  ListControl cboAnimateSpeed, cboSkill, cboScreenSize, cboCardSize, spchmode;
  ListControl cboFont = Sorted();
  ListControl cboCardDesign = Sorted();
  ListControl cboCardBack = Sorted();
  ListControl Combo1;  // the six back names of the design chosen in cboCardBack
  ListControl cboCardLang = Sorted();
  QImage CardBackPreview[2];  // CardBack(0) the predefined back, CardBack(1) the custom back
  QString txtMusicFileName;
  short optMusic = 0;  // the play method's button, 0..3
  bool MusicTestEnabled = false;
  QString MusicTestCaption = "Test";
  short optSound = 0;  // the sound event shown, 0..10
  QString txtSoundFileName;
  QString FontLabelFamily;  // the "Font:" label shows the master font

  // The Colors page: the target, which of its two colours "New Color"
  // changes, the sample and the note with the extra button.
  short ColorTarget = 0;
  short Option1 = 0;  // 0 "Back", 1 "Text"
  bool BackEnabled = true, TextEnabled = false, PreviewEnabled = true;
  std::int32_t SampleBack = 0, SampleText = 0;
  QString SampleCaption;
  QString ColorNote;
  QString ExtraCaption = "Black";
  bool ExtraVisible = false;
  OnlinePageValues Online;
  bool ScreenSizeFilling = false;  // the program is filling the screen-size list
  bool ApplyEnabled = false;       // the dialog holds changes not yet applied
  bool OKEnabled = true, CancelEnabled = true;

  // ---- The snapshot ----
  std::array<short, kBoxCount> HeldBoxes{};
  std::array<ColorPair, kColorTargets> HeldColors{}, WorkColors{};
  HeldSettingValues HeldSettings;
  QString HeldMusicFile;    // the music playing when the dialog was filled
  QString HeldMusicMethod;  // MusicPlayMethod then, as decimal text
  HeldSpeechValues HeldSpeech;

  // ---- Working values of the pages ----
  short WorkCardPicture = 1;
  QString WorkCustomCardFile;
  std::array<QString, kSoundCount> WorkSounds;
  short WorkMusicMethod = 0;
  QString WorkMusicFile;
  short WorkSkill = 2;
  short ChosenScreenSize = 0, HeldScreenSize = 0;  // 1 640x480 .. 4 1280x1024, 5 custom, 6 maximised
  short ChosenCardSize = 0, HeldCardSize = 0;      // 1..4 (0 none chosen)

  bool DealChanged = false;       // an apply of this opening changed the deal
  bool ColorsPreviewed = false;   // "Preview" showed the working colours on the main window
  bool MusicTested = false;       // "Test" played music
  bool RestartDue = false;        // a changed deal: the game restarts once the window is gone
  bool RestartAsked = false;      // ... after a question, the window having been cancelled
  bool SoundNoticeShown = false;  // the test buttons said once that no sound device was found
  bool MusicNoticeShown = false;  // ... and why the music could not play
};

extern ConfigState Config;
void ResetConfigState();
