/*
 * Turns the download area's directory text into the item table and runs the update check built on
 * it. CheckForUpdates has ReadVersionDirectory fetch the text; FieldReader splits it, PlaceItem
 * picks the row of a record, and the grammar checks mark bad rows Refused. The table is filled
 * locally and copied to the shared Upd only after a complete read. A failure of the area ends the
 * program through AreaFailure, so Upd.Ended is tested before the check goes on.
 */
#include "programs/updater/version_directory.h"

#include <QPushButton>
#include <QRegularExpression>
#include <optional>

#include "platform/desktop/system_box.h"
#include "programs/updater/helpers.h"
#include "programs/updater/item_status.h"
#include "programs/updater/main_window.h"
#include "programs/updater/transfers.h"
#include "programs/updater/updater_state.h"

namespace updater {

namespace {

// Sequential fields in the style of the system's text files: separated by
// commas or line ends, blanks before a field skipped, a field in double
// quotes may hold commas.
class FieldReader {
 public:
  explicit FieldReader(const QString& text) : text_(text) {}

  // Nothing but blanks and line ends is left.
  bool atEnd() const {
    // A comma at the very end of the text still owes a field: "a," gives "a" and then an empty
    // field, while "a" with a line end gives one field.
    if (afterComma_) return false;
    for (qsizetype i = pos_; i < text_.size(); ++i)
      if (text_[i] != ' ' && text_[i] != '\t' && text_[i] != '\r' && text_[i] != '\n') return false;
    return true;
  }

  // The next field; nullopt when the data ends before it.
  std::optional<QString> next() {
    if (atEnd()) return std::nullopt;
    afterComma_ = false;
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    QString field;
    if (pos_ < text_.size() && text_[pos_] == '"') {
      const qsizetype close = text_.indexOf('"', pos_ + 1);
      // Without a closing quote the field runs to the end of the text, line ends included. With
      // one, whatever stands between it and the next delimiter is dropped: "a"b,c gives a, then c.
      const qsizetype end = close < 0 ? text_.size() : close;
      field = text_.mid(pos_ + 1, end - pos_ - 1);
      pos_ = close < 0 ? text_.size() : close + 1;
      while (pos_ < text_.size() && !isDelimiter(text_[pos_])) ++pos_;
    } else {
      const qsizetype start = pos_;
      while (pos_ < text_.size() && !isDelimiter(text_[pos_])) ++pos_;
      field = text_.mid(start, pos_ - start);
      while (field.endsWith(' ') || field.endsWith('\t')) field.chop(1);
    }
    consumeDelimiter();
    return field;
  }

 private:
  static bool isDelimiter(QChar c) { return c == ',' || c == '\r' || c == '\n'; }
  void consumeDelimiter() {
    if (pos_ >= text_.size()) return;
    if (text_[pos_] == ',') {
      ++pos_;
      afterComma_ = true;
      return;
    }
    // CR LF counts as one line end; taken as two it would leave an empty field, which
    // ReadDirectoryText reads as the end of the list.
    if (text_[pos_] == '\r') ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  }

