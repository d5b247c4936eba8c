#pragma once
// The two data folders.

#include <QString>

// Sets App.AppDataFolder and App.UserFilesFolder, creating them when they are
// missing; no file is moved.
void SetFileLocations();
// The special folders: 26 the user's application data, 5 the documents.
QString GetSpecialfolder(int csidl);
