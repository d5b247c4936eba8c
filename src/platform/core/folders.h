#pragma once
// Where things live on this system: the user's special folders (XDG), the
// program's own folder and the data folder of the installation.

#include <QString>

namespace platform {

// The user's folder for application data ("App Data"): the XDG data home.
QString AppDataBase();
// The user's documents folder ("My Documents"): the XDG documents folder.
QString DocumentsBase();
// The folder of the running program file, without a trailing separator.
QString ProgramFolder();
// The data folder of the installation: <prefix>/share/duravozo beside the
// program's bin folder (the build tree is laid out the same way). The
// environment value DURAVOZO_DATA_DIR, when set, takes its place.
QString DataFolder();
// A private per-user folder for sockets and locks (0700).
QString RuntimeFolder();
// Creates a folder with the parents it needs; true when it exists afterwards.
bool MakeFolder(const QString& path);
// A name beside a file that nothing has yet: "<path>.<tag>-<date>-<time>",
// with a number added when that name is taken.
QString AsideName(const QString& path, const QString& tag);
// What stands at a path where a file belongs, when it is not a file, in the
// words a box uses: "a folder", "a device", "a named pipe", "a socket", "a
// link to a folder" (and to the others), "a link to nothing". "" for a file,
// a link to a file, or nothing at all.
QString NotAFileKind(const QString& path);
// Moves a file (or whatever stands at the path) aside to such a name in its
// own folder, so that nothing is lost when the path is needed again. The new
// path, or "" when it could not be moved.
QString SetAside(const QString& path, const QString& tag);

}  // namespace platform
