/*
 * Fills the card lists of the preferences, reacts to choices in them and draws the two card back
 * previews. Design and language choices go straight into Options, while the back number and the
 * custom picture are staged in Config. Choosing a back design reads its alternate backs and back
 * names, then selects the first back through Combo1_Click, which stages the number and redraws the
 * preview. Cards.AltBacksPending decides which sheet that preview is cut from, so it must be
 * settled before the drawing.
 */
#include "shell/preferences/card_pages.h"

#include <QPainter>

#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "shell/app/picture_files.h"
#include "shell/preferences/card_designs.h"
#include "shell/preferences/config_controls.h"
#include "shell/preferences/config_selector.h"
#include "shell/preferences/config_state.h"
#include "shell/preferences/file_selector.h"
#include "shell/preferences/screen_page.h"
#include "table/cards/card_strip.h"
#include "table/cards/cards_state.h"
#include "table/display/display_state.h"

namespace {

constexpr int kPreviewW = 71, kPreviewH = 96;

// The plain grey picture is what remains visible when there is no sheet or file to draw.
QImage BlankPreview() {
  QImage preview(kPreviewW, kPreviewH, QImage::Format_RGB32);
  preview.fill(QColor(0xC0, 0xC0, 0xC0));
  return preview;
}

}  // namespace

// These texts are themselves the stored values of Options.CardLang and are matched whole, so
// changing one leaves preferences that hold the old text without a selection.
QStringList CardLanguages() {
  return {"Anglo-American (A/K/Q/J)",
          "German (A/K/D/B)",
          "French/Spanish (A/R/D/V)",
          "Dutch (A/H/V/B)",
          "Italian (A/R/D/F)",
          "Russian (T/K/D/B)",
          "Norwegian/Swedish (E/K/D/Kn)",
          "Danish (E/K/D/B)",
          "Finnish/Numerals (1/13/12/11)"};
}

void LoadCardDesignConfig() {
  TrapVoid(Loc("Options:LoadCardDesignConfig"), [] {
    // The design lists' filler clears ConfigBusy when it is done: the rest of
    // the filling keeps it as it was.
    const bool busy = Config.ConfigBusy;
    LoadCardDesignCombo(Cards.CardLayout.SheetSizeCode);
    Config.ConfigBusy = busy;
    // The back list stands at another design: its backs wait to be shown.
    if (!Options.CardBackDesign.isEmpty() && Options.CardBackDesign != Options.CardDeckDesign)
      LoadAltCardBacks(Options.CardBackDesign, 0);
  });
}

void LoadCardLangConfig() {
  TrapVoid(Loc("Options:LoadCardLangConfig"), [] {
    ListControl& list = Config.cboCardLang;
    list.Clear();
    for (const QString& language : CardLanguages()) list.AddItem(language);
    list.ListIndex = int(list.Items.indexOf(Options.CardLang));
  });
}

void LoadStandardControl() {
  TrapVoid(Loc("Options:LoadStandardControl"), [] {
    // Numbers 1 to 6 and 7 to 12 name the same six list rows: 3 and 9 both give index 2. Zero
    // gives -1, no selection.
    const int index = Config.WorkCardPicture >= 7 ? Config.WorkCardPicture - 7 : Config.WorkCardPicture - 1;
    // A design that names fewer than six backs shows its last one instead.
    const int last = int(Config.Combo1.Items.size()) - 1;
    // An empty list makes the upper bound -1, which still equals the lower bound, so the clamp
    // stays valid and selects nothing.
    Config.Combo1.ListIndex = std::clamp(index, -1, last);
    if (Config.Combo1.ListIndex >= 0) Combo1_Click();
  });
}

