/*
 * Checks how a size and a SHA-256 digest given as text become a FileCheck, and how a file on disk
 * is then held against it. The first test covers the parsing alone. The second writes a small
 * file, takes its digest with QCryptographicHash and passes the parsed result to FileMatchesCheck.
 */
#include "platform/core/file_check.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(FileCheck, ReadsOnlyWellFormedValues) {
  const QString digest(64, 'A');
  EXPECT_TRUE(platform::ParseFileCheck(" 12 ", digest).valid());
  EXPECT_EQ(platform::ParseFileCheck("12", digest).hex(), QString(64, 'a'));
  // Each pair has one good half, so a refusal comes from the other: an empty, zero, negative or
  // exponent size, a digest one digit short, or a letter past f.
  for (const auto& [size, sha] : QList<QPair<QString, QString>>{{"", digest},
                                                                {"0", digest},
                                                                {"-5", digest},
                                                                {"12", digest.left(63)},
                                                                {"12", QString(64, 'g')},
                                                                {"1e3", digest}})
    EXPECT_FALSE(platform::ParseFileCheck(size, sha).valid()) << size.toStdString() << " " << sha.toStdString();
}

TEST(FileCheck, AFileMatchesOnlyItsOwnSizeAndDigest) {
  QTemporaryDir dir;
  const QByteArray data = "the published file";
  QFile file(dir.path() + "/f");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(data);
  file.close();
  const QString digest = QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
  const platform::FileCheck right = platform::ParseFileCheck(QString::number(data.size()), digest);
  EXPECT_TRUE(platform::FileMatchesCheck(dir.path() + "/f", right));
  // The data is 18 bytes long, so 17 with the right digest fails on the size; the next check has
  // the right size and a wrong digest.
  EXPECT_FALSE(platform::FileMatchesCheck(dir.path() + "/f", platform::ParseFileCheck("17", digest)));
  EXPECT_FALSE(platform::FileMatchesCheck(dir.path() + "/f",
                                          platform::ParseFileCheck(QString::number(data.size()), QString(64, '0'))));
  EXPECT_FALSE(platform::FileMatchesCheck(dir.path() + "/missing", right));
  EXPECT_FALSE(platform::FileMatchesCheck(dir.path(), right));
  EXPECT_FALSE(platform::FileMatchesCheck(dir.path() + "/f", platform::FileCheck()));
}

}  // namespace
