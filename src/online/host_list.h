#pragma once
// The host list: the waiting hosts of the forum directory, fetched through
// the forum server (FTP forum) or by a file search (folder forum), each
// name parsed back into an entry, one of them chosen automatically and the
// player's choice by line. The online window shows it (HostListLines) and
// offers the buttons; this layer draws nothing.

#include <QString>
#include <QStringList>
#include <array>

enum HostStatus : int {
  kHostEmpty = 0,
  kHostListed = 1,  // listed and selectable
  kHostOwn = -2,    // this side's own entry
};

struct HostListEntry {
  QString FileName;  // as listed, ".cbh" form
  QString Name;      // the online name
  QString Address;   // dotted
  int Status = kHostEmpty;
};

inline constexpr int kHostListSlots = 100;

struct HostListState {
  // Slots 1 to kHostListSlots; slot 0 is only ever cleared.
  std::array<HostListEntry, kHostListSlots + 1> HostList{};
  int HostCount = 0;  // -1 while a fetch runs and after a failed one
  int SelectedHost = 0;
  bool ForumCancelled = false;  // the online window's Cancel was pressed during a fetch
  bool ForumScanned = false;    // the list has been fetched once since the window opened
};

extern HostListState Hosts;
void ResetHostListState();

// Fetches the list; keepLog false clears the online window's log first.
void FTPGetHostList(bool keepLog);
// Takes one listed name into the list; names that do not parse are dropped.
void HostListAdd(const QString& name);
// Chooses the entry on a line of the shown list (1 = the first entry), or
// takes the choice back when that line is already chosen, is this side's
// own entry or holds no entry.
void HostListSelectRow(int row);

// One line of the shown list.
struct HostListLine {
  enum Kind { Heading, Entry, OwnEntry } kind = Heading;
  QString text;
  bool chosen = false;
};
// The lines of the online window's log for the list as it stands: the
// heading (two lines while hosting), then one line per entry.
QList<HostListLine> HostListLines();