void ShowStandardBack(int design) {
  TrapVoid(Loc("Options:ShowStandardBack", design), [&] {
    // Folds 7 to 12 onto 1 to 6, so 9 becomes 3, and forces anything outside into that range so
    // the source rectangle stays on a known cell.
    const int n = std::clamp(design < 7 ? design : design - 6, 1, 6);
    const int w = Layout.CardWidth, h = Layout.CardHeight;
    QRect source;
    const QImage* sheet = nullptr;
    // With -1 no alternate backs are waiting, and the backs are taken from the card images in use.
    if (Cards.AltBacksPending == -1) {
      sheet = &Cards.CardImages;
      // Here the backs lie side by side in the fifth row, one CardPitch apart: back 1 is in column
      // 2, back 6 in column 7.
      source = QRect(Layout.CardPitch * (n + 1), 4 * h, w, h);
    } else {
      sheet = &Cards.CardBackImages;
      // This sheet has no gap between cells and splits the backs over two rows: 1 and 2 are in
      // columns 2 and 3 of the fifth row, 3 to 6 in columns 0 to 3 of the sixth.
      source = n <= 2 ? QRect(w * (n + 1), 4 * h, w, h) : QRect(w * (n - 3), 5 * h, w, h);
    }
    QImage preview = BlankPreview();
    if (!sheet->isNull()) {
      QPainter p(&preview);
      p.setRenderHint(QPainter::SmoothPixmapTransform);
      p.drawImage(QRect(0, 0, kPreviewW, kPreviewH), *sheet, source);
      p.setPen(Qt::black);
      // One less each way, because Qt draws an outline one pixel beyond the rectangle's width and
      // height; the border thus falls on the last pixels of the preview.
      p.drawRect(0, 0, kPreviewW - 1, kPreviewH - 1);
    }
    Config.CardBackPreview[0] = preview;
  });
}

void ShowCustomBackPreview() {
  TrapVoid(Loc("Options:ShowCustomBack"), [] {
    QImage preview = BlankPreview();
    const QString file = Config.WorkCustomCardFile;
    if (!file.isEmpty() && FileExists(file)) {
      // The picture arrives through the shared Cards.FloatCard at full card size, replacing what
      // it held, and is then scaled down to the preview.
      PicfileToFloat(file, Layout.CardWidth, Layout.CardHeight, true);
      if (!Cards.FloatCard.isNull()) {
        QPainter p(&preview);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(0, 0, kPreviewW, kPreviewH), Cards.FloatCard,
                    QRect(0, 0, Layout.CardWidth, Layout.CardHeight));
        // The painter must let go of the image before TrimCard works on it directly.
        p.end();
        TrimCard(preview, kPreviewW, kPreviewH, qRgb(0xC0, 0xC0, 0xC0));
      }
    }
    Config.CardBackPreview[1] = preview;
  });
}

void LinkBackToDeck() {
  Options.CardBackDesign = Options.CardDeckDesign;
  Config.cboCardBack.ListIndex = Config.cboCardDesign.ListIndex;
  // The alternate backs just read wait to be copied into the card images
  // (LoadAltCardBacks marks them so only when it found them).
  LoadAltCardBacks(Config.cboCardBack.Text(), Config.ChosenCardSize);
  LoadCardBackCombo(Config.cboCardBack.Text());
  // The old back number belongs to another design, so the first back is taken. With no names the
  // index is -1 and Combo1_Click returns, leaving the staged number and preview alone.
  Config.Combo1.ListIndex = Config.Combo1.Items.isEmpty() ? -1 : 0;
  Combo1_Click();
}

void cboCardDesign_Click() {
  TrapVoid(Loc("Conf:cboCardDesign_Click"), [] {
    // While the lists are being filled, the preference must not be overwritten by a passing
    // selection.
    if (Config.ConfigBusy) return;
    if (Config.Visible) EnableApply();
    Options.CardDeckDesign = Config.cboCardDesign.Text();
    CheckPlusCards(Options.CardDeckDesign);
    SetCardSizeControl(kCardSizeListOnly);
    // The back follows the face only with the automatic box ticked, and an equal design is left
    // alone so the chosen back is not reset to the first.
    if (Config.optnum.ticked(kBoxAutoCardBack) && Options.CardBackDesign != Options.CardDeckDesign) LinkBackToDeck();
    LoadCardLangConfig();
  });
}

