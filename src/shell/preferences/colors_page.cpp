/*
 * Edits colour pairs on working copies: the chosen target's pair is copied from Config.WorkColors
 * into the sample fields, and each new colour goes to both the sample and the pair.
 * Config.ColorTarget and Config.Option1 (0 back, 1 text) say which half of which pair is being
 * edited, so optColor_Click has to run before the other handlers. A changed colour marks the
 * dialog as unapplied, and the note and extra button for the highlight and scoresheet are then
 * worked out again. Preview puts the working colours on the main window, and the dialog's custom
 * colours are kept in the ini file.
 */
#include "shell/preferences/colors_page.h"

#include <QColorDialog>
#include <QPointer>
#include <QTimer>

#include "foundation/app/errors.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/game_state.h"
#include "shell/app/colours.h"
#include "shell/app/entry.h"
#include "shell/preferences/config_controls.h"
#include "shell/preferences/config_form.h"
#include "shell/preferences/config_selector.h"
#include "shell/preferences/config_state.h"
#include "shell/window/main_form.h"
#include "table/display/display_state.h"
#include "table/display/status_bar.h"
#include "table/display/table_cards.h"

namespace {

// While this is set, GetNewColor hands it each dialog it opens, and does not leave that dialog
// waiting for a player.
ColorDialogDriver gColorDriver;

constexpr std::int32_t kGrey = 0xC0C0C0;
// The value does not fit a positive int32, so the cast makes it negative (-2147483633).
// Comparisons with a pair's Back depend on this same signed form.
constexpr std::int32_t kButtonFace = static_cast<std::int32_t>(0x8000000F);
// These are indices into Config.WorkColors and must agree with the slots that Command10_Click
// fills.
constexpr int kScoresheet = 3, kScoreWins = 4, kScoreLosses = 5, kCardHighlight = 8;

// Which halves a target has.
bool HasBack(int target) { return target != kScoreWins && target != kScoreLosses; }
// Targets 2 and 3 have both halves, 4 and 5 have text alone, and the others have a back alone.
bool HasText(int target) { return target == 2 || target == kScoresheet || !HasBack(target); }

// Returns a reference, so an assignment changes the working pair in place. There is no range check
// here; it relies on the one in optColor_Click.
ColorPair& Work() { return Config.WorkColors[Config.ColorTarget]; }

QString CustomColorName(int i) { return QString("CustomColor%1").arg(i); }

}  // namespace

void SetColorDialogDriver(ColorDialogDriver driver) { gColorDriver = std::move(driver); }

void RedisplayTableColors() { RedisplayColors(); }

// The extra button offers black only while the highlight is another colour, so it disappears once
// black (0) is chosen.
void CheckHiliteCommand() {
  Config.ExtraCaption = "Black";
  if (Config.WorkColors[kCardHighlight].Back != 0) {
    Config.ColorNote = "To see cards clearly, use a light color.  Select black for inverted highlighting.";
    Config.ExtraVisible = true;
  } else {
    Config.ColorNote = "To see cards clearly, use a light color.  (Black indicates inverted highlighting.)";
    Config.ExtraVisible = false;
  }
}

void CheckScoreCommand() {
  // Command1_Click reads this caption to decide which target the button acts on, so the text is
  // state as well as a label.
  Config.ExtraCaption = "Desktop";
  // With the text half chosen (Option1 is 1) the button is hidden, since it changes only the back.
  if (Config.Option1 == 0 && Config.WorkColors[kScoresheet].Back != kButtonFace) {
    Config.ColorNote = "Click \"Desktop\" for the desktop's default background color.";
    Config.ExtraVisible = true;
  } else {
    Config.ColorNote.clear();
    Config.ExtraVisible = false;
  }
}

void optColor_Click(int index) {
  TrapVoid(Loc("Conf:optColor_Click", index), [&] {
    // An index out of range leaves the earlier target selected, which keeps ColorTarget usable as
    // an index.
    if (index < 0 || index >= kColorTargets) return;
    Config.ColorTarget = static_cast<short>(index);
    const ColorPair& pair = Config.WorkColors[index];
    // The sample and the Back/Text switch first: the scoresheet's note depends on the switch.
    if (!HasBack(index)) {
      MainForm* main = TheMainForm();
      // A text-only target has no back of its own, so its sample is shown on the status bar's
      // colour, or on the button face when there is no main window.
      Config.SampleBack = main ? FromQColor(main->picStatusBar->BackColor()) : kButtonFace;
      Config.SampleText = pair.Text;
      Config.SampleCaption = "Text Color";
      Config.BackEnabled = false;
      Config.TextEnabled = true;
      // Command2_Click picks the half to change by Option1, so a text-only target has to force it
      // to 1.
      Config.Option1 = 1;
    } else {
      Config.SampleBack = pair.Back;
      Config.SampleText = pair.Text;
      Config.SampleCaption = HasText(index) ? "Text Color" : "";
      Config.BackEnabled = true;
      Config.TextEnabled = HasText(index);
      Config.Option1 = 0;
    }
    // Cleared for every target first, because only some of the branches below set a note;
    // otherwise the previous target's note and button would stay.
    Config.ExtraVisible = false;
    Config.ColorNote.clear();
    if (index == 0 && Options.TableEffect) {
      Config.ColorNote = "Table color may be changed but is not displayed while Table Effect is enabled.";
    } else if (index == 1 && Options.MatEffect) {
      Config.ColorNote = "Mat color may be changed but is not displayed while Mat Effect is enabled.";
    } else if (index == 6) {
      Config.ColorNote = "Color may be changed but is not displayed while Peg Board Effect is enabled.";
    } else if (index == kCardHighlight) {
      CheckHiliteCommand();
    } else if (index == kScoresheet) {
      CheckScoreCommand();
    }
    Config.PreviewEnabled = HasBack(index);
  });
}

