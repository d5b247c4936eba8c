/*
 * Builds the update manager's main window and runs the steps that its main button starts: connect,
 * check, retrieve and install. The button's caption is the state: RunMainCommand chooses the step
 * by it, and the steps set the next one. They share the Upd record, in which Ended, StopPressed
 * and SkipPressed may be set while a download or a wait is under way, so the code tests them
 * before going on. RetrieveItems fetches the chosen files, InstallItems has running games closed,
 * and WriteInstallList then hands over to the installer. EndUpdater and closeEvent both set Ended,
 * so that the ending runs once.
 */
#include "programs/updater/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "platform/core/folders.h"
#include "platform/desktop/keyboard_use.h"
#include "platform/desktop/palette16.h"
#include "platform/desktop/system_box.h"
#include "programs/updater/helpers.h"
#include "programs/updater/install_handover.h"
#include "programs/updater/item_status.h"
#include "programs/updater/progress_form.h"
#include "programs/updater/transfers.h"
#include "programs/updater/updater_state.h"
#include "programs/updater/version_directory.h"

namespace updater {

namespace {

// The pointer turns null by itself when the window is destroyed; the free functions at the end
// test for that.
QPointer<OnUpd> gMainWindow;

// How often the old installer module is tried before the pass gives up.
constexpr int kDeleteAttempts = 50;

// The title picture: the game's icon beside the program's name.
QPixmap TitlePicture() {
  QPixmap picture(TwipsToPixels(4920), TwipsToPixels(2640));
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const QPixmap icon(platform::DataFolder() + "/Icons/duravozo-128.png");
  int textLeft = 0;
  if (!icon.isNull()) {
    const QPixmap scaled = icon.scaled(120, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    p.drawPixmap(0, (picture.height() - scaled.height()) / 2, scaled);
    textLeft = scaled.width() + 14;
  }
  QFont font = p.font();
  font.setPointSize(17);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(0, 64, 0));
  const QRect text(textLeft, 0, picture.width() - textLeft, picture.height());
  p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, "Larkmoor Games\nOnline Update");
  return picture;
}

}  // namespace

// 0 is clear, 1 ticked and 2 greyed by the program, for a dependency or a file already fetched.
int ItemBox::value() const {
  switch (checkState()) {
    case Qt::Checked:
      return 1;
    case Qt::PartiallyChecked:
      return 2;
    default:
      return 0;
  }
}

