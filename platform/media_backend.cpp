#include "platform/media_backend.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStringList>

namespace platform {

namespace {

QStringList PluginFolders() {
  QStringList folders;
  for (const QString& path : qEnvironmentVariable("QT_PLUGIN_PATH").split(':', Qt::SkipEmptyParts))
    folders << path + "/multimedia";
  folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/multimedia";
  return folders;
}

bool PluginInstalled(const QString& backend) {
  for (const QString& folder : PluginFolders())
    if (QFileInfo::exists(folder + "/lib" + backend + "mediaplugin.so")) return true;
  return false;
}

// GStreamer builds its player from the playback plugin; without it the back
// end fails inside its own pipeline code.
bool GStreamerPlaybackInstalled() {
  QStringList folders;
  for (const char* variable :
       {"GST_PLUGIN_SYSTEM_PATH_1_0", "GST_PLUGIN_SYSTEM_PATH", "GST_PLUGIN_PATH_1_0", "GST_PLUGIN_PATH"})
    folders << qEnvironmentVariable(variable).split(':', Qt::SkipEmptyParts);
  folders << QLibraryInfo::path(QLibraryInfo::LibrariesPath) + "/gstreamer-1.0";
  for (const QString& folder : folders)
    if (QFileInfo::exists(folder + "/libgstplayback.so")) return true;
  return false;
}

bool Usable(const QString& backend) {
  if (!PluginInstalled(backend)) return false;
  return backend != "gstreamer" || GStreamerPlaybackInstalled();
}

}  // namespace

QString ChooseMediaBackend() {
  static const QString chosen = [] {
    const QString named = qEnvironmentVariable("QT_MEDIA_BACKEND");
    if (!named.isEmpty() && Usable(named)) return named;
    for (const QString& backend : {QStringLiteral("ffmpeg"), QStringLiteral("gstreamer")}) {
      if (!Usable(backend)) continue;
      qputenv("QT_MEDIA_BACKEND", backend.toUtf8());
      return backend;
    }
    // Qt Multimedia still plays effects and hears the microphone through
    // the sound server; only media files have nothing to decode them.
    return QString();
  }();
  return chosen;
}

}  // namespace platform