void Option1_Click(int index) {
  TrapVoid(Loc("Conf:Option1_Click", index), [&] {
    Config.Option1 = static_cast<short>(index);
    if (Config.ColorTarget == kScoresheet) CheckScoreCommand();
  });
}

void Command2_Click() {
  TrapVoid(Loc("Conf:Command2_Click"), [] {
    std::int32_t before = 0, after = 0;
    if (Config.Option1 == 1) {
      before = Config.SampleText;
      after = GetNewColor(before, 3);
      Config.SampleText = Work().Text = after;
      Config.SampleCaption = "Text Color";
    } else {
      before = Config.SampleBack;
      after = GetNewColor(before, 3);
      Config.SampleBack = Work().Back = after;
    }
    // GetNewColor returns the colour it was given when the player cancels, so a cancelled dialog
    // does not enable Apply.
    if (after != before) EnableApply();
    if (Config.ColorTarget == kCardHighlight) CheckHiliteCommand();
    if (Config.ColorTarget == kScoresheet) CheckScoreCommand();
  });
}

void Command1_Click() {
  TrapVoid(Loc("Conf:Command1_Click"), [] {
    if (Config.ExtraCaption == "Black") {
      Config.SampleBack = Config.WorkColors[kCardHighlight].Back = 0;
      CheckHiliteCommand();
    } else {
      Config.SampleBack = Config.WorkColors[kScoresheet].Back = kButtonFace;
      CheckScoreCommand();
    }
    EnableApply();
  });
}

void Command8_Click() {
  TrapVoid(Loc("Conf:Command8_Click"), [] {
    // Puts back all targets, not only the one shown. Selecting the current target again then
    // refreshes the sample and the note.
    Config.WorkColors = Config.HeldColors;
    optColor_Click(Config.ColorTarget);
    EnableApply();
  });
}

void Command10_Click() {
  TrapVoid(Loc("Conf:Command10_Click"), [] {
    const OptionSet& o = Options;
    std::array<ColorPair, kColorTargets>& w = Config.WorkColors;
    // Only the half a target has is written: targets 4 and 5 get a text colour, 2 and 3 a whole
    // pair, and the others a back.
    w[0].Back = o.DefaultMainTableColor;
    w[1].Back = o.DefaultMatColor;
    w[2] = {o.DefaultErrorBackColor, o.DefaultErrorTextColor};
    w[3] = {o.DefaultScoresheetBackColor, o.DefaultScoresheetTextColor};
    w[4].Text = o.DefaultScoreWinColor;
    w[5].Text = o.DefaultScoreLossColor;
    w[6].Back = o.DefaultPegBoardColor;
    w[7].Back = o.DefaultDialogBackColor;
    w[8].Back = o.DefaultCardHiliteColor;
    w[9].Back = o.DefaultPlayerPegColor;
    w[10].Back = o.DefaultOpponentPegColor;
    optColor_Click(Config.ColorTarget);
    EnableApply();
  });
}

void Preview_Click() {
  TrapVoid(Loc("Conf:Preview_Click"), [] {
    // Set before anything is drawn, so that Cancel still repaints the window if the preview stops
    // half way.
    Config.ColorsPreviewed = true;
    // The working colours are put on the whole main window; Cancel puts the
    // held ones back on it (RevertColors, then ApplyNewColors).
    SetColorPreferences(Config.WorkColors);
    RedisplayTableColors();
    if (!TheMainForm()) return;
    Layout.StatusOverride = "This is a color test";
    DrawButtonDown(kBarErrorPrompt);
    if (Game.PlayerSelectedCount > 0) ShowPlayer(true);
  });
}

std::array<std::int32_t, 16> StoredCustomColors() {
  std::array<std::int32_t, 16> colours{};
  for (int i = 0; i < 16; ++i) colours[i] = IniReadLong(kAppName, CustomColorName(i), kGrey);
  return colours;
}

std::int32_t GetNewColor(std::int32_t colour, std::int32_t flags) {
  return Trap<std::int32_t>(Loc("Colorset:GetNewColor", colour, flags), colour, [&] {
    const std::array<std::int32_t, 16> custom = StoredCustomColors();
    // Qt keeps one set of custom colours for the whole program, so the stored ones are loaded
    // before the dialog is built.
    for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, ToQColor(custom[i]));
    QWidget* owner = OpenConfigForm();
    QPointer<QColorDialog> dialog = new QColorDialog(ToQColor(colour), owner);
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    dialog->setWindowTitle("Color");
    if (gColorDriver) {
      // The zero timer fires inside exec's event loop, when the dialog is up. If the driver leaves
      // the dialog open it is rejected, so that exec returns.
      QTimer::singleShot(0, dialog, [dialog] {
        if (!dialog) return;
        gColorDriver(*dialog);
        if (dialog && dialog->isVisible()) dialog->reject();
      });
    }
    const bool ok = dialog->exec() == QDialog::Accepted;
    const QColor chosen = dialog->selectedColor();
    delete dialog.data();
    if (!ok) return colour;
    // Every custom colour is written, light grey too, so that a colour set
    // back to grey does not come back as its older value.
    for (int i = 0; i < 16; ++i)
      IniWrite(kAppName, CustomColorName(i), QString(" %1").arg(FromQColor(QColorDialog::customColor(i))), QString());
    return chosen.isValid() ? FromQColor(chosen) : colour;
  });
}
