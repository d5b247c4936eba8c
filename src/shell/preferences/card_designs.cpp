/*
 * Finds card layout files, turns their names into designs and fills the preference lists from
 * them. LoadCardDesignCombo scans the folders on first use through LoadCardDesignNames, then lists
 * the entries of one size and ends by having LoadCardBackCombo read the back names out of the
 * chosen layout file. The table in Cards.CardDesigns is kept between calls.
 */
#include "shell/preferences/card_designs.h"

#include <QDir>
#include <QFile>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "shell/preferences/config_state.h"
#include "table/cards/card_layout.h"
#include "table/cards/cards_state.h"
#include "table/cards/layout_file.h"

namespace {

// Adds the layout files of one folder; false once the table is full.
bool ScanFolder(const QString& folder, short source) {
  QDir dir(folder);
  dir.setFilter(QDir::Files);
  dir.setSorting(QDir::Name);
  dir.setNameFilters({"*.txt", "*.TXT", "*.Txt"});
  for (const QString& entry : dir.entryList()) {
    const QString file = StripNulls(entry);
    QString name = StripExt(file);
    // A file in a Layouts folder that does not end in a size digit is not a
    // layout file (users keep notes there too): it is passed over.
    if (name.size() < 2 || !name.back().isDigit() || name.back().unicode() > 127) continue;
    // Tested only when another valid layout turns up, so a folder that fills the table exactly
    // still returns true.
    if (int(Cards.CardDesigns.size()) >= kMaxCardDesigns) return false;
    CardDesignEntry e;
    e.Path = folder + "/" + file;
    e.Source = source;
    // The last digit is the size and the rest is the name: "Royal2.txt" becomes "Royal" with size
    // code 2. A name of the digit alone was passed over above, so the name is never empty here.
    e.SizeCode = short(name.back().digitValue());
    name.chop(1);
    e.Name = name;
    Cards.CardDesigns.push_back(e);
  }
  return true;
}

}  // namespace

QString StripNulls(const QString& text) {
  const qsizetype i = text.indexOf(QChar(0));
  return i < 0 ? text : text.left(i);
}

// Looks only at the fourth character from the end: "Royal2.txt" loses its ending, "notes.jpeg"
// stays whole.
QString StripExt(const QString& name) {
  if (name.size() > 3 && name[name.size() - 4] == '.') return name.left(name.size() - 4);
  return name;
}

void LoadCardDesignNames() {
  TrapVoid(Loc("Cardmake:LoadCardDesignNames"), [] {
    Cards.CardDesigns.clear();
    // The player's folder goes first, so its designs lead the lists and get their places before
    // the table fills; the second folder is skipped once it is full.
    if (ScanFolder(App.UserFilesFolder + "/CustomCards/Layouts", 1))
      ScanFolder(App.InstallFolder + "/Cards/Layouts", 2);
    // Set even when nothing was found, so LoadCardDesignCombo does not search again.
    Cards.CardDesignsLoaded = true;
  });
}

void LoadCardDesignCombo(short sizeCode) {
  TrapVoid(Loc("Cardmake:LoadCardDesignCombo", sizeCode), [&] {
    if (!Cards.CardDesignsLoaded) LoadCardDesignNames();
    Config.cboCardDesign.Clear();
    Config.cboCardBack.Clear();
    // Keeps list handlers from treating the filling as a choice. It is cleared at the end whatever
    // it was before, so a caller that needs it raised must restore it.
    Config.ConfigBusy = true;
    for (const CardDesignEntry& e : Cards.CardDesigns) {
      if (e.SizeCode != sizeCode) continue;
      // The " *" is part of the design's identity: the preferences hold the list text, and the
      // searches below compare against it in full.
      const QString item = e.Source == 1 ? e.Name + " *" : e.Name;
      Config.cboCardDesign.AddItem(item);
      Config.cboCardBack.AddItem(item);
    }
    const int face = int(Config.cboCardDesign.Items.indexOf(Options.CardDeckDesign));
    if (face >= 0) {
      // Both lists first stand at the face design; the back design then moves its own list if it
      // is found.
      Config.cboCardDesign.ListIndex = face;
      Config.cboCardBack.ListIndex = face;
    }
    const int back = int(Config.cboCardBack.Items.indexOf(Options.CardBackDesign));
    if (back >= 0) Config.cboCardBack.ListIndex = back;
    // When the back design has gone, the face design's back names are shown.
    LoadCardBackCombo(Config.cboCardBack.ListIndex >= 0 ? Config.cboCardBack.Text() : Config.cboCardDesign.Text());
    Config.ConfigBusy = false;
  });
}

void LoadCardBackCombo(const QString& design) {
  TrapVoid(Loc("Cardmake:LoadCardBackCombo", design), [&] {
    Config.Combo1.Clear();
    if (design.isEmpty()) return;
    const QString path = LayoutFilePath(design, Cards.CardLayout.SheetSizeCode);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
      // The list of back names stays empty, and the player learns why.
      ShowMessage(InvalidDesignText(path, 0, "the file cannot be opened (" + f.errorString().toLower() + ")"), 1, "OK",
                  "", "", "", 1, "Invalid Card Design");
      return;
    }
    // At most 262144 bytes are read. Names from an incomplete parse are still listed, in file
    // order, before the fault is reported.
    const LayoutText text = ParseLayoutText(QString::fromUtf8(f.read(256 * 1024)));
    for (const LayoutEntry& e : text.entries)
      if (IsBackNameKey(e.key)) Config.Combo1.AddItem(e.value);
    if (!text.Complete())
      ShowMessage(InvalidDesignText(path, text.fault.line, text.fault.reason), 1, "OK", "", "", "", 1,
                  "Invalid Card Design");
  });
}
