#pragma once
// The two data folders and the one-time move of an earlier version's files.

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;

// Sets App.AppDataFolder and App.UserFilesFolder, creating them, and runs the
// one-time move when one is due.
void SetFileLocations();
// The special folders: 26 the user's application data, 5 the documents.
QString GetSpecialfolder(int csidl);
// Asks, then moves the earlier version's files with the progress box.
void XPVistaMove();
// Moves every "<from>/*.<ext>" into the folder to. A file that cannot be
// moved stays where it is and is listed in failed; a newer file of the same
// name at the destination is never overwritten.
void MoveFiles(const QString& ext, const QString& from, const QString& to, QStringList* failed = nullptr);

// The progress box of the move.
class ProgressForm : public QDialog {
  Q_OBJECT
 public:
  explicit ProgressForm(QWidget* parent = nullptr);
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QPushButton* Command1 = nullptr;
};
