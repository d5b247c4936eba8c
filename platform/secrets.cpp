#include "platform/secrets.h"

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
  if (!value.isEmpty()) Known().insert(value);
}

bool IsSecretName(const QString& valueName) {
  static const QRegularExpression re("pass(word)?|pwd|secret|token",
                                     QRegularExpression::CaseInsensitiveOption);
  return re.match(valueName).hasMatch();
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
