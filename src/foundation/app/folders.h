#pragma once
// The two data folders, and moving files between folders.

#include <QString>
#include <QStringList>

// Sets App.AppDataFolder and App.UserFilesFolder, creating them when they are
// missing; no file is moved.
void SetFileLocations();
// The special folders: 26 the user's application data, 5 the documents.
QString GetSpecialfolder(int csidl);
// Moves every "<from>/*.<ext>" into the folder to. A file that cannot be
// moved stays where it is and is listed in failed; a newer file of the same
// name at the destination is never overwritten.
void MoveFiles(const QString& ext, const QString& from, const QString& to, QStringList* failed = nullptr);
