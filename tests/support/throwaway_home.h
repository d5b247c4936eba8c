#pragma once
// Points HOME and the desktop's folders at a throw-away folder, so that
// nothing a test program does touches the user's own files.

#include <QTemporaryDir>
#include <QtGlobal>

inline void UseThrowAwayHome(const QTemporaryDir& home) {
  qputenv("HOME", home.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
  qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit());
  qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", (home.path() + "/run").toLocal8Bit());
  qunsetenv("XDG_DOCUMENTS_DIR");
}