void ItemBox::setValue(int value) {
  setTristate(value == 2);
  setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

// A click goes from 1 to 0 and from 0 or 2 to 1, so the greyed state cannot be reached with the
// mouse or keyboard.
void ItemBox::nextCheckState() { setValue(value() == 1 ? 0 : 1); }

OnUpd* MainWindow() { return gMainWindow.data(); }

OnUpd::OnUpd(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  gMainWindow = this;
  setWindowTitle("Larkmoor Games Online Update");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
  QFont base = font();
  base.setPointSize(8);
  setFont(base);
  setFixedSize(TwipsToPixels(7080) - 6, TwipsToPixels(4770) + 12);

  desclab = MakeLabel(this, TwipsRect(840, 3120, 5415, 495), Qt::AlignCenter);
  desclab->setWordWrap(true);
  Picture1 = MakeLabel(this, TwipsRect(1080, 240, 4920, 2640), Qt::AlignCenter);
  Picture1->setPixmap(TitlePicture());

  Frame6 = new QGroupBox("Optional Add-Ons", this);
  Frame6->setGeometry(TwipsRect(240, 2640, 6615, 975));
  Frame6->hide();
  Frame3 = new QGroupBox("Other Larkmoor Games", this);
  Frame3->setGeometry(TwipsRect(240, 600, 6615, 1995));
  Frame3->hide();
  BuildRows();

  cmdHelp = new QPushButton("Help", this);
  cmdHelp->setGeometry(TwipsRect(480, 3720, 1095, 375));
  cmdMain = new QPushButton("Connect", this);
  cmdMain->setGeometry(TwipsRect(3000, 3720, 1095, 375));
  cmdMain->setDefault(true);
  cmdExit = new QPushButton("Exit", this);
  cmdExit->setGeometry(TwipsRect(5520, 3720, 1095, 375));
  Frame1 = new QGroupBox("Status", this);
  Frame1->setGeometry(TwipsRect(240, 4155, 6615, 615));
  QFont bold = Frame1->font();
  bold.setBold(true);
  Frame1->setFont(bold);
  lblstatus = MakeLabel(Frame1, TwipsRect(240, 300, 6135, 255));
  QFont plain = font();
  // Needed even if the font is plain already: only an attribute set explicitly wins over the bold
  // type that the label would inherit from its frame.
  plain.setBold(false);
  lblstatus->setFont(plain);

  Timer1 = new QTimer(this);
  Timer1->setInterval(500);
  connect(Timer1, &QTimer::timeout, this, [] { WatchConnection(); });
  connect(cmdMain, &QPushButton::clicked, this, [this] { RunMainCommand(); });
  connect(cmdExit, &QPushButton::clicked, this, [] { ExitUpdater(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowUpdaterHelp(4400, this); });
}

// Makes the widgets for hidden rows too, so that Check1 and the labels can be indexed by any row
// of the table; a self-update ticks the hidden box of row 0.
void OnUpd::BuildRows() {
  const int columnsFrame[4] = {120, 1680, 3120, 4320};
  const int widthsFrame[4] = {1455, 1335, 735, 2175};
  const int columnsTop[4] = {60, 1920, 3240, 4560};
  const int widthsTop[4] = {1755, 1455, 855, 2295};
  for (int i = 0; i < kRowCount; ++i) {
    QWidget* parent = this;
    const int* columns = columnsFrame;
    const int* widths = widthsFrame;
    int y = 0, height = 255, boxX = 3960, boxY = 0;
    if (i == 1 || i == 2) {
      parent = Frame6;
      y = i == 1 ? 360 : 600;
      boxY = y;
    } else if (i == kThisGameRow) {
      columns = columnsTop;
      widths = widthsTop;
      y = 240;
      boxX = 4200;
      boxY = y;
    } else if (i >= 4 && i <= kShownRows) {
      parent = Frame3;
      // Row 4 starts at 285 and row 10 at 285 + 235 * 6 = 1695; with its height of 210 it ends at
      // 1905, inside the frame's 1995.
      y = 285 + 235 * (i - 4);
      height = 210;
      boxY = y - 15;
    }
    Check1[i] = new ItemBox(parent);
    Check1[i]->setGeometry(TwipsRect(boxX, boxY, 255, 255));
    Check1[i]->hide();
    // Reports changes made by the program as well as clicks, which is why code that sets a box
    // without wanting the list re-evaluated blocks signals first.
    connect(Check1[i], &QCheckBox::stateChanged, this, [] { Check1_Click(); });
    lblName[i] = MakeLabel(parent, TwipsRect(columns[0], y, widths[0], height), Qt::AlignRight | Qt::AlignVCenter);
    lblBuild[i] = MakeLabel(parent, TwipsRect(columns[1], y, widths[1], height));
    lblSize[i] = MakeLabel(parent, TwipsRect(columns[2], y, widths[2], height), Qt::AlignRight | Qt::AlignVCenter);
    lblMess[i] = MakeLabel(parent, TwipsRect(columns[3], y, widths[3], height));
    // The update manager's own row and the overflow rows are never shown.
    if (i == 0 || i > kShownRows)
      for (QLabel* label : {lblName[i], lblBuild[i], lblSize[i], lblMess[i]}) label->hide();
    if (i == kThisGameRow) {
      for (QWidget* w : std::initializer_list<QWidget*>{Check1[i], lblName[i], lblBuild[i], lblSize[i], lblMess[i]}) {
        QFont f = w->font();
        f.setBold(true);
        w->setFont(f);
      }
      lblName[i]->hide();
    }
  }
}

// False means that the code names no game of the suite, and main then ends the program before a
// window appears. The registry entries of the update manager are written before that test, so they
// are brought up to date even then.
bool OnUpd::Form_Load(const QString& commandLine) {
  QString code = commandLine;
  Upd.InstallPath = RegReadValue("", "DefaultInstallPath", "");
  RegWriteValue(kUpdaterKey, "VersionNumber", kUpdaterVersion);
  RegWriteValue(kUpdaterKey, "BuildNumber", kUpdaterBuildText);
  RegWriteValue(kUpdaterKey, "RunPath", QCoreApplication::applicationDirPath() + "/");
  code = code.trimmed();
  // "RERUNcb" leaves "cb" and sets the flag, on which Form_Activate starts the work without a
  // click.
  if (code.left(5) == "RERUN") {
    Upd.RerunPending = true;
    code = code.mid(5);
  }
  const SuiteGame* game = FindSuiteGame(code);
  if (!game) return false;
  Upd.ThisGameCode = code;
  Upd.ThisGameName = QString::fromLatin1(game->name);
  Upd.ThisGameStem = QString::fromLatin1(game->stem);
  desclab->setText("Online Update will ensure that you have the very latest version of " + Upd.ThisGameName +
                   ", and will check the status of add-ons and other Larkmoor Games.");
  Upd.WindowsKind = GetWindowsKind();
  Upd.DownloadArea = ConfiguredDownloadArea();
  CheckInternetState();
  PumpEvents(0);
  CheckInternetState();
  if (Upd.Connected) {
    SetStatusLine("Internet connection open");
    cmdMain->setText("Start");
  } else {
    SetStatusLine("Not connected to Internet");
  }
  // The keyboard starts on the way on: Return connects or starts.
  cmdMain->setFocus(Qt::OtherFocusReason);
  return true;
}

void OnUpd::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!activated_) {
    activated_ = true;
    // The first activation runs after the window has been drawn.
    QTimer::singleShot(0, this, [this] { Form_Activate(); });
  }
}

