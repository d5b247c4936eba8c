/*
 * Lets the player choose a picture, sound or music file in a modal window and returns its full
 * path as text. GetFileSpec builds the form, runs it and reads the answer from gResult, which
 * Finish stores before the dialog goes away. While the form is open, the text of Label2_ is the
 * selection itself: picks write it, and preview, sound test and OK read it back through
 * Selection(). Opening a folder picks its first file, except while Form_Activate is positioning
 * the lists. Previews work on shared state (Cards.FloatCard, PictureFiles and the CustomBackAdjust
 * options), so Cancel has to put the offsets back, and the preferences window's buttons are held
 * until the dialog ends.
 */
#include "shell/preferences/file_selector.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "platform/desktop/pointer_on_show.h"
#include "platform/desktop/window_frame.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/colours.h"
#include "shell/app/entry.h"
#include "shell/app/picture_files.h"
#include "shell/preferences/audio_pages.h"
#include "shell/preferences/config_form.h"
#include "shell/window/main_form.h"
#include "table/audio/audio_state.h"
#include "table/cards/cards_state.h"
#include "table/display/display_state.h"

SelectorPreview::SelectorPreview(SelectorForm* owner, QWidget* parent) : QWidget(parent), owner_(owner) {
  setObjectName("Picture1");
}

void SelectorPreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  // The image starts two pixels in and is scaled four pixels smaller than the widget each way,
  // which leaves a margin for the frame. A 72 by 96 preview holds a 68 by 92 image.
  if (!Picture.isNull()) p.drawImage(2, 2, Picture);
  p.setPen(Qt::gray);
  // drawRect paints its right and bottom edges one pixel beyond the given size, so the rectangle
  // is shrunk by one to keep them inside the widget.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void SelectorPreview::mousePressEvent(QMouseEvent* e) {
  owner_->Picture1_MouseDown(e->position().x(), e->position().y());
}

void SelectorPreview::mouseMoveEvent(QMouseEvent* e) {
  // A move event reports no single button of its own, so the set of buttons held down is passed on
  // for the drag test.
  owner_->Picture1_MouseMove(e->buttons(), e->position().x(), e->position().y());
}

namespace {

// A list that the player also works with the keys: it tells when a key has
// moved its highlight, and when the keyboard leaves it for another control.
// The arrow keys move the keyboard from the entry it stands on to the next,
// as in any list; in a list whose entries are choices (the file list) the
// first arrow key, while nothing is chosen, chooses the entry the keyboard
// came to rather than pass it by.
class KeyedList : public QListWidget {
 public:
  KeyedList(bool entriesAreChoices, QWidget* parent) : QListWidget(parent), entriesAreChoices_(entriesAreChoices) {}
  std::function<void(int row)> movedByKey;
  std::function<void()> left;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // With no entry chosen, the toolkit gives the list the keyboard on its
    // first entry without choosing it: a file there is chosen by the first
    // arrow key. A folder is only a place the keyboard stands on ("[..]"
    // first), and the arrow goes on from it.
    const bool arrow = event->key() == Qt::Key_Down || event->key() == Qt::Key_Up;
    if (entriesAreChoices_ && arrow && event->modifiers() == Qt::NoModifier && currentItem() &&
        selectedItems().isEmpty()) {
      // Setting the row that is already current still selects it, which turns the keyboard's place
      // into a real choice. The key is then used up, so the highlight does not also move on.
      setCurrentRow(currentRow());
      if (movedByKey) movedByKey(currentRow());
      return;
    }
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    // The row is compared with the one before the key, so Down on the last entry, or a key that
    // moves nothing, does not pick the same file again and replay its sound.
    if (currentRow() != before && currentRow() >= 0 && movedByKey) movedByKey(currentRow());
  }
  void focusOutEvent(QFocusEvent* event) override {
    QListWidget::focusOutEvent(event);
    const Qt::FocusReason r = event->reason();
    // Losing the keyboard because another window became active or a popup opened does not count as
    // leaving: the folder would otherwise open merely because the player switched programs.
    const bool toAnotherControl = r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason ||
                                  r == Qt::ShortcutFocusReason;
    if (toAnotherControl && left) left();
  }

 private:
  bool entriesAreChoices_;
};

