/*
 * Supplies the update manager with settings, paths, file tests, waiting and small pieces of window
 * building. Settings pass through the registry store under one maker's key, and the download area
 * and the installer path are read afresh from there on each call, so a changed setting takes
 * effect at once. The deletion and renaming functions build on one file test, which decides what
 * they may remove. Layout sizes are converted from twips before they reach a widget.
 */
#include "programs/updater/helpers.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/core/folders.h"
#include "platform/core/registry_store.h"
#include "platform/desktop/system_box.h"
#include "programs/updater/updater_state.h"

namespace updater {

namespace {
QString KeyOf(const QString& subkey) {
  const QString maker = "Software\\Larkmoor Games";
  return subkey.isEmpty() ? maker : maker + "\\" + subkey;
}
}  // namespace

void RegWriteValue(const QString& subkey, const QString& name, const QString& text) {
  platform::RegistryStore::instance().writeValue(KeyOf(subkey), name, text);
}

QString RegReadValue(const QString& subkey, const QString& name, const QString& defaultValue) {
  const std::optional<QString> value = platform::RegistryStore::instance().readValue(KeyOf(subkey), name);
  if (!value) return defaultValue;
  // A value stored with its terminating NUL reads like the same value without.
  QString text = *value;
  if (text.endsWith(QChar(0))) text.chop(1);
  return text;
}

QString WorkFolder() {
  const QString folder = platform::AppDataBase() + "/Larkmoor Games";
  platform::MakeFolder(folder);
  return folder;
}

QString DownloadsFolder() { return WorkFolder() + "/Downloads"; }

QString ConfiguredDownloadArea() {
  QString area = RegReadValue(kUpdaterKey, "DownloadArea", "").trimmed();
  while (area.endsWith('/')) area.chop(1);
  const QUrl url(area, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty() || (url.scheme() != "http" && url.scheme() != "https") || url.hasQuery() ||
      url.hasFragment() || !url.userInfo().isEmpty())
    return QString();
  return area;
}

QString InstallerProgram() {
  const QString configured = RegReadValue(kUpdaterKey, "InstallerProgram", "").trimmed();
  return configured.isEmpty() ? WorkFolder() + "/installer.exe" : configured;
}

// Must use the same test as InstallerProgram, blanks included, or the check for a fetched module
// would be applied to the wrong program.
bool InstallerIsFetched() { return RegReadValue(kUpdaterKey, "InstallerProgram", "").trimmed().isEmpty(); }

QString GetWindowsKind() { return "Linux"; }

QString SpeechItemCode(const QString& windowsKind) {
  if (windowsKind == "95") return "t4s";
  if (windowsKind == "XP") return "mmv";
  return "t5s";
}

int CountSapi5Voices() { return 0; }

bool LocalFileExists(const QString& path) {
  const QString trimmed = path.trimmed();
  if (trimmed.isEmpty()) return false;
  const QFileInfo info(trimmed);
  return info.isFile() && !info.isHidden();
}

// A hidden file or a folder at the path fails the test and stays.
void DeleteLocalFile(const QString& path) {
  PumpEvents(0);
  if (LocalFileExists(path)) QFile::remove(path.trimmed());
  PumpEvents(0);
}

bool RenameLocalFile(const QString& from, const QString& to) {
  DeleteLocalFile(to);
  // QFile::rename does not overwrite, so whatever the deletion left at the target, such as a
  // folder, ends the attempt here.
  if (QFileInfo::exists(to)) return false;
  return QFile::rename(from, to);
}

void PumpEvents(int ms) {
  if (ms <= 0) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return;
  }
  // Sleeps until an event comes, but never past ms: a timer wakes the pump.
  QTimer wake;
  wake.setSingleShot(true);
  wake.start(ms);
  // Returns after the first batch of events, perhaps long before ms is over, so a caller must test
  // its condition or the clock again.
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// Multiplies before dividing to keep the precision; the rest is cut off, so 1000 twips give 80
// pixels and 110 give 8.
int TwipsToPixels(int twips) { return twips * 2 / 25; }

QRect TwipsRect(int x, int y, int w, int h) {
  return QRect(TwipsToPixels(x), TwipsToPixels(y), TwipsToPixels(w), TwipsToPixels(h));
}

QLabel* MakeLabel(QWidget* parent, const QRect& place, Qt::Alignment align) {
  auto* label = new QLabel(parent);
  label->setGeometry(place);
  label->setAlignment(align);
  label->setTextFormat(Qt::PlainText);
  return label;
}

void SetFittedText(QLabel* label, const QString& text) {
  QFont font = label->font();
  // Measures at normal width, so narrowing left from an earlier text does not carry over.
  font.setStretch(QFont::Unstretched);
  const int needed = QFontMetrics(font).horizontalAdvance(text);
  const int room = label->width() - 4;
  // With 100 pixels of room, a text of 125 gets a stretch of 80; one of 200 would need 50, is held
  // at 70 and does not fit.
  if (needed > room && needed > 0) font.setStretch(std::max(70, 100 * room / needed));
  label->setFont(font);
  label->setText(text);
}

void ShowUpdaterHelp(int context, QWidget* owner) {
  // The help pages lie in the game's data folder, one page per context.
  const QString page = platform::DataFolder() + QString("/Help/%1.html").arg(context);
  if (!QFileInfo(page).isFile()) {
    platform::SystemBox("Your system is not configured to use " + Upd.ThisGameName +
                            "'s HTML-based help system.\r\n\r\nThe help page " + page + " is missing.",
                        Upd.ThisGameName + " - No Help Facility", platform::BoxIcon::Information);
    return;
  }
  auto* window = new QDialog(owner);
  // The window is shown without waiting for it, so it frees itself and its children on closing.
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(Upd.ThisGameName + " Help");
  auto* browser = new QTextBrowser(window);
  browser->setOpenExternalLinks(false);
  browser->setSource(QUrl::fromLocalFile(page));
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser);
  window->resize(520, 420);
  window->show();
}

}  // namespace updater