void OnUpd::Form_Activate() {
  if (!Upd.RerunPending) return;
  Upd.RerunPending = false;
  cmdMain->hide();
  RunMainCommand();
}

void OnUpd::PressSkip() { Upd.SkipPressed = true; }
void OnUpd::PressStop() { Upd.StopPressed = true; }

void OnUpd::RunMainCommand() {
  // The captions are compared as text: one changed where it is set has to be changed here too, or
  // the button does nothing.
  const QString caption = cmdMain->text();
  if (caption == "Connect") {
    SetStatusLine("Connecting to the Internet...");
    cmdMain->hide();
    OpenInternetLink();
    if (Upd.Ended) return;
    cmdMain->setText("Start");
    SetStatusLine("Connected to Internet");
    CheckInternetState();
    CheckForUpdates();
  } else if (caption == "Start") {
    cmdMain->hide();
    CheckInternetState();
    CheckForUpdates();
  } else if (caption == "Retrieve") {
    RetrieveItems();
  } else if (caption == "Install") {
    InstallItems();
  }
}

bool OnUpd::FetchInstallerModule() {
  const QString installer = WorkFolder() + "/installer.exe";
  // Up to 50 deletions are tried, with a call of PumpEvents after each that left the file in
  // place. Giving up sets StopPressed, so that RetrieveItems takes the way of a stopped pass.
  for (int attempt = 0; LocalFileExists(installer); ++attempt) {
    if (attempt >= kDeleteAttempts || Upd.Ended) {
      SetStatusLine("The old installer module could not be deleted.");
      Upd.StopPressed = true;
      return false;
    }
    DeleteLocalFile(installer);
    if (LocalFileExists(installer)) PumpEvents(100);
  }
  FetchOwnFile("Installer Module", "installer.exe", installer, Upd.InstallerCheck);
  return Upd.Items[0].Downloaded;
}

void OnUpd::FetchOwnFile(const QString& name, const QString& source, const QString& local,
                         const platform::FileCheck& check) {
  // Row 0 is borrowed for the installer and for the new update manager in turn. Each call
  // overwrites it, so the caller has to read Downloaded before the next; it is cleared here so
  // that an earlier success is not taken for this one.
  Upd.CurrentItem = 0;
  ItemRow& row = Upd.Items[0];
  row.ItemName = name;
  row.SourcePath = source;
  row.LocalFile = local;
  row.ExpectedCheck = check;
  row.Downloaded = false;
  row.DownloadSize = GetRemoteFileSize(source);
  if (!Upd.Ended) DownloadItem();
}

// The last step of a self-update, after RetrieveItems has seen to the installer module. On success
// it goes straight on to the hand-over, without a press of Install.
void OnUpd::FetchNewUpdater() {
  const QString newCopy = WorkFolder() + "/newupd.exe";
  DeleteLocalFile(newCopy);
  FetchOwnFile("Online Update", "updater.exe", newCopy, Upd.UpdaterCheck);
  if (Upd.Ended) return;
  if (!Upd.Items[0].Downloaded) {
    // A self-update that cannot complete ends the program, like Stop.
    EndUpdater(0);
    return;
  }
  // The game puts the new copy in place only when it still has these values.
  RegWriteValue(kUpdaterKey, "NewUpdaterSize", QString::number(Upd.UpdaterCheck.size));
  RegWriteValue(kUpdaterKey, "NewUpdaterSHA256", Upd.UpdaterCheck.hex());
  WriteInstallList();
}