// Empties itself when the form is deleted, so OpenSelector gives null once the dialog is gone.
// gResult, in contrast, outlives the form, because the caller reads it after the deletion.
QPointer<SelectorForm> gOpen;
SelectorDriver gDriver;
QString gResult;

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int RoundEven(double v) { return int(std::nearbyint(v)); }

}  // namespace

SelectorForm* OpenSelector() { return gOpen.data(); }
void SetSelectorDriver(SelectorDriver driver) { gDriver = std::move(driver); }
QString SelectorResult() { return gResult; }

QString GetFileSpec(const QString& kind, const QString& filter, const QString& current) {
  return Trap<QString>(Loc("General:GetFileSpec", kind, filter, current), QString(), [&] {
    QWidget* owner = OpenConfigForm();
    if (!owner) owner = TheMainForm();
    // The caption is more than a title: GetSelectorPic looks for "Custom Card" in it to decide how
    // the picture is composed, so changing the kind text can change the preview. The guarded
    // pointer covers a form destroyed with its owner while exec runs; deleting null then does
    // nothing.
    QPointer<SelectorForm> form = new SelectorForm(kind + " File Selector", SelectorPattern(filter), current, owner);
    gOpen = form;
    form->exec();
    delete form.data();
    // The return code of exec is not consulted, since Finish reports Accepted for Cancel as well.
    // Only gResult carries the answer.
    return gResult;
  });
}

