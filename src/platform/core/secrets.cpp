/*
 * Keeps one process-wide set of secret strings and blanks them out of text. MaskStoredValue first
 * cuts off what the value's name marks as secret, which needs no earlier RegisterSecret, and
 * passes the rest to MaskSecrets, which knows only registered strings.
 */
#include "platform/core/secrets.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace platform {

namespace {
QSet<QString>& Known() {
  static QSet<QString> known;
  return known;
}
}  // namespace

void RegisterSecret(const QString& value) {
  // An empty entry would match at every position in MaskSecrets and fill the text with asterisks.
  if (!value.isEmpty()) Known().insert(value);
}

bool IsSecretName(const QString& valueName) {
  // Unanchored, so a name like "OldPwdHint" matches too.
  static const QRegularExpression re("pass(word)?|pwd|secret|token",
                                     QRegularExpression::CaseInsensitiveOption);
  return re.match(valueName).hasMatch();
}

bool IsAccountLocationName(const QString& valueName) {
  return valueName.compare("PrivateServer", Qt::CaseInsensitive) == 0 ||
         valueName.compare("ForumLocation", Qt::CaseInsensitive) == 0;
}

QString SecretPartOf(const QString& valueName, const QString& value) {
  if (IsSecretName(valueName)) return value;
  if (!IsAccountLocationName(valueName)) return QString();
  // The first colon ends the place, the second the user name.
  const qsizetype first = value.indexOf(':');
  if (first < 0) return QString();
  const qsizetype second = value.indexOf(':', first + 1);
  // Later colons belong to the password: "host/f:ann:a:b" gives "a:b".
  return second < 0 ? QString() : value.mid(second + 1);
}

QString MaskStoredValue(const QString& valueName, const QString& value) {
  const QString secret = SecretPartOf(valueName, value);
  if (!secret.isEmpty()) {
    if (secret.size() == value.size()) return "***";
    // The secret is the value's tail, so its length gives the cut: "h:u:pw" keeps 6 - 2 = 4
    // characters, "h:u:".
    return MaskSecrets(value.left(value.size() - secret.size())) + "***";
  }
  return MaskSecrets(value);
}

QString MaskSecrets(QString text) {
  // Longest first, so that a secret inside a longer one is not left half shown.
  QList<QString> list = Known().values();
  std::sort(list.begin(), list.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
  for (const QString& secret : list) text.replace(secret, "***");
  return text;
}

void ForgetSecrets() { Known().clear(); }

}  // namespace platform
