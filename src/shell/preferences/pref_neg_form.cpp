/*
 * Edits a rule mask as a set of linked check boxes. The constructor builds the boxes from kBoxes,
 * and the first showing runs Form_Activate, which loads Online.OnlinePrefs into them. A box that
 * changes, by the player or by the code, reaches CheckPrefNeqButtons through its toggled signal;
 * that settles the deal size and the game length and then redraws the marks. Presets and the
 * offline rules take the same path. Online.OnlinePrefs is written when OKButt_Click packs the
 * boxes with BoxMask.
 */
#include "shell/preferences/pref_neg_form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/settings/option_set.h"
#include "online/online_state.h"
#include "platform/desktop/keyboard_use.h"
#include "platform/desktop/palette16.h"
#include "shell/commands/help.h"
#include "shell/record_windows/record_windows.h"
#include "table/audio/audio_state.h"

namespace {

// Caption and place of one check box; entry 0 of kBoxes is a filler, so that the index equals the
// box number.
struct BoxPlace {
  const char* caption;
  int frame;  // 0 dealing, 1 rules, 2 scoring
  int left, top;
  int lines;
};

// Index i stands for bit 2^(i-1); positions in twips within the box's frame.
constexpr BoxPlace kBoxes[kPrefNegBoxes + 1] = {
    {"", 0, 0, 0, 1},
    {"Five Card", 0, 120, 480, 1},
    {"Six Card", 0, 120, 720, 1},
    {"Seven Card", 0, 120, 960, 1},
    {"Deal One To Crib", 0, 300, 1200, 1},
    {"End At 31 Points", 1, 120, 240, 1},
    {"Cutthroat Duravozo (Muggins)", 1, 120, 480, 1},
    {"61 Point Game", 2, 120, 480, 1},
    {"121 Point Game", 2, 120, 720, 1},
    {"181 Point Game", 2, 120, 960, 1},
    {"Elder Pegs", 2, 120, 1320, 1},
    {"Restricted Heels", 2, 120, 1680, 1},
    {"Restricted Last/Go", 2, 120, 1920, 1},
    {"Three Card (N)", 0, 120, 240, 1},
    {"Score before Play (N)", 1, 120, 720, 1},
    {"31 Point Game (N)", 2, 120, 240, 1},
    {"Twenty-Five for Two (N)", 2, 120, 2180, 1},
    {"2 pts for Small Sequence (N)", 2, 120, 2420, 2},
    {"Flush in Play (N)", 1, 120, 960, 1},
};

// The deal sizes, of which KeepOneOf leaves one ticked. Should several be ticked with none of them
// just changed, the earliest in this order wins.
constexpr std::array<int, 4> kDealGroup = {1, 2, 3, 13};
constexpr std::array<int, 4> kGameGroup = {7, 8, 9, 15};
// Box 4 cannot go with box 13, the three-card deal, so KeepOneOf clears and disables it there.
constexpr int kCribBox = 4;
// Ticked when no deal size is set and the change came from outside that group; k121Box does the
// same for the game lengths.
constexpr int kSixCardBox = 2;
constexpr int k121Box = 8;

// The order in which a preset sets the boxes after clearing the side rules.
constexpr std::array<int, 14> kPresetOrder = {1, 2, 3, 13, 5, 7, 8, 9, 15, 10, 14, 16, 17, 18};
// The boxes each preset checks (the rest of kPresetOrder it unchecks).
const std::array<std::array<bool, kPrefNegBoxes + 1>, 4> kPresetChecks = [] {
  // Starts with every entry false, so the lists name just the boxes to tick. Boxes 4, 6, 11 and 12
  // are in no list because ClrButt_Click clears them itself.
  std::array<std::array<bool, kPrefNegBoxes + 1>, 4> checks{};
  for (const int i : {1, 5, 7, 10}) checks[0][i] = true;
  for (const int i : {2, 8}) checks[1][i] = true;
  for (const int i : {3, 9}) checks[2][i] = true;
  for (const int i : {13, 5, 15, 14, 16, 17, 18}) checks[3][i] = true;
  return checks;
}();

bool Contains(const std::array<int, 4>& group, int index) {
  return std::find(group.begin(), group.end(), index) != group.end();
}

int HostPref(int i) { return (Online.PeerPrefs >> (i - 1)) & 1; }

}  // namespace

