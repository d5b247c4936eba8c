// The tool bar's docking at the top or the left, the room it takes from the
// table, the customise dialog and each player's saved arrangement of each
// button set. The arrangement lives in the program key: "Full Toolbar" and
// "Short Toolbar" keep each player's own, "Current Toolbar" is the working
// copy the bar saves to and restores from.

#include <QAction>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "foundation/settings/registry.h"
#include "platform/desktop/picture_box.h"
#include "records/records_state.h"
#include "shell/app/colours.h"
#include "shell/app/entry.h"
#include "shell/commands/commands_state.h"
#include "shell/commands/toolbar.h"
#include "shell/window/main_form.h"
#include "table/display/display_state.h"
#include "table/display/table_layout.h"

namespace {

// First field of every saved arrangement. RestoreToolbarLayout ignores a value that starts with
// anything else, so changing this text makes all arrangements saved before it unusable.
const char* const kLayoutMagic = "DVZTB1";
// These must equal the property names toolbar.cpp sets on the entries; otherwise no entry would
// have a row or a key here.
const char* const kRow = "ToolbarRow";
const char* const kKey = "ToolbarKey";

QString ProgramSubkey(const QString& subkey) { return QString(kAppName) + "\\" + subkey; }
// Follows the option at the moment of the call, so a save made after FullToolbar changes goes to
// the other set.
QString SetSubkey() { return Options.FullToolbar ? "Full Toolbar" : "Short Toolbar"; }

// True while RecoverBar runs, and makes SaveBar return at once, so that a half-restored bar is not
// written over the saved arrangement.
bool ToolbarRestoring = false;
CustomizeDialogRunner gRunner;

// Keeps the bar as long as the side of the window it is docked to.
class DockWatch : public QObject {
 public:
  using QObject::QObject;
  // Installed by ShowToolbar on the bar's parent. It only observes, so the parent still handles
  // its own resize.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize) Fit();
    return false;
  }
  // On a client surface of 1000 by 700 the bar becomes 26 by 700 at the left or 1000 by 26 at the
  // top. It is static so that ShowToolbar can fit the bar without waiting for a resize.
  static void Fit() {
    QToolBar* bar = TheToolbar();
    QWidget* side = bar ? bar->parentWidget() : nullptr;
    if (!side) return;
    if (Options.LeftToolbar)
      bar->setGeometry(0, 0, kToolbarDepth, side->height());
    else
      bar->setGeometry(0, 0, side->width(), kToolbarDepth);
  }
};

// Every entry of the current build, on the bar or taken off it by the player, by its row.
QList<QAction*> BuiltEntries() {
  QList<QAction*> all;
  QToolBar* bar = TheToolbar();
  if (!bar) return all;
  // Searches the bar's children and not its action list, because an entry taken off the bar
  // remains its child. A missing row reads as 0, which leaves out foreign actions and entries
  // waiting for deletion.
  for (QAction* entry : bar->findChildren<QAction*>(Qt::FindDirectChildrenOnly))
    if (entry->property(kRow).toInt() > 0) all.push_back(entry);
  std::sort(all.begin(), all.end(),
            [](QAction* a, QAction* b) { return a->property(kRow).toInt() < b->property(kRow).toInt(); });
  return all;
}

// The name of an entry in a saved layout: its key, or "#" and the row for one without a key, such
// as "#12" for the separator after Restart Round. Keys must stay unique and free of semicolons.
QString EntryId(const QAction* entry) {
  const QString key = entry->property(kKey).toString();
  return key.isEmpty() ? "#" + QString::number(entry->property(kRow).toInt()) : key;
}

QString EntryName(const QAction* entry) {
  if (entry->isSeparator()) return "Separator";
  const QString description = ButtonDescription(entry);
  return description.isEmpty() ? ButtonTip(entry) : description;
}

// Puts entries on the bar in the order given; the others come off it.
void ArrangeBar(const QList<QAction*>& order) {
  QToolBar* bar = TheToolbar();
  if (!bar) return;
  // Removing an action does not delete it, as the bar stays its parent. Taking everything off
  // first means that adding in sequence produces exactly the order given.
  for (QAction* entry : bar->actions()) bar->removeAction(entry);
  for (QAction* entry : order) bar->addAction(entry);
  // The bar makes new tool buttons for the entries it is given, so the flat look is applied again.
  FlattenToolbar();
}

