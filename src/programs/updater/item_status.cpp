/*
 * Works out for each row of the item table what is installed, how that compares with the
 * directory, which file would be fetched and what the window shows for it. The steps share
 * Upd.Items and build on each other: ReadInstalledVersions fills the installed builds and
 * NoQualifyingGame, ComputeItemStatus turns them into a status and a file kind,
 * ComputeDownloadSizes asks the area for sizes, and ShowItemStatus puts the result on the window.
 * IsPresent has to be set before the first of them, which reads it. After that Check1_Click
 * follows the boxes and chooses file kinds and the msi dependency anew.
 */
#include "programs/updater/item_status.h"

#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "platform/desktop/palette16.h"
#include "programs/updater/helpers.h"
#include "programs/updater/main_window.h"
#include "programs/updater/transfers.h"
#include "programs/updater/updater_state.h"

namespace updater {

namespace {

const QColor kBlack = platform::Colour(platform::Colour16::Black);
const QColor kBlue = platform::Colour(platform::Colour16::DarkBlue);
const QColor kGreen = platform::Colour(platform::Colour16::DarkGreen);
const QColor kRed = platform::Colour(platform::Colour16::DarkRed);
const QColor kGrey = platform::Colour(platform::Colour16::Grey);

// Build 1000 or 10005 of version 1.0 matches, build 100 or 1001 does not: only the first four
// digits are compared.
bool IsPreRelease(const QString& itemVersion, std::int32_t itemBuild) {
  return itemVersion == "1.0" && QString::number(itemBuild).left(4) == "1000";
}

// The file a row would be fetched as has a size in the area and a published
// check that agrees with it.
bool FileToFetchIsPublished(const ItemRow& row) {
  if (row.Refused || row.DownloadSize <= 0) return false;
  const platform::FileCheck& check = row.FileKind == kFileAlt ? row.AltCheck : row.MainCheck;
  return check.valid() && check.size == row.DownloadSize;
}

// The file and its size and check for a row's file kind.
void TakeFile(ItemRow& row, int kind) {
  row.FileKind = kind;
  row.DownloadSize = kind == kFileAlt ? row.AltSize : row.MainSize;
  row.ExpectedCheck = kind == kFileAlt ? row.AltCheck : row.MainCheck;
}

}  // namespace

QString SuiteInstallFolder() {
  QString folder = Upd.InstallPath.isEmpty() ? QCoreApplication::applicationDirPath() : Upd.InstallPath;
  // Callers append a relative name directly: without the slash "C:/Games" and "duravozo" would run
  // together as "C:/Gamesduravozo".
  if (!folder.endsWith('/')) folder += '/';
  return folder;
}

bool ItemPresent(const QString& code) {
  const QString install = SuiteInstallFolder();
  if (code == "upd") return LocalFileExists(QCoreApplication::applicationFilePath());
  if (const SuiteGame* game = FindSuiteGame(code)) return LocalFileExists(install + game->stem);
  if (code == "adk") return LocalFileExists(install + "cardback/africa.wmf");
  if (code == "wsp") return LocalFileExists(install + "speech/general.wsd");
  if (code == "t5s") {
    // The mmv answer below compares this stored count and counts nothing itself, so VoiceCount
    // must be up to date before mmv is asked.
    Upd.VoiceCount = CountSapi5Voices();
    return Upd.VoiceCount >= 1;
  }
  if (code == "mmv") return Upd.VoiceCount == 2;
  // The Windows speech engine and the Windows Installer have no files here.
  return false;
}

void ReadInstalledVersions() {
  OnUpd* w = MainWindow();
  w->cmdMain->hide();
  w->desclab->hide();
  w->Picture1->hide();
  w->lblName[kThisGameRow]->show();
  w->Frame3->show();
  w->Frame6->show();
  Upd.NoQualifyingGame = true;
  for (int i = 1; i <= Upd.ItemCount; ++i) {
    ItemRow& row = Upd.Items[i];
    SetFittedText(w->lblName[i], row.ItemName);
    // The text "0" stands for no recorded version; ComputeItemStatus uses it to tell an item whose
    // files have gone from one that was not installed.
    row.InstalledVersion = "0";
    row.InstalledBuild = 0;
    if (!row.ItemKey.isEmpty()) {
      row.InstalledVersion = RegReadValue(row.ItemKey, "VersionNumber", "0");
      bool ok = false;
      const int build = RegReadValue(row.ItemKey, "BuildNumber", "0").trimmed().toInt(&ok);
      row.InstalledBuild = ok ? build : 0;
    }
    // An item that is present without a usable build gets a fixed one to compare with. A wsp found
    // on disk counts as 201, so a directory build of 201 makes it the latest and 202 makes it
    // newer; left at 0, it would be offered as newer for either.
    if (row.InstalledBuild == 0 && row.IsPresent) {
      const QString& c = row.ItemCode;
      if (c == "adk" || c == "msi") {
        row.InstalledVersion = "1.0";
        row.InstalledBuild = 101;
      } else if (c == "wsp") {
        row.InstalledVersion = "2.0";
        row.InstalledBuild = 201;
      } else if (c == "t4s") {
        row.InstalledVersion = "4.0";
        row.InstalledBuild = 401;
      } else if (c == "t5s" || c == "mmv") {
        row.InstalledVersion = "5.1";
        row.InstalledBuild = 511;
      }
    }
    // One present game that reaches its own AltMinBuild clears the flag: with AltMinBuild 400,
    // build 400 does and 399 does not. While it stays set, Check1_Click gives one game its main
    // file.
    if (IsGameCode(row.ItemCode) && row.IsPresent && row.InstalledBuild >= row.AltMinBuild)
      Upd.NoQualifyingGame = false;
    if (row.ItemCode == "t5s" && row.IsPresent) Upd.Sapi5Present = true;
  }
}

void ComputeItemStatus() {
  SetStatusLine("Retrieving version details...");
  for (int i = 1; i <= Upd.ItemCount; ++i) {
    ItemRow& row = Upd.Items[i];
    if (row.ItemCode == Upd.ThisGameCode)
      row.FileKind = Upd.NoQualifyingGame ? kFileMain : kFileAlt;
    else if (IsGameCode(row.ItemCode))
      row.FileKind = kFileAlt;
    else
      row.FileKind = kFileMain;

    // A B anywhere in the installed version marks a beta, which needs replacing even by a lower
    // build: installed 2.0B build 300 against directory build 250 becomes kStatusRevert while the
    // item is present.
    const bool beta = row.InstalledVersion.contains('B');
    const bool needs = beta || row.ItemBuild > row.InstalledBuild || !row.IsPresent;
    if (needs && row.IsPresent) {
      row.ItemStatus = beta ? kStatusRevert : kStatusNewer;
    } else if (needs) {
      // This status lies below those that offer a box, so the user cannot tick msi; Check1_Click
      // brings it in when t5s is chosen.
      if (row.ItemCode == "msi")
        row.ItemStatus = kStatusNeededForTts5;
      else if (row.ItemCode == "mmv")
        row.ItemStatus = Upd.Sapi5Present ? kStatusNotInstalled : kStatusXpAddOn;
      else
        row.ItemStatus = kStatusNotInstalled;
      if (row.InstalledVersion != "0") row.ItemStatus = kStatusMissing;
    } else if (row.ItemCode == "msi") {
      const QString& k = Upd.WindowsKind;
      row.ItemStatus = (k == "ME" || k == "2K" || k == "XP") ? kStatusNotInstalled : kStatusInstalled;
    } else {
      row.ItemStatus = kStatusLatest;
    }
  }
}

void ComputeDownloadSizes() {
  for (int i = 1; i <= Upd.ItemCount && !Upd.Ended; ++i) {
    ItemRow& row = Upd.Items[i];
    if (row.ItemBuild == 0) {
      row.ItemStatus = kStatusComingSoon;
      continue;
    }
    // A refused record asks the area nothing.
    if (row.ItemStatus >= kStatusNeededForTts5 && !row.Refused) {
      row.MainSize = GetRemoteFileSize(row.ServerFolder + row.MainFile);
      if (!row.AltFile.isEmpty()) row.AltSize = GetRemoteFileSize(row.ServerFolder + row.AltFile);
    }
    TakeFile(row, row.FileKind == kFileAlt ? kFileAlt : kFileMain);
  }
}

bool StatusOffersBox(int status) { return status >= kStatusNotInstalled && status <= kStatusNewer; }

QString StatusMessage(int status, const QString& itemVersion, std::int32_t itemBuild) {
  switch (status) {
    case kStatusInformUs:
      return "Please inform Larkmoor";
    case kStatusInstalled:
      return "Already installed";
    case kStatusLatest:
      return "You have the latest version";
    case kStatusNeededForTts5:
      return "Needed for TTS5 install";
    case kStatusNotInstalled:
      return IsPreRelease(itemVersion, itemBuild) ? "Pre-release available" : "Not currently installed";
    case kStatusXpAddOn:
      return "Add-on for Windows XP users";
    case kStatusMissing:
      return "Installed version is missing";
    case kStatusRevert:
      return "Revert to latest non-beta";
    case kStatusNewer:
      return "This is a newer version";
    case kStatusComingSoon:
      return "Not yet available.";
    default:
      return QString();
  }
}

QColor StatusColour(int status, const QString& itemVersion, std::int32_t itemBuild) {
  switch (status) {
    case kStatusInformUs:
      return kRed;
    case kStatusInstalled:
    case kStatusLatest:
      return kBlue;
    case kStatusNeededForTts5:
      return kGrey;
    case kStatusNotInstalled:
      return IsPreRelease(itemVersion, itemBuild) ? kGreen : kBlack;
    case kStatusNewer:
      return kGreen;
    default:
      return kBlack;
  }
}

void ShowItemStatus() {
  OnUpd* w = MainWindow();
  Upd.OfferedCount = 0;
  // An earlier call may have put "Speech System" here; left standing, that text would keep the
  // version out of the row below.
  SetFittedText(w->lblName[2], Upd.Items[2].ItemName);
  for (int i = 1; i <= Upd.ItemCount; ++i) {
    ItemRow& row = Upd.Items[i];
    const QString& c = row.ItemCode;
    if (row.ItemStatus == kStatusLatest && (c == "t5s" || c == "mmv" || c == "t4s")) {
      w->lblName[i]->setText("Speech System");
      w->lblBuild[i]->clear();
    }
    // A file that the area does not have, or does not publish a check of,
    // cannot be offered: the maker must hear of it.
    if (StatusOffersBox(row.ItemStatus) && !FileToFetchIsPublished(row)) row.ItemStatus = kStatusInformUs;
    // Comes after the publication check so that refused rows that offer no box are marked too;
    // only an item that is still to come keeps its status.
    if (row.Refused && row.ItemStatus != kStatusComingSoon) row.ItemStatus = kStatusInformUs;
    SetRowColor(i, StatusColour(row.ItemStatus, row.ItemVersion, row.ItemBuild));
    if (w->lblName[i]->text() != "Speech System") w->lblBuild[i]->setText(row.ItemVersion);
    if (row.ItemStatus == kStatusComingSoon)
      w->lblBuild[i]->setText("is coming soon.");
    else if (IsGameCode(c))
      w->lblBuild[i]->setText(w->lblBuild[i]->text() + " (" + QString::number(row.ItemBuild) + ")");
    ItemBox* box = w->Check1[i];
    if (StatusOffersBox(row.ItemStatus)) {
      // Without the blocker a reset that changes the box would run Check1_Click while later rows
      // still hold boxes and labels from before.
      const QSignalBlocker quiet(box);
      box->setValue(0);
      box->setEnabled(true);
      box->show();
      ++Upd.OfferedCount;
      ShowItemSize(i);
    } else {
      box->hide();
      w->lblSize[i]->clear();
    }
    w->lblMess[i]->setText(StatusMessage(row.ItemStatus, row.ItemVersion, row.ItemBuild));
    QFont plain = w->lblMess[i]->font();
    plain.setBold(false);
    w->lblMess[i]->setFont(plain);
  }
  SetStatusLine(Upd.OfferedCount == 0 ? "Nothing to update." : "Ready.  Select items to retrieve.");
}

void Check1_Click() {
  OnUpd* w = MainWindow();
  if (!w) return;
  bool noGameChosen = true;
  for (int i = 1; i <= Upd.ItemCount; ++i)
    if (IsGameCode(Upd.Items[i].ItemCode) && w->Check1[i]->value() > 0) noGameChosen = false;

  bool anyTicked = false;
  bool mainGiven = false;
  int msiRow = -1;
  bool speechChosen = false;
  for (int i = 1; i <= Upd.ItemCount; ++i) {
    ItemRow& row = Upd.Items[i];
    if (w->Check1[i]->value() == 1) anyTicked = true;
    if (row.ItemCode == "msi") msiRow = i;
    if (row.ItemCode == "t5s" && w->Check1[i]->value() >= 1) speechChosen = true;
    if (!IsGameCode(row.ItemCode)) continue;
    // While no game qualifies, the first chosen game takes the main file and the others the
    // alternative. Were rows 3 and 4 both games, ticking only row 4 would give it the main file;
    // with neither ticked, row 3 would take it.
    const bool takesMain = Upd.NoQualifyingGame && !mainGiven && (noGameChosen || w->Check1[i]->value() > 0);
    if (takesMain) {
      mainGiven = true;
      TakeFile(row, kFileMain);
    } else {
      TakeFile(row, kFileAlt);
    }
    if (!w->lblSize[i]->text().isEmpty()) ShowItemSize(i);
  }

  if (msiRow > 0) {
    ItemBox* box = w->Check1[msiRow];
    if (!Upd.Items[msiRow].IsPresent && speechChosen) {
      // Changing the box emits stateChanged and so enters this function again; the inner run sets
      // the same value, which emits nothing, and the recursion ends there.
      box->setValue(2);
      box->show();
      SetRowColor(msiRow, kBlack);
      ShowItemSize(msiRow);
    } else {
      box->setValue(0);
      box->hide();
      SetRowColor(msiRow, kGrey);
      w->lblSize[msiRow]->clear();
    }
  }

  if (anyTicked) {
    // Only value 1 counts here, so a greyed msi box alone does not bring up the button.
    w->cmdMain->setText("Retrieve");
    w->cmdMain->show();
  } else {
    w->cmdMain->hide();
    SetStatusLine("Ready.  Select items to retrieve.");
  }
}

}  // namespace updater