SelectorForm::SelectorForm(const QString& caption, const QString& pattern, const QString& current, QWidget* parent)
    : QDialog(parent), pattern_(pattern), passed_(current) {
  TrapVoid(Loc("Selector:Form_Load"), [&] {
    setObjectName("Selector");
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint);
    setModal(true);
    auto* grid = new QGridLayout(this);
    // The window follows its layout's size hint, so it adapts when GetSelectorPic gives the
    // preview another size.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    auto* top = new QHBoxLayout;
    auto* label1 = new QLabel("Current Selection:", this);
    label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Starts with the caller's file, so that Selection() is already valid when Form_Activate draws
    // the first preview, before any row has been picked.
    Label2_ = new QLabel(current, this);
    Label2_->setObjectName("Label2");
    Label2_->setFrameShape(QFrame::Box);
    Label2_->setMinimumWidth(373);
    Label2_->setAutoFillBackground(true);
    QPalette back = Label2_->palette();
    back.setColor(QPalette::Window, ToQColor(Options.DialogBackColor));
    Label2_->setPalette(back);
    top->addWidget(label1);
    top->addWidget(Label2_, 1);
    grid->addLayout(top, 0, 0, 1, 2);

    auto* frame1 = new QGroupBox("Change Selection", this);
    auto* lists = new QGridLayout(frame1);
    drvList_ = new QComboBox(frame1);
    drvList_->setObjectName("drvList");
    for (const QFileInfo& drive : QDir::drives()) drvList_->addItem(drive.absolutePath());
    // The home folder is offered beside the drives, unless it is itself listed as one.
    if (drvList_->findText(QDir::homePath()) < 0) drvList_->addItem(QDir::homePath());
    folderLabel_ = new QLabel(frame1);
    folderLabel_->setWordWrap(true);
    auto* folders = new KeyedList(false, frame1);
    dirList_ = folders;
    dirList_->setObjectName("dirList");
    dirList_->setMinimumSize(175, 150);
    auto* files = new KeyedList(true, frame1);
    filList_ = files;
    filList_->setObjectName("filList");
    filList_->setMinimumSize(170, 200);
    // A file reached with the keys is picked as a click picks it.
    files->movedByKey = [this](int row) { Fillist_MouseDown(row); };
    // A folder reached with the keys opens when the keyboard goes on to
    // another control, as a click opens it.
    folders->movedByKey = [this](int) { folderMoved_ = true; };
    folders->left = [this] {
      TrapVoid(Loc("Selector:DirList_LostFocus"), [&] {
        // Opens a folder only if the keys moved the highlight since the list was last filled.
        // Tabbing through leaves the folder alone, and so does the focus change caused by the
        // dialog closing.
        if (!folderMoved_ || finished_ || !isVisible()) return;
        folderMoved_ = false;
        if (const QListWidgetItem* item = dirList_->currentItem())
          DirList_Change(QDir(folder_).absoluteFilePath(item->data(Qt::UserRole).toString()));
      });
    };
    lists->addWidget(drvList_, 0, 0);
    lists->addWidget(folderLabel_, 1, 0);
    lists->addWidget(dirList_, 2, 0);
    lists->addWidget(filList_, 0, 1, 3, 1);
    grid->addWidget(frame1, 1, 0);

    auto* side = new QVBoxLayout;
    Frame2_ = new QGroupBox("Sound", this);
    auto* sound = new QVBoxLayout(Frame2_);
    Check1_ = new QCheckBox("AutoSound", Frame2_);
    Check1_->setChecked(true);
    cmdPlay_ = new QPushButton("Play", Frame2_);
    sound->addWidget(Check1_);
    sound->addWidget(cmdPlay_);
    side->addWidget(Frame2_);
    Picture1_ = new SelectorPreview(this, this);
    Picture1_->setFixedSize(previewW_, previewH_);
    side->addWidget(Picture1_, 0, Qt::AlignHCenter);
    Label3_ = new QLabel(this);
    Label3_->setObjectName("Label3");
    Label3_->setAlignment(Qt::AlignCenter);
    side->addWidget(Label3_);
    side->addStretch(1);
    cmdCancel_ = new QPushButton("Cancel", this);
    cmdExit_ = new QPushButton("OK", this);
    cmdExit_->setDefault(true);
    side->addWidget(cmdCancel_);
    side->addWidget(cmdExit_);
    grid->addLayout(side, 1, 1);

    // The activated signal comes only from a choice by the user, so the setCurrentIndex calls in
    // FillFolders do not lead back into DirList_Change.
    connect(drvList_, &QComboBox::activated, this, [this](int index) {
      const QString drive = drvList_->itemText(index);
      // An unreadable drive sends the list back to the folder's drive.
      if (!QDir(drive).isReadable()) {
        drvList_->setCurrentIndex(0);
        return;
      }
      DirList_Change(drive);
    });
    connect(dirList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
      TrapVoid(Loc("Selector:Dirlist_MouseUp"), [&] {
        // The name is copied out first, because DirList_Change refills the list and thereby
        // deletes the clicked item.
        const QString name = item->data(Qt::UserRole).toString();
        DirList_Change(QDir(folder_).absoluteFilePath(name));
      });
    });
    connect(filList_, &QListWidget::itemPressed, this,
            [this](QListWidgetItem* item) { Fillist_MouseDown(filList_->row(item)); });
    connect(filList_, &QListWidget::itemDoubleClicked, this, [this] { filList_DblClick(); });
    connect(Check1_, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    connect(cmdPlay_, &QPushButton::clicked, this, [this] { cmdPlay_Click(); });
    connect(cmdExit_, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    if (MainForm* main = TheMainForm()) {
      // The size must be settled before centring. A main window of 800 by 600 at (100, 50) and a
      // dialog of 500 by 400 give x = 100 + 150 = 250 and y = 50 + 100 + 10 = 160.
      adjustSize();
      const QRect outer = platform::OuterGeometry(main);
      move(outer.x() + (outer.width() - width()) / 2, outer.y() + (outer.height() - height()) / 2 + 10);
    }
    // Once the desktop has framed the window: a button's place on the screen is known only then.
    if (!Scoring.AutoPlayActive) platform::PointAtOnceShown(this, cmdExit_);
  });
}

// Finish clears this flag too; here it is also cleared when the form is destroyed without having
// passed through Finish.
SelectorForm::~SelectorForm() { PictureFiles.FileSelectorVisible = false; }

QString SelectorForm::Selection() const { return Label2_->text(); }

void SelectorForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Form_Activate();
  if (gDriver) {
    QPointer<SelectorForm> self(this);
    // The driver waits for the event loop, so it meets a dialog that is fully shown and running.
    // It may end or destroy the form, hence the guarded pointer; a dialog it leaves open is
    // closed, which counts as Cancel and lets exec return.
    QTimer::singleShot(0, this, [self] {
      if (!self) return;
      gDriver(*self);
      if (self && self->isVisible()) self->close();
    });
  }
}

