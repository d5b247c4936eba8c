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
// The text with every known secret replaced by "***".
QString MaskSecrets(QString text);
void ForgetSecrets();

}  // namespace platform