void OnUpd::RetrieveItems() {
  cmdMain->hide();
  for (int i = 1; i <= Upd.ItemCount; ++i) Check1[i]->setEnabled(false);
  // Every row that will be fetched counts in "(n of m files)", a greyed
  // dependency as much as a ticked row.
  Upd.CheckedCount = 0;
  for (int i = 1; i <= Upd.ItemCount; ++i)
    if (Check1[i]->value() >= 1) ++Upd.CheckedCount;
  Upd.QueuedCount = 0;
  Upd.ReadyCount = 0;
  Upd.StopPressed = false;
  Upd.SkipPressed = false;
  // A self-update fetches the installer afresh; otherwise a local copy that matches the published
  // check is used again.
  bool installerNeeded =
      InstallerIsFetched() && (Upd.SelfUpdate || !platform::FileMatchesCheck(InstallerProgram(), Upd.InstallerCheck));
  if (Upd.SelfUpdate) {
    const QSignalBlocker quiet(Check1[0]);
    // The loop skips rows with a clear box, so row 0 needs a tick to be entered at all.
    Check1[0]->setValue(1);
  }

  for (int i = 0; i <= Upd.ItemCount && !Upd.Ended; ++i) {
    if (Check1[i]->value() < 1) continue;
    SetStatusLine("Initiating download...");
    cmdMain->hide();
    if (i > 0) Upd.Items[i].SavedMessage = lblMess[i]->text();
    if (Upd.Items[i].ItemCode == "upd" || installerNeeded) {
      // Cleared at the first chosen row, so that later rows, unless their code is upd, do not
      // fetch the installer again.
      installerNeeded = false;
      if (InstallerIsFetched() && !FetchInstallerModule()) break;
    }
    // The new update manager is not fetched in this loop: FetchNewUpdater does it after the pass
    // has been checked for Stop and Skip.
    if (Upd.SelfUpdate) break;
    ++Upd.QueuedCount;
    Upd.CurrentItem = i;
    SetDownloadNames(i);
    DownloadItem();
    if (Upd.Ended) return;
    if (Upd.Items[i].Downloaded) {
      {
        // Signals are blocked because Check1_Click could show the button again or change file
        // kinds in the middle of the pass.
        const QSignalBlocker quiet(Check1[i]);
        Check1[i]->setValue(2);
      }
      Check1[i]->setEnabled(false);
      QFont bold = lblMess[i]->font();
      bold.setBold(true);
      lblMess[i]->setFont(bold);
      lblMess[i]->setText("Ready for install");
      lblSize[i]->clear();
      SetRowColor(i, platform::Colour(platform::Colour16::DarkGreen));
      ++Upd.ReadyCount;
    } else if (Upd.SkipPressed && !Upd.StopPressed) {
      // Skip gives up this row alone and lets the loop go on; Stop or another failure breaks it
      // off.
      SetStatusLine("Download skipped.");
      const QSignalBlocker quiet(Check1[i]);
      Check1[i]->setValue(0);
    } else {
      if (Upd.TransferFailure == kFailUser) SetStatusLine("Download stopped.");
      break;
    }
  }
  if (Upd.Ended) return;
  SetWaitPointer(false);

  if (Upd.StopPressed || Upd.SkipPressed) {
    if (Upd.SelfUpdate) {
      EndUpdater(0);
      return;
    }
    // The list starts afresh: what was fetched in this pass goes to the
    // installer only when it is chosen again (its checked file is reused).
    Upd.ReadyCount = 0;
    for (ItemRow& row : Upd.Items) row.Downloaded = false;
    // Clears and enables the offered boxes again and takes back "Ready for install". It writes a
    // status line of its own, so the message below has to come after it.
    ShowItemStatus();
    const bool byUser = Upd.TransferFailure == kFailUser;
    SetStatusLine((byUser ? QString("Download(s) skipped.") : FailureText(Upd.TransferFailure) + ".") +
                  "  Reselect items to download, or Exit.");
    return;
  }
  if (Upd.SelfUpdate) {
    FetchNewUpdater();
    return;
  }
  bool stillTicked = false;
  for (int i = 1; i <= Upd.ItemCount; ++i) {
    if (Check1[i]->value() == 1) stillTicked = true;
    // The msi box stays locked because it follows from the choice of t5s and is not the user's to
    // change.
    if (Check1[i]->value() != 2 && Upd.Items[i].ItemCode != "msi") Check1[i]->setEnabled(true);
  }
  if (stillTicked) OfferMainCommand(cmdMain->text());
  if (Upd.ReadyCount >= 1) {
    for (int i = 1; i <= Upd.ItemCount; ++i)
      if (!Upd.Items[i].Downloaded) Check1[i]->hide();
    SetStatusLine("Ready.  Press \"Install\" to continue.");
    OfferMainCommand("Install");
  }
}