// The customise dialog: the entries off the bar and those on it, in order.
class CustomizeForm : public QDialog {
 public:
  // Each change goes to the bar at once, and the lists are then filled again from it. The bar
  // itself thus holds the arrangement, and Close has nothing left to apply; CustomizeToolbar saves
  // the result afterwards.
  explicit CustomizeForm(QWidget* parent) : QDialog(parent) {
    setObjectName("CustomizeToolbar");
    setWindowTitle("Customize Toolbar");
    available_ = new QListWidget(this);
    available_->setObjectName("lstAvailable");
    current_ = new QListWidget(this);
    current_->setObjectName("lstCurrent");
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Available toolbar buttons:", this), 0, 0);
    grid->addWidget(new QLabel("Current toolbar buttons:", this), 0, 2);
    grid->addWidget(available_, 1, 0, 6, 1);
    grid->addWidget(current_, 1, 2, 6, 1);
    auto button = [&](const char* name, const char* caption, int row, int column, void (CustomizeForm::*slot)()) {
      auto* b = new QPushButton(caption, this);
      b->setObjectName(name);
      connect(b, &QPushButton::clicked, this, slot);
      grid->addWidget(b, row, column);
    };
    button("cmdAdd", "Add ->", 2, 1, &CustomizeForm::Add);
    button("cmdRemove", "<- Remove", 3, 1, &CustomizeForm::Remove);
    button("cmdClose", "Close", 1, 3, &CustomizeForm::accept);
    button("cmdReset", "Reset", 2, 3, &CustomizeForm::Reset);
    button("cmdUp", "Move Up", 4, 3, &CustomizeForm::Up);
    button("cmdDown", "Move Down", 5, 3, &CustomizeForm::Down);
    Fill();
  }

 private:
  // Lists the available entries in table order and the current ones in bar order. Clearing the
  // lists loses the selection, which is why Apply selects a row again.
  void Fill() {
    available_->clear();
    current_->clear();
    const QList<QAction*> on = ToolbarEntries();
    for (QAction* entry : BuiltEntries())
      if (!on.contains(entry)) AddItem(available_, entry);
    for (QAction* entry : on)
      if (entry->property(kRow).toInt() != 62) AddItem(current_, entry);  // the placeholder is not listed
  }
  static void AddItem(QListWidget* list, QAction* entry) {
    auto* item = new QListWidgetItem(EntryName(entry), list);
    item->setIcon(entry->icon());
    // The item refers to the live action without owning it; EntryOf turns the pointer back into a
    // QAction.
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<QObject*>(entry)));
  }
  static QAction* EntryOf(const QListWidgetItem* item) {
    return item ? qobject_cast<QAction*>(item->data(Qt::UserRole).value<QObject*>()) : nullptr;
  }
  // Reads the order from the list on screen. The placeholder is not in that list and has to be
  // added here, or ArrangeBar would take it off the bar.
  QList<QAction*> CurrentOrder() const {
    QList<QAction*> order;
    for (int k = 0; k < current_->count(); ++k) order.push_back(EntryOf(current_->item(k)));
    // The hidden placeholder stays last, as built.
    for (QAction* entry : ToolbarEntries())
      if (entry->property(kRow).toInt() == 62) order.push_back(entry);
    return order;
  }
  void Apply(int select) {
    ArrangeBar(CurrentOrder());
    Fill();
    if (select >= 0 && select < current_->count()) current_->setCurrentRow(select);
  }
  void Add() {
    QListWidgetItem* item = available_->currentItem();
    if (!item) return;
    // The new entry goes in before the selected one, or at the end if none is selected. With row 2
    // selected it becomes row 2 and the old one moves to row 3.
    const int at = current_->currentRow() < 0 ? current_->count() : current_->currentRow();
    auto* moved = available_->takeItem(available_->row(item));
    current_->insertItem(at, moved);
    Apply(at);
  }
  void Remove() {
    const int row = current_->currentRow();
    if (row < 0) return;
    // Deletes the list item only. The action lives on, and Fill then shows it among the available
    // entries.
    delete current_->takeItem(row);
    // Keeps the selection in place: removing row 4 of five selects row 3, the new last one. An
    // emptied list gives -1, which selects nothing.
    Apply(std::min(row, current_->count() - 1));
  }
  void Up() { Move(-1); }
  void Down() { Move(1); }
  void Move(int step) {
    const int row = current_->currentRow();
    const int to = row + step;
    // Stops the first entry from moving up and the last from moving down.
    if (row < 0 || to < 0 || to >= current_->count()) return;
    // The target row is right in both directions because the item is out of the list before it
    // goes back in: moving A down in A, B, C leaves B, C, and inserting at 1 gives B, A, C.
    current_->insertItem(to, current_->takeItem(row));
    Apply(to);
  }
  void Reset() {
    // Brings back every built entry, including those taken off, with the placeholder last because
    // its row is the highest.
    ArrangeBar(BuiltEntries());
    Fill();
  }
  QListWidget* available_;
  QListWidget* current_;
};

