/*
 * Keeps the font list, the effect pictures and the low-colour warning of the preferences dialog.
 * Fonts and picture paths go straight into Options, while EnableApply tells the dialog that
 * something changed. LoadFontConfig fills the list and either hands over to cboFont_Click or, for
 * a font that is not installed, shows a substitute without storing it. The browse handlers share
 * BrowseEffect, and CheckResWarning takes its text from ResWarningText.
 */
#include "shell/preferences/screen_page.h"

#include <QFontDatabase>
#include <QFontInfo>

#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "shell/app/colours.h"
#include "shell/app/entry.h"
#include "shell/app/fonts.h"
#include "shell/preferences/config_controls.h"
#include "shell/preferences/config_state.h"
#include "shell/preferences/file_selector.h"
#include "shell/window/main_form.h"
#include "table/display/display_services.h"

namespace {

// The member pointer picks the path to edit. The new path is stored in either case, but a change
// of letter case alone, such as A.BMP to a.bmp, does not enable Apply.
void BrowseEffect(const char* kind, QString OptionSet::*preference) {
  const QString kept = Options.*preference;
  Options.*preference = GetFileSpec(kind, kPictureFilter, kept);
  if ((Options.*preference).compare(kept, Qt::CaseInsensitive) != 0) EnableApply();
}

QString Lines(std::initializer_list<const char*> lines) {
  QStringList all;
  for (const char* line : lines) all << line;
  return all.join('\n');
}

}  // namespace

QStringList FontFamilies() { return QFontDatabase::families(); }

QString MasterFontInUse() {
  if (const QString standIn = FreeFontFor(Options.MasterFontName); !standIn.isEmpty()) return standIn;
  // A font known nowhere: the window shows the family the desktop gave it instead.
  const MainForm* form = TheMainForm();
  // QFontInfo reports the family really matched, where the font itself would repeat the one asked
  // for. Without a main window the result is empty.
  return form ? QFontInfo(form->picStatusBar->font()).family() : QString();
}

void LoadFontConfig() {
  TrapVoid(Loc("Fonter:LoadFontConfig"), [] {
    ListControl& list = Config.cboFont;
    list.Clear();
    for (const QString& family : FontFamilies()) list.AddItem(family);
    list.ListIndex = int(list.Items.indexOf(Options.MasterFontName));
    if (list.ListIndex >= 0) {
      // Stores the same name again and brings the label and the shrink box into line; it does not
      // enable Apply while the dialog is not visible.
      cboFont_Click();
      return;
    }
    // A stored font that is not installed ("Tahoma"): the list shows the font
    // the game draws with in its place. The stored name stays until the
    // player picks a font.
    const QString inUse = MasterFontInUse();
    list.ListIndex = int(list.Items.indexOf(inUse));
    if (list.ListIndex < 0) return;
    Config.FontLabelFamily = inUse;
    // Done here as well because calling cboFont_Click would store the substitute's name.
    Config.optnum.enabled[kBoxShrinkScoresheetNames] = Config.optnum.ticked(kBoxScoresheetNames) && CanShrinkNames(4);
  });
}

void cboFont_Click() {
  TrapVoid(Loc("Conf:cboFont_Click"), [] {
    if (Config.Visible) EnableApply();
    if (Config.cboFont.ListIndex < 0) return;
    Options.MasterFontName = Config.cboFont.Text();
    Config.FontLabelFamily = Options.MasterFontName;
    Config.optnum.enabled[kBoxShrinkScoresheetNames] = Config.optnum.ticked(kBoxScoresheetNames) && CanShrinkNames(4);
  });
}

// The captions and the fields run one apart: "Main Effect" edits TableEffectFile, and "Table
// Effect" in the next function edits MatEffectFile.
void MainEffectDefine() {
  TrapVoid(Loc("Options:MainEffectDefine"), [] { BrowseEffect("Main Effect", &OptionSet::TableEffectFile); });
}

void TableEffectDefine() {
  TrapVoid(Loc("Options:TableEffectDefine"), [] { BrowseEffect("Table Effect", &OptionSet::MatEffectFile); });
}

void PegBoardEffectDefine() {
  TrapVoid(Loc("Options:PegBoardEffectDefine"),
           [] { BrowseEffect("pegboard Effect", &OptionSet::PegBoardEffectFile); });
}

QString ResWarningText(double colours) {
  // Tested before the comparison with 16, which would otherwise send 256 away without a text. So
  // 256 gives the palette warning, 16 or fewer the second text, and 65536 none.
  if (colours == 256)
    return Lines({"Warning: At the current 256-color system resolution setting,",
                  "the simultaneous or repeated use of different 256-color images",
                  "will likely cause incorrect color displays.", "",
                  "This is an unavoidable side-effect of the manner in which",
                  "256-color palettes are managed by the hardware and software", "graphics sub-systems.", "",
                  "You are advised to select 16-color images only, or adjust your",
                  "system configuration to a color resolution greater than 256", "colors."});
  if (colours > 16) return {};
  return Lines({"Warning: At the current 16-color system resolution setting,",
                "the use of images of 256 or more colors for the Table Effect,",
                "Mat Effect and/or Custom Card Back, will likely result in", "unattractive color displays.", "",
                "You are advised to select 16-color images only, or adjust your",
                "system configuration to a color resolution greater than 256", "colors."});
}

void CheckResWarning() {
  TrapVoid(Loc("Options:CheckResWarning"), [] {
    if (Config.ColorWarningShown) return;
    const QString text = ResWarningText(GetSysColors());
    if (text.isEmpty()) return;
    ShowMessage(text, 1, "OK", "", "", "", 1, "Color Display Warning");
    // Set after the message, so a display with enough colours leaves it clear and is measured
    // again on the next call.
    Config.ColorWarningShown = true;
  });
}
