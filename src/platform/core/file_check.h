#pragma once
// The check values of a published file (its size and SHA-256) and the test of
// a file on disk against them. The update manager checks every download with
// them, and the game checks a new update manager before it puts it in place.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace platform {

struct FileCheck {
  qint64 size = 0;    // bytes; 0 when unknown
  QByteArray sha256;  // 32 raw bytes; empty when unknown
  bool valid() const { return size > 0 && sha256.size() == 32; }
  // The digest as 64 lower-case hexadecimal digits ("" when unknown).
  QString hex() const;
};

// Reads a size and a digest written as 64 hexadecimal digits; the result is
// invalid unless both are well formed.
FileCheck ParseFileCheck(const QString& sizeText, const QString& sha256Hex);
// The SHA-256 of the file's bytes, or an empty array when it cannot be read.
QByteArray Sha256OfFile(const QString& path);
// True when the file exists, is a regular file and has exactly the size and
// digest of the check.
bool FileMatchesCheck(const QString& path, const FileCheck& check);

}  // namespace platform