void SelectorForm::Form_Activate() {
  // A dialog can receive more than one show event. A second run would record the held Apply button
  // and already dragged offsets as the state to go back to.
  if (activated_) return;
  activated_ = true;
  PictureFiles.FileSelectorVisible = true;
  Label3_->clear();
  Picture1_->Picture = QImage();
  if (ConfigForm* config = OpenConfigForm()) {
    // Read before HoldButtons changes the buttons, since RestoreConfigButtons relies on this value
    // to decide whether Apply comes back on.
    ApplyWasOn_ = config->ApplyButton()->isEnabled();
    config->HoldButtons(true);
  }
  HeldAdjustX_ = Options.CustomBackAdjustX;
  HeldAdjustY_ = Options.CustomBackAdjustY;
  Check1_->hide();
  cmdPlay_->hide();
  Frame2_->hide();
  Picture1_->hide();
  if (IsPicture()) {
    Picture1_->show();
    // A picture that cannot be shown leaves the preview empty.
    if (FileExists(passed_)) GetSelectorPic();
  }
  if (IsSound()) {
    Check1_->show();
    cmdPlay_->show();
    Frame2_->show();
  }
  if (FileExists(passed_)) {
    StartFile_ = passed_;
    // Without this flag DirList_Change would pick the folder's first file, replacing the caller's
    // selection and perhaps playing it. The rows set below are highlights only: setCurrentRow does
    // not emit itemPressed.
    Positioning_ = true;
    DirList_Change(FilePath(passed_));
    Positioning_ = false;
    const QString name = PathFile(StartFile_).toLower();
    for (int row = 0; row < filList_->count(); ++row) {
      if (filList_->item(row)->text().toLower() == name) {
        filList_->setCurrentRow(row);
        break;
      }
    }
  } else {
    // Without a file to go to, the list starts at the user's home folder.
    Positioning_ = true;
    DirList_Change(QDir::homePath());
    Positioning_ = false;
    filList_->setCurrentRow(-1);
  }
}

void SelectorForm::FillFolders() {
  folderMoved_ = false;
  dirList_->clear();
  QDir dir(folder_);
  if (!dir.isRoot()) {
    auto* up = new QListWidgetItem("[..]", dirList_);
    // The user data holds the bare name without the brackets shown. Joined to the folder, ".." is
    // resolved by absolutePath in DirList_Change: "/home/u/pics/.." becomes "/home/u".
    up->setData(Qt::UserRole, "..");
  }
  for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
    auto* item = new QListWidgetItem("[" + sub + "]", dirList_);
    item->setData(Qt::UserRole, sub);
  }
  folderLabel_->setText(folder_);
  for (int i = 0; i < drvList_->count(); ++i) {
    // The loop runs on after a match, so the last fitting entry wins. With "/" and "/home/u"
    // listed in that order, "/home/u/pics" shows "/home/u", although "/" fits too.
    if (folder_.startsWith(drvList_->itemText(i))) drvList_->setCurrentIndex(i);
  }
}