PrefNegForm::PrefNegForm(QWidget* parent) : QDialog(parent) {
  setObjectName("PrefNeg");
  // Fixed border, no close or size buttons, not in the task bar.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle("Default Online Preferences");
  // 6915 x 3915 twips with the caption bar; the client area below it.
  setFixedSize(6915 / 15, 3810 / 15);

  DealFrame = new QGroupBox("Dealing", this);
  RulesFrame = new QGroupBox("Rules", this);
  ScoringFrame = new QGroupBox("Scoring", this);
  PlaceInTwips(DealFrame, 120, 120, 3255, 1515);
  PlaceInTwips(RulesFrame, 120, 1680, 3255, 1275);
  PlaceInTwips(ScoringFrame, 3480, 120, 3255, 2895);
  QGroupBox* frames[3] = {DealFrame, RulesFrame, ScoringFrame};
  for (QGroupBox* frame : frames) {
    QFont bold = frame->font();
    bold.setBold(true);
    frame->setFont(bold);
  }
  for (int i = 1; i <= kPrefNegBoxes; ++i) {
    const BoxPlace& place = kBoxes[i];
    QGroupBox* frame = frames[place.frame];
    auto* box = new QCheckBox(place.caption, frame);
    box->setObjectName(QString("check2_%1").arg(i));
    // A child takes over its frame's bold font. It is undone here because CheckPrefNeqButtons uses
    // bold to mark a difference from the host.
    QFont plain = box->font();
    plain.setBold(false);
    box->setFont(plain);
    // The frame's caption sits above the first row.
    PlaceInTwips(box, place.left, place.top + 60, 3255 - place.left - 60, place.lines == 2 ? 400 : 240);
    if (place.lines == 2) box->setText(QString(place.caption).replace("Small ", "Small\n"));
    check2[i] = box;
    // The toggled signal also fires for setChecked, so boxes set by a preset or a loaded mask run
    // the group rules too; it stays silent when the state does not change.
    connect(box, &QCheckBox::toggled, this, [this, i] { Check2_Click(i); });
  }

  Label1 = new QLabel("(\"N\" indicates that the preference is associated with Noddy)", this);
  Label1->setAlignment(Qt::AlignCenter);
  QPalette blue = Label1->palette();
  blue.setColor(QPalette::WindowText, platform::Colour(platform::Colour16::DarkBlue));
  Label1->setPalette(blue);
  // As wide as the window: the note does not fit the narrower place at this font.
  PlaceInTwips(Label1, 120, 3060, 6675, 240);

  auto button = [this](const char* name, const char* caption, int left, int width) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    PlaceInTwips(b, left, 3360, width, 360);
    return b;
  };
  Command1 = button("Command1", "Help", 180, 900);
  ClrButt[3] = button("ClrButt3", "= Noddy", 1140, 840);
  ClrButt[0] = button("ClrButt0", "= 5 Card", 2010, 840);
  ClrButt[1] = button("ClrButt1", "= 6 Card", 2880, 840);
  ClrButt[2] = button("ClrButt2", "= 7 Card", 3750, 840);
  LocResButt = button("LocResButt", "= Offline", 4620, 1020);
  OKButt = button("OKButt", "OK", 5700, 1020);
  OKButt->setDefault(true);
  for (int k = 0; k < 4; ++k) connect(ClrButt[k], &QPushButton::clicked, this, [this, k] { ClrButt_Click(k); });
  connect(LocResButt, &QPushButton::clicked, this, [this] { LocResButt_Click(); });
  connect(OKButt, &QPushButton::clicked, this, [this] { OKButt_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void PrefNegForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Offscreen and on some desktops a new window is never activated: the
  // boxes are filled once it is shown all the same.
  if (!activated_) {
    // Set once, so that a window hidden and shown again keeps the boxes as the player left them.
    activated_ = true;
    Form_Activate();
    // The keyboard starts at the first box, as the window is read.
    platform::FocusFirstAsDrawn(this);
  }
}

bool PrefNegForm::focusNextPrevChild(bool next) { return platform::FocusNextAsDrawn(this, next); }

void PrefNegForm::Form_Activate() {
  TrapVoid(Loc("Prefneg:Form_Activate"), [this] {
    if (Online.PrefNegMode == 1) {
      setWindowTitle(QString(kProgramName) + " Online Alignment Agreement");
      RulesFrame->setTitle("Rule Options");
      DealFrame->setTitle("Deal Options");
      ScoringFrame->setTitle("Scoring Options");
      SpeakOut(0, "Adjust your preferences");
    } else {
      setWindowTitle(QString(kProgramName) + " Online Alignment Preferences");
      RulesFrame->setTitle("Preferred Rule Options");
      DealFrame->setTitle("Preferred Deal Options");
      ScoringFrame->setTitle("Preferred Scoring Options");
      SpeakOut(0, "Define your online preferences");
    }
    LoadGuestPrefs();
    // Needed even after loading: a mask of 0 changes no box and so raises no signal. With -1,
    // which belongs to no group, boxes 2 and 8 are then ticked, which BoxMask reads as 2 + 128 =
    // 130.
    CheckPrefNeqButtons(-1);
  });
}

void PrefNegForm::SetBox(int index, bool checked) { check2[index]->setChecked(checked); }

// The group rules act between the steps. With mask 66 and clear boxes, ticking box 2 finds no game
// length and ticks box 8; ticking box 7 later clears box 8 again.
void PrefNegForm::LoadGuestPrefs() {
  TrapVoid(Loc("Prefneg:LoadGuestPrefs"), [this] {
    for (int i = 1; i <= kPrefNegBoxes; ++i) SetBox(i, (Online.OnlinePrefs >> (i - 1)) & 1);
  });
}

void PrefNegForm::Check2_Click(int index) {
  TrapVoid(Loc("Prefneg:Check2_Click", index), [&] {
    // The changes KeepOneOf makes come back here while busy_ is set; without this return they
    // would start the group rules again from within.
    if (busy_) return;
    CheckPrefNeqButtons(index);
  });
}

// Leaves one box of the group ticked; index is the box that changed, or -1. The box just ticked
// wins: with box 2 ticked, ticking box 3 clears box 2. Unticking box 3 afterwards ticks it again,
// since one must remain.
void PrefNegForm::KeepOneOf(const std::array<int, 4>& group, int index, int fallback, bool withCribBox) {
  const bool inGroup = Contains(group, index);
  // The group test comes first so that an index of -1 does not reach check2.
  if (inGroup && check2[index]->isChecked())
    for (const int other : group)
      if (other != index) SetBox(other, false);
  // After this loop at most one box is ticked, and the crib box follows it: cleared and disabled
  // with box 13, enabled with another deal size.
  for (const int i : group) {
    if (!check2[i]->isChecked()) continue;
    for (const int other : group)
      if (other != i) SetBox(other, false);
    if (!withCribBox) continue;
    if (i == 13) {
      SetBox(kCribBox, false);
      check2[kCribBox]->setEnabled(false);
    } else {
      check2[kCribBox]->setEnabled(true);
    }
  }
  bool any = false;
  for (const int i : group) any = any || check2[i]->isChecked();
  if (!any) SetBox(inGroup ? index : fallback, true);
}

void PrefNegForm::CheckPrefNeqButtons(int index) {
  TrapVoid(Loc("Prefneg:CheckPrefNeqButtons", index), [&] {
    busy_ = true;
    KeepOneOf(kDealGroup, index, kSixCardBox, true);
    KeepOneOf(kGameGroup, index, k121Box, false);
    busy_ = false;
    // The marks are drawn after both groups are settled, since one change may have moved several
    // boxes.
    for (int i = 1; i <= kPrefNegBoxes; ++i) {
      QCheckBox* box = check2[i];
      const bool differs = Online.PrefNegMode == 1 && int(box->isChecked()) != HostPref(i);
      QFont font = box->font();
      font.setBold(differs);
      box->setFont(font);
      QPalette palette = box->palette();
      // Dark red marks a box ticked here but not at the host, dark green one that the host has and
      // this side has not.
      const QColor colour = !differs           ? QColor(Qt::black)
                            : box->isChecked() ? platform::Colour(platform::Colour16::DarkRed)
                                               : platform::Colour(platform::Colour16::DarkGreen);
      palette.setColor(QPalette::WindowText, colour);
      palette.setColor(QPalette::ButtonText, colour);
      box->setPalette(palette);
    }
  });
}

void PrefNegForm::ClrButt_Click(int index) {
  TrapVoid(Loc("Prefneg:ClrButt_Click", index), [&] {
    // Cleared for each of the presets; an index outside 0..3 stops after this step.
    for (const int i : {4, 6, 11, 12}) SetBox(i, false);
    if (index < 0 || index > 3) return;
    // From five-card to Noddy, clearing box 1 is undone by KeepOneOf, because no deal size would
    // be left; ticking box 13 then clears box 1.
    for (const int i : kPresetOrder) SetBox(i, kPresetChecks[index][i]);
  });
}

// The offline rule mask uses the same bit for a box as the online one, so it can be copied
// straight into the boxes.
void PrefNegForm::LocResButt_Click() {
  TrapVoid(Loc("Prefneg:LocResButt_Click"), [this] {
    for (int i = 1; i <= kPrefNegBoxes; ++i) SetBox(i, (Options.CurrentRuleMask >> (i - 1)) & 1);
  });
}

// The inverse of LoadGuestPrefs: boxes 1, 5, 7 and 10 give 1 + 16 + 64 + 512 = 593.
int PrefNegForm::BoxMask() const {
  int mask = 0;
  for (int i = 1; i <= kPrefNegBoxes; ++i)
    if (check2[i]->isChecked()) mask |= 1 << (i - 1);
  return mask;
}

void PrefNegForm::OKButt_Click() {
  TrapVoid(Loc("Prefneg:OKButt_Click"), [this] {
    // Stored before accept ends the dialog, so the caller of RunPrefNeg finds the new mask when it
    // gets true.
    Online.OnlinePrefs = BoxMask();
    accept();
  });
}

void PrefNegForm::Command1_Click() {
  TrapVoid(Loc("Prefneg:Command1_Click"), [] { ShowHelp(Online.PrefNegMode == 1 ? "2501" : "2500"); });
}

bool RunPrefNeg() {
  return Trap<bool>(Loc("Prefneg:Show"), false, [] {
    PrefNegForm window;
    return RunRecordWindow(window, window.OKButt) == QDialog::Accepted;
  });
}