void OnUpd::OfferMainCommand(const QString& caption) {
  cmdMain->setText(caption);
  cmdMain->show();
  // Hidden while the work ran, the button gave the keyboard to Exit: it
  // takes it back, so that Return goes on rather than ending the program.
  cmdMain->setFocus(Qt::OtherFocusReason);
}

void OnUpd::InstallItems() {
  cmdMain->hide();
  // The first loop below only appends names, so that the user hears of all the games before one is
  // closed. Without the clearing, a second press of Install would list them twice.
  Upd.CloseList.clear();
  for (int i = 1; i <= Upd.ItemCount; ++i)
    if (Upd.Items[i].Downloaded) CloseRunningGame(Upd.Items[i].ItemCode, false);
  if (!Upd.CloseList.isEmpty()) {
    platform::SystemBox("The following program(s) must be closed now:\r\n" + Upd.CloseList +
                            "\r\n\r\nYou may close them yourself before pressing \"OK\",\r\n"
                            "otherwise they will be closed automatically.",
                        "Must Close Running Programs", platform::BoxIcon::Information);
  }
  for (int i = 1; i <= Upd.ItemCount; ++i) {
    if (!Upd.Items[i].Downloaded || CloseRunningGame(Upd.Items[i].ItemCode, true)) continue;
    if (Upd.Ended) return;
    // A game that does not close in time keeps its files in use: nothing is
    // handed over, and Install may be pressed again.
    const SuiteGame* game = FindSuiteGame(Upd.Items[i].ItemCode);
    const QString name = game ? QString::fromLatin1(game->titleName) : Upd.Items[i].ItemName;
    platform::SystemBox(name + " did not close.\r\n\r\nPlease close it, then press \"Install\" again.",
                        "Must Close Running Programs", platform::BoxIcon::Warning);
    SetStatusLine(name + " is still running.");
    OfferMainCommand("Install");
    return;
  }
  WriteInstallList();
}

void OnUpd::closeEvent(QCloseEvent* event) {
  DeleteLocalFile(WorkFolder() + "/updater2.con");
  // EndUpdater closes the window too, but with Ended already set, so this clean-up is not run a
  // second time.
  if (!Upd.Ended) {
    // Closing the window ends the program like Exit.
    Upd.Ended = true;
    DeleteLocalFile(Upd.TransferFile);
    UnloadProgressForm();
    QCoreApplication::exit(0);
  }
  event->accept();
}

// Escape does not close the window: Exit and the close box do.
void OnUpd::reject() {}

bool OnUpd::focusNextPrevChild(bool next) { return platform::FocusNextAsDrawn(this, next); }

void SetStatusLine(const QString& text) {
  if (OnUpd* w = MainWindow()) {
    w->lblstatus->setText(text);
    // Drawn at once: setText alone waits for the event loop, which may not turn while a step is
    // working.
    w->lblstatus->repaint();
  }
}

void SetRowColor(int row, const QColor& colour) {
  OnUpd* w = MainWindow();
  if (!w) return;
  for (QLabel* label : {w->lblName[row], w->lblBuild[row], w->lblSize[row], w->lblMess[row]}) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
  }
}

void SetWaitPointer(bool wait) {
  // Restoring first keeps one pointer at most on the stack, so two calls with true are undone by a
  // single one with false.
  QApplication::restoreOverrideCursor();
  if (wait) QApplication::setOverrideCursor(Qt::WaitCursor);
}

void EndUpdater(int code) {
  if (Upd.Ended) return;
  Upd.Ended = true;
  // Kept for main: exit has no effect before app.exec has begun, so main returns this value when
  // the program ended during start-up.
  Upd.EndCode = code;
  UnloadProgressForm();
  ResetConnection();
  SetWaitPointer(false);
  if (OnUpd* w = MainWindow()) w->close();
  QCoreApplication::exit(code);
}

void ExitUpdater() {
  // Has to be done here: EndUpdater does not delete this file, and closeEvent leaves it alone once
  // Ended is set.
  DeleteLocalFile(Upd.TransferFile);
  EndUpdater(0);
}

}  // namespace updater