  QString text_;
  qsizetype pos_ = 0;
  bool afterComma_ = false;  // a comma promised one more field
};

// A decimal integer of 32 bits; an empty field reads as 0.
std::optional<std::int32_t> ReadNumber(const QString& field) {
  const QString t = field.trimmed();
  if (t.isEmpty()) return 0;
  static const QRegularExpression number("^[+-]?[0-9]{1,10}$");
  if (!number.match(t).hasMatch()) return std::nullopt;
  bool ok = false;
  const int value = t.toInt(&ok);
  // Ten digits can still exceed 32 bits: 2147483648 fits the pattern, but toInt refuses it.
  if (!ok) return std::nullopt;
  return value;
}

bool HasControlCharacters(const QString& text) {
  for (const QChar c : text)
    if (c.category() == QChar::Other_Control) return true;
  return false;
}

void AreaFailure(const QString& title, const QString& firstLine) {
  if (OnUpd* w = MainWindow()) w->hide();
  platform::SystemBox(firstLine + "\r\n\r\nPlease try again later.", title, platform::BoxIcon::Information);
  EndUpdater(0);
}

}  // namespace

bool IsValidItemName(const QString& name) {
  if (name.isEmpty() || name.size() > 64 || name != name.trimmed() || HasControlCharacters(name)) return false;
  for (const QChar c : name)
    if (c == ',' || c == '"' || c == '\\' || c == '/') return false;
  return true;
}

bool IsValidServerFolder(const QString& folder) {
  // Up to eight segments, each begun with a letter or digit and closed by a slash, so neither
  // "../" nor a leading slash matches. The empty folder is valid; "a/b/" matches, "a/b" does not.
  static const QRegularExpression grammar("^([A-Za-z0-9][A-Za-z0-9._-]{0,63}/){0,8}$");
  return grammar.match(folder).hasMatch();
}

bool IsValidAreaFileName(const QString& name) {
  static const QRegularExpression grammar("^[A-Za-z0-9][A-Za-z0-9._-]{0,99}$");
  return grammar.match(name).hasMatch();
}

// The tests run in order and mind case, so a name holding both "Update" and the game's name goes
// to row 0. Only a name that matches none of them moves the counter.
int PlaceItem(const QString& name, const QString& thisGameName, const QString& speechCode, int* counter) {
  if (name.contains("Update")) return 0;
  if (name.contains(thisGameName)) return kThisGameRow;
  if (speechCode == "t5s" && name.contains("ch v5")) return 2;
  if (speechCode == "mmv" && name.contains("Mary Voices")) return 2;
  ++*counter;
  // Row 3 is kept for this game: a counter going from 2 to 3 moves on to 4. Row 2 is not skipped,
  // so a speech item and a counted item can meet there, and the later one stands.
  if (*counter == kThisGameRow) *counter = kThisGameRow + 1;
  return *counter > kLastRow ? -1 : *counter;
}

// One unreadable number, a missing field or an item without a row rejects the whole directory,
// while a bad name, path or code only marks its row. Rows filled before a failure stay in items,
// so the caller must use the table only on Read.
DirectoryOutcome ReadDirectoryText(const QByteArray& text, const QString& thisGameName, const QString& speechCode,
                                   ItemTable& items) {
  // The directory is 8-bit text.
  FieldReader reader(QString::fromLatin1(text));
  const std::optional<QString> first = reader.next();
  if (!first) return DirectoryOutcome::NotFound;
  if (*first != "Live") return DirectoryOutcome::Closed;

  int counter = 0;
  while (!reader.atEnd()) {
    const std::optional<QString> name = reader.next();
    if (!name) return DirectoryOutcome::NotFound;
    if (name->isEmpty()) break;
    QStringList f{*name};
    // The last field is not used but must be there, or the record counts as cut off.
    for (int i = 1; i < kDirectoryFields; ++i) {
      const std::optional<QString> field = reader.next();
      if (!field) return DirectoryOutcome::NotFound;
      f << *field;
    }
    const std::optional<std::int32_t> build = ReadNumber(f[2]);
    const std::optional<std::int32_t> thirdBuild = ReadNumber(f[7]);
    const std::optional<std::int32_t> altMinBuild = ReadNumber(f[9]);
    if (!build || !thirdBuild || !altMinBuild) return DirectoryOutcome::NotFound;

    const int rowIndex = PlaceItem(*name, thisGameName, speechCode, &counter);
    if (rowIndex < 0) return DirectoryOutcome::NotFound;
    ItemRow row;
    row.ItemName = *name;
    row.ItemKey = *name;
    row.ItemVersion = f[1];
    row.ItemBuild = *build;
    row.ServerFolder = f[3];
    row.MainFile = f[4];
    row.AltFile = f[5];
    row.ItemNote = f[6];
    row.ThirdBuild = *thirdBuild;
    row.ThirdFile = f[8];
    row.AltMinBuild = *altMinBuild;
    row.MainCheck = platform::ParseFileCheck(f[10], f[11]);
    row.PackageFlag = f[12];
    row.ItemCode = f[13];
    row.AltCheck = platform::ParseFileCheck(f[14], f[15]);
    // The row is kept and flagged rather than dropped. An empty alternative file is allowed, an
    // empty main file is not.
    row.Refused = !IsValidItemName(row.ItemName) || !IsKnownItemCode(row.ItemCode) ||
                  !IsValidServerFolder(row.ServerFolder) || !IsValidAreaFileName(row.MainFile) ||
                  (!row.AltFile.isEmpty() && !IsValidAreaFileName(row.AltFile)) ||
                  HasControlCharacters(row.ItemVersion) || row.ItemVersion.size() > 32;
    items[rowIndex] = row;
  }
  return DirectoryOutcome::Read;
}

std::optional<AreaReply> FetchVersionDirectory() {
  PumpEvents(0);
  return FetchAreaFile("updater6.con", kDirectoryLimit);
}

void ReadVersionDirectory() {
  SetStatusLine("Retrieving version directory (this may take a few moments)...");
  const std::optional<AreaReply> reply = FetchVersionDirectory();
  // Window events run before the fetch, so the program may already have ended here.
  if (Upd.Ended) return;
  ItemTable items;
  DirectoryOutcome outcome = DirectoryOutcome::NotFound;
  if (reply && reply->succeeded)
    outcome = ReadDirectoryText(reply->body, Upd.ThisGameName, SpeechItemCode(Upd.WindowsKind), items);
  else if (reply && !reply->body.isEmpty())
    // The area sent a page of its own in place of the directory (its
    // first field is not "Live"): it is closed. An empty answer is none.
    outcome = DirectoryOutcome::Closed;
  if (outcome == DirectoryOutcome::Closed) {
    AreaFailure("Download Area Closed", "The Larkmoor Games download area is being updated.");
    return;
  }
  if (outcome == DirectoryOutcome::NotFound) {
    AreaFailure("Download Area Not Found", "Could not access the Larkmoor Games download area.");
    return;
  }
  Upd.Items = items;
  for (ItemRow& row : Upd.Items)
    if (!row.ItemName.isEmpty()) row.IsPresent = ItemPresent(row.ItemCode);
  // The update manager's record publishes the checks of its own new copy and
  // of the installer module.
  if (Upd.Items[0].ItemCode == "upd" && !Upd.Items[0].Refused) {
    Upd.UpdaterCheck = Upd.Items[0].MainCheck;
    Upd.InstallerCheck = Upd.Items[0].AltCheck;
  }
  PumpEvents(0);
  // The count is fixed, however many items the directory held.
  Upd.ItemCount = kShownRows;
}

void CheckForUpdates() {
  SetWaitPointer(true);
  ReadVersionDirectory();
  if (Upd.Ended) return;
  ReadInstalledVersions();
  ComputeItemStatus();
  ComputeDownloadSizes();
  if (Upd.Ended) return;
  ShowItemStatus();
  SetWaitPointer(false);

  if (Upd.Items[0].ItemBuild <= kUpdaterBuild) return;
  OnUpd* w = MainWindow();
  for (int row = 1; row <= Upd.ItemCount; ++row) w->Check1[row]->setEnabled(false);
  const int answer = platform::SystemBox("Update Manager needs to be updated.\r\n\r\nOK to proceed?", kUpdaterTitle,
                                         platform::BoxIcon::Question, {"Yes", "No"}, 0);
  // 0 is the first button, Yes; any other answer ends the program, so an outdated update manager
  // goes no further.
  if (answer != 0) {
    EndUpdater(0);
    return;
  }
  // Set before RunMainCommand, so that the mark already stands when the command starts.
  Upd.SelfUpdate = true;
  w->cmdMain->setText("Retrieve");
  w->RunMainCommand();
}

}  // namespace updater
