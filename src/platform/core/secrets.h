#pragma once
// Secrets (passwords of accounts the program uses) never reach a log, a
// diagnostic file, the clipboard or a mail: every known secret value is
// replaced by "***" in text that leaves the program.

#include <QString>

namespace platform {

// Makes a value known as secret for the rest of the run (empty values are ignored).
void RegisterSecret(const QString& value);
// True for value names that hold secrets (passwords and the like).
bool IsSecretName(const QString& valueName);
// True for value names that hold a forum location, whose account part
// ("host/folder:user:password") carries a password.
bool IsAccountLocationName(const QString& valueName);
// The secret part of a stored value, by its name: the whole value of a
// secret name, the password of an account location; empty when none.
QString SecretPartOf(const QString& valueName, const QString& value);
// A stored value as it may be shown: its secret part (by name) replaced by
// "***", then every known secret masked.
QString MaskStoredValue(const QString& valueName, const QString& value);
// The text with every known secret replaced by "***".
QString MaskSecrets(QString text);
void ForgetSecrets();

}  // namespace platform
