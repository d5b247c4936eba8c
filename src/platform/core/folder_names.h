#pragma once
// The files of one folder reached by the bytes of their names. A name on
// disk is bytes, which need not be UTF-8 (another program may write its own
// code page); Qt gives every name as text, decoded with loss, so a name it
// lists may name no file at all. These routines list, rename and delete by
// the name's own bytes.
//
// A name here is always a base name inside the folder: an empty name, "."
// and "..", and a name holding "/" or NUL are refused, so nothing outside
// the folder is ever touched.

#include <QByteArray>
#include <QString>
#include <functional>

namespace platform {

// True for a name that stands for one entry of a folder: not empty, not "."
// or "..", and without "/" or NUL.
bool IsBaseName(const QByteArray& name);

// Gives take the name of every file of the folder (a link to a file
// included) whose name ends in suffix, in the order the file system keeps
// them. False when the folder cannot be read.
bool ForEachFileNamed(const QString& folder, const QByteArray& suffix,
                      const std::function<void(const QByteArray& name)>& take);

// Renames a file of the folder within it. A file of the new name is never
// replaced: the rename then fails, as it does when the old name is gone.
// True when the file moved.
bool RenameFileNamed(const QString& folder, const QByteArray& from, const QByteArray& to);

// Deletes a file of the folder; true when it was there and is gone.
bool DeleteFileNamed(const QString& folder, const QByteArray& name);

}  // namespace platform