void cboCardLang_Click() {
  TrapVoid(Loc("Conf:cboCardLang_Click"), [] {
    if (Config.Visible) EnableApply();
    // Without a selection the stored language is kept.
    if (Config.cboCardLang.ListIndex >= 0) Options.CardLang = Config.cboCardLang.Text();
  });
}

void cboCardBack_Click() {
  TrapVoid(Loc("Conf:cboCardBack_Click"), [] {
    if (Config.Visible) EnableApply();
    // During filling, a separate back design still needs its backs read; one that is empty or
    // matches the face does not.
    if (Config.ConfigBusy && (Options.CardBackDesign == Options.CardDeckDesign || Options.CardBackDesign.isEmpty()))
      return;
    const QString design = Config.cboCardBack.Text();
    const short before = Cards.AltBacksPending;
    // Reset first so that a 0 after the load can only mean that this design's backs were found.
    Cards.AltBacksPending = -1;
    LoadAltCardBacks(design, Config.ChosenCardSize);
    const bool found = Cards.AltBacksPending == 0;
    LoadCardBackCombo(design);
    if (Config.ConfigBusy) {
      // During filling, a failed load puts the earlier state back, and returning here leaves the
      // staged back number untouched.
      if (!found) Cards.AltBacksPending = before;
      return;
    }
    // A design without a picture of its backs at this size shows the backs in use.
    Config.Combo1.ListIndex = Config.Combo1.Items.isEmpty() ? -1 : 0;
    Combo1_Click();
  });
}

void Combo1_Click() {
  TrapVoid(Loc("Conf:Combo1_Click"), [] {
    if (Config.Combo1.ListIndex < 0) return;
    // Back numbers start at 1, so list row 0 is stored as 1.
    Config.WorkCardPicture = static_cast<short>(Config.Combo1.ListIndex + 1);
    ShowStandardBack(Config.WorkCardPicture);
    if (!Config.ConfigBusy) EnableApply();
  });
}

void optCardBack_Click(int index) {
  TrapVoid(Loc("Conf:optCardBack_Click", index), [&] {
    Config.optCardBack = static_cast<short>(index);
    if (index == 1) {
      // Counts the custom back itself, so a single ticked picture effect among the three boxes is
      // enough to bring up the warning.
      int pictures = 1;
      for (int box : {kBoxTableEffect, kBoxMatEffect, kBoxPegBoardEffect}) pictures += Config.optnum[box];
      if (pictures > 1 && !Config.ConfigBusy) CheckResWarning();
    }
    // The frame box can be used only with option 1 chosen.
    Config.optnum.enabled[kBoxCardFrame] = index == 1;
    if (!Config.ConfigBusy) EnableApply();
  });
}

void optCardResize_Click(int index) {
  TrapVoid(Loc("Conf:optCardResize_Click", index), [&] {
    Config.optCardResize = static_cast<short>(index);
    if (Config.Visible) EnableApply();
  });
}

void Command13_Click() {
  TrapVoid(Loc("Conf:Command13_Click"), [] {
    CheckResWarning();
    const QString remembered = Config.WorkCustomCardFile;
    Config.WorkCustomCardFile = GetFileSpec("Custom Card Back", kPictureFilter, remembered);
    ShowCustomBackPreview();
    // Names differing only in case count as the same file. The adjust values are compared too, so
    // a shifted picture enables Apply even when the file is unchanged.
    if (Config.WorkCustomCardFile.compare(remembered, Qt::CaseInsensitive) != 0 ||
        Options.CustomBackAdjustX != Options.CustomBackOffX || Options.CustomBackAdjustY != Options.CustomBackOffY)
      EnableApply();
  });
}