void SelectorForm::DirList_Change(const QString& folder) {
  TrapVoid(Loc("Selector:DirList_Change"), [&] {
    const QString clean = QDir(folder).absolutePath();
    // A folder that does not exist leaves the lists, the folder and the selection as they were.
    if (!QDir(clean).exists()) return;
    folder_ = clean;
    FillFolders();
    filList_->clear();
    QDir dir(folder_);
    // The pattern is a list of masks split at semicolons: "*.wav; *.mp3;" gives "*.wav" and
    // "*.mp3", the blank trimmed and the empty end dropped. QDir matches them without regard to
    // case by default, and an empty list of masks lets every file through.
    const QStringList masks = pattern_.split(';', Qt::SkipEmptyParts);
    QStringList filters;
    for (const QString& m : masks) filters << m.trimmed();
    dir.setNameFilters(filters);
    filList_->addItems(dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
    // With no matching file the earlier selection stays in Label2_, so OK still returns that file,
    // although the list shown is empty.
    if (filList_->count() == 0) return;
    filList_->setCurrentRow(0);
    if (!Positioning_) Fillist_MouseDown(0);
  });
}

// The one path for mouse, keys and opening a folder: the selection is recorded first, then shown
// or played.
void SelectorForm::Fillist_MouseDown(int row) {
  TrapVoid(Loc("Selector:Fillist_MouseDown", row), [&] {
    if (row < 0 || row >= filList_->count()) return;
    filList_->setCurrentRow(row);
    Label2_->setText(folder_ + "/" + filList_->item(row)->text());
  });
  // A preview or a test that fails leaves the new selection in place.
  try {
    if (IsPicture()) {
      // The offsets belong to the picture chosen before, and must be cleared before GetSelectorPic
      // composes the card. Pressing the same file again also centres nothing but starts it at 0.
      if (CardBackMode()) Options.CustomBackAdjustX = Options.CustomBackAdjustY = 0;
      GetSelectorPic();
    } else if (PlaysOnPick()) {
      if (Check1_->isChecked()) {
        TestSound();
        cmdPlay_->setText("Replay");
      } else {
        cmdPlay_->setText("Play");
      }
    }
  } catch (...) {
  }
}

// Checks that the file can be read, composes it into Cards.FloatCard at card size and scales a
// copy into the preview. In Custom Card mode the box stays 72 by 96 and the label names the
// direction that can be dragged; otherwise the box shrinks to a smaller picture.
void SelectorForm::GetSelectorPic() {
  TrapVoid(Loc("Options:GetSelectorPic"), [&] {
    const QString file = Selection();
    const int cw = Layout.CardWidth, ch = Layout.CardHeight;
    int w = 72, h = 96;
    // Emptied first, so that a failed load cannot show the card of the file before.
    Cards.FloatCard = QImage();
    // A file that is no picture leaves the preview empty, without a word.
    QImage probe;
    if (!platform::ReadPictureFile(file, probe, platform::kUserPictureLimit, platform::kUserPictureLimit)) {
      Label3_->clear();
      Picture1_->Picture = QImage();
      Picture1_->update();
      return;
    }
    if (windowTitle().contains("Custom Card")) {
      PicfileToFloat(file, cw, ch, true);
      Label3_->clear();
      if (PictureFiles.CustomBackMaxX > 0)
        Label3_->setText("(Horiz. Adjust)");
      else if (PictureFiles.CustomBackMaxY > 0)
        Label3_->setText("(Vert. Adjust)");
    } else {
      PicfileToFloat(file, cw, ch, false);
      if (!Cards.FloatCard.isNull()) {
        // For a FloatCard of 40 by 200 the box becomes 40 by 96. With a card size of 100 by 150,
        // the copy below takes the top 40 by 150 pixels and squeezes them into 36 by 92.
        w = std::min(w, Cards.FloatCard.width());
        h = std::min(h, Cards.FloatCard.height());
      }
    }
    previewW_ = w;
    previewH_ = h;
    Picture1_->setFixedSize(w, h);
    if (Cards.FloatCard.isNull()) {
      Picture1_->Picture = QImage();
    } else {
      Picture1_->Picture =
          Cards.FloatCard
              .copy(0, 0, std::min(cw, int(Cards.FloatCard.width())), std::min(ch, int(Cards.FloatCard.height())))
              .scaled(w - 4, h - 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    Picture1_->update();
  });
}

void SelectorForm::TestSound() {
  TrapVoid(Loc("Selector:TestSound"), [&] {
    const QString file = Selection();
    // The pattern, not the chosen file's extension, tells effects from music. Music already
    // playing is stopped before the test piece starts.
    if (pattern_.contains("*.wav")) {
      PlayTestSound(file);
      return;
    }
    StopMusic();
    PlayTestMusic(file);
  });
}

void SelectorForm::Check1_Click() {
  TrapVoid(Loc("Selector:Check1_Click"), [&] { cmdPlay_->setText(Check1_->isChecked() ? "Replay" : "Play"); });
}

void SelectorForm::cmdPlay_Click() {
  TrapVoid(Loc("Selector:cmdPlay_Click"), [&] {
    TestSound();
    if (Check1_->isChecked()) cmdPlay_->setText("Replay");
  });
}

void SelectorForm::Picture1_MouseDown(double x, double y) {
  DragLastX_ = RoundEven(x);
  DragLastY_ = RoundEven(y);
}

void SelectorForm::Picture1_MouseMove(Qt::MouseButtons buttons, double x, double y) {
  TrapVoid(Loc("Selector:Picture1_MouseMove", int(buttons), 0, x, y), [&] {
    // The left button must be the only one held, and only card backs can be dragged.
    if (buttons != Qt::LeftButton || !CardBackMode()) return;
    const int scale = PictureFiles.CustomBackScale;
    if (PictureFiles.CustomBackMaxX > 0) {
      // Each pixel moved counts CustomBackScale units, and moving right lowers the offset. With
      // scale 3, limit 60 and offset 30, 5 pixels right give 30 - 15 = 15, while 20 pixels left
      // give 90, held at 60. The start point advances with each event, so only the newest step is
      // added.
      int adjust = RoundEven(Options.CustomBackAdjustX - (x - DragLastX_) * scale);
      DragLastX_ = RoundEven(x);
      Options.CustomBackAdjustX = static_cast<std::int16_t>(std::clamp(adjust, 0, int(PictureFiles.CustomBackMaxX)));
    } else if (PictureFiles.CustomBackMaxY > 0) {
      // Reached only when there is no room sideways: a drag works along one axis, with the
      // horizontal one first.
      int adjust = RoundEven(Options.CustomBackAdjustY - (y - DragLastY_) * scale);
      DragLastY_ = RoundEven(y);
      Options.CustomBackAdjustY = static_cast<std::int16_t>(std::clamp(adjust, 0, int(PictureFiles.CustomBackMaxY)));
    } else {
      return;
    }
    RedrawDragged();
  });
}

void SelectorForm::RedrawDragged() {
  // The card face is composed again from the new offsets.
  PicfileToFloat(Selection(), Layout.CardWidth, Layout.CardHeight, true);
  // A failed composition keeps the last picture on view, unlike GetSelectorPic, which empties the
  // preview.
  if (Cards.FloatCard.isNull()) return;
  Picture1_->Picture = Cards.FloatCard.copy(0, 0, Layout.CardWidth, Layout.CardHeight)
                           .scaled(previewW_ - 4, previewH_ - 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  Picture1_->update();
}

void SelectorForm::RestoreConfigButtons() {
  if (ConfigForm* config = OpenConfigForm()) {
    // The hold is lifted first and Apply switched on afterwards, so that changes still waiting in
    // the preferences window can be applied as before.
    config->HoldButtons(false);
    if (ApplyWasOn_) config->SetApplyEnabled(true);
  }
}

void SelectorForm::Finish(const QString& result) {
  // Set before hiding, because hide and done can bring focus and close events back into this form;
  // their handlers test this flag and would otherwise run Cancel over the result.
  finished_ = true;
  gResult = result;
  PictureFiles.FileSelectorVisible = false;
  hide();
  done(QDialog::Accepted);
}

void SelectorForm::cmdExit_Click() {
  TrapVoid(Loc("Selector:cmdExit_Click"), [&] {
    if (Options.MusicEnabled != -1 && pattern_.contains("*.mid")) StopMusic();
    RestoreConfigButtons();
    Finish(Selection());
  });
}

void SelectorForm::filList_DblClick() {
  TrapVoid(Loc("Selector:filList_DblClick"), [&] {
    RestoreConfigButtons();
    // The first press of the double click has already picked the row, so Selection() is the file
    // under the pointer.
    Finish(Selection());
  });
}

void SelectorForm::cmdCancel_Click() {
  TrapVoid(Loc("Selector:cmdCancel_Click"), [&] {
    if (pattern_.contains("*.mid")) {
      // Music is left running only if the selection is still the file the dialog opened on and
      // MusicEnabled is -1. The starting file is then played again unless MusicEnabled is 0.
      if (Selection() != StartFile_ || Options.MusicEnabled != -1) StopMusic();
      if (Options.MusicEnabled != 0) StartMusic(StartFile_);
    }
    RestoreConfigButtons();
    if (CardBackMode()) {
      // Picks and drags wrote straight into the options, so Cancel puts back the offsets taken in
      // Form_Activate.
      Options.CustomBackAdjustX = HeldAdjustX_;
      Options.CustomBackAdjustY = HeldAdjustY_;
    }
    // The file the caller had stays chosen, also when it has gone missing;
    // only "no file" comes back as "".
    const QString kept = passed_.trimmed() == "[none]" ? QString() : passed_;
    Finish(kept);
  });
}

void SelectorForm::reject() {
  // Esc and the window's close key are Cancel, so the preferences window's buttons come back.
  if (!finished_) cmdCancel_Click();
  // If the Cancel handler ended before reaching Finish, the dialog still closes here, with an
  // empty result.
  if (!finished_) Finish(QString());
}

void SelectorForm::closeEvent(QCloseEvent* event) {
  // Cancel runs before the base class handles the event, so the result is stored and the form
  // marked finished by then; a reject coming from the base class finds nothing left to do.
  if (!finished_) cmdCancel_Click();
  QDialog::closeEvent(event);
}