QPointer<QDialog> gOpenDialog;

// The layout is stored in the registry as hexadecimal text; Bytes reverses this on reading.
QString HexText(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex()); }
QByteArray Bytes(const QString& hex) { return QByteArray::fromHex(hex.toLatin1()); }

}  // namespace

// The short set as built begins "DVZTB1;New Game;Restart Game;Restart Round;#12" and ends with
// "#62" for the placeholder.
QByteArray ToolbarLayoutValue() {
  QByteArray value(kLayoutMagic);
  for (const QAction* entry : ToolbarEntries()) value += ";" + EntryId(entry).toUtf8();
  return value;
}

void RestoreToolbarLayout(const QByteArray& layout) {
  const QList<QByteArray> ids = layout.split(';');
  // A value that does not start with the expected field leaves the bar as it is.
  if (ids.isEmpty() || ids.first() != kLayoutMagic) return;
  const QList<QAction*> built = BuiltEntries();
  QList<QAction*> order;
  for (qsizetype k = 1; k < ids.size(); ++k) {
    const QString id = QString::fromUtf8(ids[k]);
    // Each entry is placed at most once, so an id that appears twice keeps its first position.
    for (QAction* entry : built)
      if (EntryId(entry) == id && !order.contains(entry)) {
        order.push_back(entry);
        break;
      }
  }
  ArrangeBar(order);
}

int ToolBarTopOffset() {
  return Trap<int>(Loc("Toolbar:ToolBarTopOffset"), 0, [] {
    QWidget* bar = FindSurface("Toolbar");
    if (!bar || Options.LeftToolbar) return 0;
    // isHidden and not isVisible: a bar that is set to show counts even while its window is not on
    // screen.
    if (!bar->isHidden()) return bar->height();
    // The layout made during start-up leaves room for the bar shown at its end.
    MainForm* form = TheMainForm();
    if (form && !form->isVisible() && Options.EnableToolbar) return bar->height();
    return 0;
  });
}

int ToolBarLeftOffset() {
  return Trap<int>(Loc("Toolbar:ToolBarLeftOffset"), 0, [] {
    QWidget* bar = FindSurface("Toolbar");
    // At most one of the two offsets is above zero, since they require opposite values of
    // LeftToolbar.
    return bar && !bar->isHidden() && Options.LeftToolbar ? bar->width() : 0;
  });
}

void ShowToolbar() {
  TrapVoid(Loc("Toolbar:ShowToolbar"), [] {
    QToolBar* bar = TheToolbar();
    if (!bar) return;
    bar->setOrientation(Options.LeftToolbar ? Qt::Vertical : Qt::Horizontal);
    // The property marks that the watch is installed. ShowToolbar runs again on each change of
    // side or preferences and would otherwise add another filter every time.
    if (QWidget* side = bar->parentWidget(); side && !bar->property("DockWatched").toBool()) {
      side->installEventFilter(new DockWatch(bar));
      bar->setProperty("DockWatched", true);
    }
    // The watch acts only on later resizes, so the present size is fitted here.
    DockWatch::Fit();
    FlattenToolbar();
    bar->show();
  });
}

void FlattenToolbar() {
  TrapVoid(Loc("Toolbar:FlattenToolbar"), [] {
    QToolBar* bar = TheToolbar();
    if (!bar) return;
    // Flat: a button is raised only while the pointer is over it.
    for (QToolButton* button : bar->findChildren<QToolButton*>()) button->setAutoRaise(true);
    bar->update();
  });
}

void MoveToolBarPosition() {
  TrapVoid(Loc("Toolbar:MoveToolBarPosition"), [] {
    if (QToolBar* bar = TheToolbar()) bar->hide();
    ShowToolbar();
    RecoverBar();
    // Comes last because the top and left offsets take their new values only when the bar is shown
    // again on its new side.
    AdjustTableLayout();
  });
}

QDialog* CustomizeDialog() { return gOpenDialog; }

