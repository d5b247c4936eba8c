#pragma once
// Starting other programs and opening documents. Programs are started by an
// absolute path with an argument list, never through a shell.

#include <QString>
#include <QStringList>
#include <QUrl>

namespace platform {

// Starts the program detached; true when it started.
bool StartProgram(const QString& absolutePath, const QStringList& args, const QString& workDir = {});
// Opens a document, folder or address with the desktop's own handler.
bool OpenDocument(const QUrl& url);

}  // namespace platform
