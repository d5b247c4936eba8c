#pragma once
// The small services of the update manager: its settings, its folders, the
// kind of system it runs on, file tests, deletion and renaming, the event pump
// of its waits and its help.

#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace updater {

// Settings below the maker's key "Software\Larkmoor Games" (subkey "" for
// the maker's key itself). Every value is text.
void RegWriteValue(const QString& subkey, const QString& name, const QString& text);
QString RegReadValue(const QString& subkey, const QString& name, const QString& defaultValue);

// The update manager's work folder (the user's "Larkmoor Games" data folder,
// shared with the game): it holds "install.dat", "installer.exe",
// "newupd.exe" and the "Downloads" folder. Created when missing.
QString WorkFolder();
QString DownloadsFolder();
// The download area of the settings ("DownloadArea" under "Update Manager"),
// without a trailing slash; "" when none is set or it is not an http(s) URL.
QString ConfiguredDownloadArea();
// The installer program: the setting "InstallerProgram" under "Update
// Manager" when it is set, else the installer module fetched into the work
// folder ("installer.exe").
QString InstallerProgram();
// True when the installer is the module that this program fetches and checks.
bool InstallerIsFetched();

// The kind of system: there is no Windows here, so it is always "Linux",
// which every rule treats like a system other than the named Windows kinds.
QString GetWindowsKind();
// The speech item that suits this system: "t4s" on 95, "mmv" on XP, else "t5s".
QString SpeechItemCode(const QString& windowsKind);
// The number of the two named SAPI 5 voices installed: there is no SAPI 5
// here, so always 0.
int CountSapi5Voices();

// A regular file that is not hidden, at the path with surrounding blanks removed.
bool LocalFileExists(const QString& path);
// Deletes the file when it exists; errors are ignored.
void DeleteLocalFile(const QString& path);
// Replaces to with from; true when from now lies at to.
bool RenameLocalFile(const QString& from, const QString& to);

// Processes window events for about ms milliseconds (0: the pending ones
// once). Every wait of the program is a loop of these around its condition.
void PumpEvents(int ms = 20);

// The windows are laid out in twips. At 12.5 twips to the pixel (not the
// usual 15) the labels have the room that the narrower system font of the
// design had, with the free fonts of this system.
int TwipsToPixels(int twips);
QRect TwipsRect(int x, int y, int w, int h);
// A label of plain text (texts from the download area are never markup).
QLabel* MakeLabel(QWidget* parent, const QRect& place, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
// Sets a label's text, narrowing its letters (down to 70 %) when the text is
// wider than the label, so that a long item name still shows whole.
void SetFittedText(QLabel* label, const QString& text);

// The update manager's help at a context number, in a help window; a box
// says so when the help page is missing.
void ShowUpdaterHelp(int context, QWidget* owner);

}  // namespace updater
