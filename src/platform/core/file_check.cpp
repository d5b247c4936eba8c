/*
 * Validates published size and digest texts into a FileCheck, then tests files against it,
 * comparing the cheap size before hashing the contents.
 */
#include "platform/core/file_check.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace platform {

QString FileCheck::hex() const { return sha256.size() == 32 ? QString::fromLatin1(sha256.toHex()) : QString(); }

FileCheck ParseFileCheck(const QString& sizeText, const QString& sha256Hex) {
  // Fifteen digits at most keep the size below 10^15, so toLongLong cannot overflow.
  static const QRegularExpression digits("^[0-9]{1,15}$");
  static const QRegularExpression hexDigits("^[0-9A-Fa-f]{64}$");
  FileCheck check;
  const QString size = sizeText.trimmed();
  const QString digest = sha256Hex.trimmed();
  // Either text malformed leaves size 0 and no digest, so valid() is false.
  if (!digits.match(size).hasMatch() || !hexDigits.match(digest).hasMatch()) return check;
  check.size = size.toLongLong();
  check.sha256 = QByteArray::fromHex(digest.toLatin1());
  return check;
}

QByteArray Sha256OfFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&file)) return {};
  return hash.result();
}

bool FileMatchesCheck(const QString& path, const FileCheck& check) {
  if (!check.valid()) return false;
  const QFileInfo info(path);
  if (!info.isFile() || info.size() != check.size) return false;
  // An unreadable file gives an empty digest, which never equals the 32 bytes valid() has
  // required.
  return Sha256OfFile(path) == check.sha256;
}

}  // namespace platform