void SetCustomizeDialogRunner(CustomizeDialogRunner runner) { gRunner = std::move(runner); }

void CustomizeToolbar() {
  TrapVoid(Loc("Toolbar:CustomizeToolbar"), [] {
    MainForm* form = TheMainForm();
    // An open dialog blocks a second one, as when a double click or a right click comes in while
    // it is up.
    if (!form || !TheToolbar() || gOpenDialog) return;
    CustomizeForm dialog(form);
    gOpenDialog = &dialog;
    if (gRunner)
      gRunner(dialog);
    else
      dialog.exec();
    gOpenDialog = nullptr;
    // The way the dialog was closed is not looked at: the changes are already on the bar, so they
    // are saved in any case.
    SaveBar();
    CheckMuteButtons();
    form->picStatusBar->raise();
    form->picTip->raise();
  });
}

void CheckToolBarDisplay() {
  TrapVoid(Loc("Toolbar:CheckToolBarDisplay"), [] {
    QToolBar* bar = TheToolbar();
    if (bar && !bar->isHidden() && Options.EnableToolbar) RecoverBar();
  });
}

void ToolbarFromPreferences() {
  TrapVoid(Loc("Toolbar:ToolbarFromPreferences"), [] {
    QToolBar* bar = TheToolbar();
    if (!bar) return;
    if (!Options.EnableToolbar) {
      bar->hide();
      return;
    }
    // The new preferences may select the other set. The entries must be rebuilt before RecoverBar,
    // which can only place entries that exist.
    LoadToolbarButtons();
    ShowToolbar();
    Layout.ToolbarShown = true;
    RecoverBar();
    // The arrangement just put back decides which separator follows the mute buttons.
    CheckSoundButts();
    CheckMuteButtons();
  });
}

void SaveBar() {
  TrapVoid(Loc("Toolbar:SaveBar"), [] {
    if (ToolbarRestoring) return;
    // Writes the working copy first and then copies it to the key of the set in use, with the
    // player's name as the value name in both.
    RegistryWrite(ProgramSubkey("Current Toolbar"), Records.PlayerName, HexText(ToolbarLayoutValue()));
    ToolBarRegCopy(Records.PlayerName, "Current Toolbar", Records.PlayerName, SetSubkey());
    GoDoEvents();
  });
}

void RecoverBar() {
  TrapVoid(Loc("Toolbar:RecoverBar"), [] {
    ToolbarRestoring = true;
    MainForm* form = TheMainForm();
    QToolBar* bar = TheToolbar();
    if (form && bar) {
      // The strip under the bar in the button face colour, to the window's far edge.
      QPainter p(&form->Client->Surface());
      const QColor face = ToQColor(kButtonFaceColour);
      if (Options.LeftToolbar)
        p.fillRect(0, 0, bar->width(), form->height() + 100, face);
      else
        p.fillRect(0, 0, form->width() + 100, bar->height(), face);
    }
    // The reverse of SaveBar. If the set has no saved value, the copy deletes the working one, so
    // the read below finds nothing and the built order is used, not the arrangement last used in
    // the other set.
    ToolBarRegCopy(Records.PlayerName, SetSubkey(), Records.PlayerName, "Current Toolbar");
    const QVariant saved = RegistryRead(ProgramSubkey("Current Toolbar"), Records.PlayerName, QVariant());
    // A set the player never arranged keeps its built order.
    if (saved.isValid())
      RestoreToolbarLayout(Bytes(saved.toString()));
    else
      ArrangeBar(BuiltEntries());
    if (bar) bar->update();
    ToolbarRestoring = false;
  });
}

void ToolBarRegCopy(const QString& sourceName, const QString& sourceKey, const QString& targetName,
                    const QString& targetKey) {
  TrapVoid(Loc("Toolbar:ToolBarRegCopy", sourceName, sourceKey, targetName, targetKey), [&] {
    const QVariant data = RegistryRead(ProgramSubkey(sourceKey), sourceName, QVariant());
    if (!data.isValid()) {
      // A set never arranged clears the working copy, so the restore keeps the built order.
      if (targetKey == "Current Toolbar" && targetName == sourceName)
        RegistryDeleteValue(ProgramSubkey("Current Toolbar"), targetName);
      // For any other target, a missing source leaves the target's value unchanged.
      return;
    }
    RegistryWrite(ProgramSubkey(targetKey), targetName, data.toString());
    GoDoEvents();
  });
}
