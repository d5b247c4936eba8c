/*
 * Matches the session's desktop names against a fixed list, reading the environment afresh on each
 * call.
 */
#include "platform/desktop/taskbar.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace platform {

bool DesktopHasTaskbar() {
  // The desktops whose panel, dock or overview shows minimised windows.
  static const QList<QByteArray> listing = {"kde",
                                            "xfce",
                                            "lxqt",
                                            "lxde",
                                            "mate",
                                            "x-cinnamon",
                                            "cinnamon",
                                            "budgie",
                                            "unity",
                                            "gnome",
                                            "gnome-flashback",
                                            "pantheon",
                                            "deepin",
                                            "enlightenment",
                                            "ukui"};
  // Lower case is needed because the list is lower case and compared exactly; an unset variable
  // gives one empty name, which matches nothing.
  const QByteArray desktops = qgetenv("XDG_CURRENT_DESKTOP").toLower();
  // The variable may hold several names parted by colons, and one match is enough: "ubuntu:GNOME"
  // fails on "ubuntu" and succeeds on "gnome".
  for (const QByteArray& desktop : desktops.split(':'))
    if (listing.contains(desktop.trimmed())) return true;
  return false;
}

}  // namespace platform
