#include "online/forum_client.h"

#include <QDir>

#include "foundation/app/errors.h"
#include "foundation/app/waits.h"
#include "foundation/forum/forum_protocol.h"
#include "foundation/forum/host_entry.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "foundation/settings/registry.h"
#include "online/addresses.h"
#include "online/forum_link.h"
#include "online/forum_view.h"
#include "online/online_state.h"
#include "platform/core/folder_names.h"
#include "platform/core/safe_write.h"
#include "platform/core/secrets.h"

ForumSessionState Forum;
void ResetForumSessionState() { Forum = ForumSessionState{}; }

namespace {

// The maker's forum: its FTP host, folder and account. It is only the
// default of the "ForumLocation" setting, and its password is masked
// wherever text leaves the program.
constexpr const char* kDefaultForumLocation = "ftp.larkmoorgames.com/htdocs/lkrforum:lkrforum:KR3071ZD5";

// "SHUT" is answered at once; past this the server is ended anyway.
constexpr int kShutReplyLimitMs = 5000;

// The path of an entry in the folder forum; "" without a folder, so that
// nothing is ever touched outside it.
QString FolderEntryPath(const QString& name) {
  if (Forum.ActiveForumLocation.isEmpty()) return QString();
  return QDir(Forum.ActiveForumLocation).filePath(name);
}

// The bytes that name an entry's file in the folder forum: this side's own
// entry is the UTF-8 it was written with, whatever another file's name reads
// as; another host's entry is reached by the bytes the listing gave.
QByteArray FolderEntryBytes(const QString& name) {
  if (forum::WaitingEntryName(name) == Forum.OwnHostEntry) return name.toUtf8();
  return forum::EntryNameBytes(Forum.ListedEntryBytes, name);
}

// A waiting host's entry name as this side may send or touch it.
bool IsWaitingEntry(const QString& name) {
  return name.endsWith(forum::kHostExtension) && forum::IsHostEntryName(name);
}

void ShowAddFailure() { TheForumView().ShowBox("Unable to add host.  Reason Unknown.", "Connection Failure"); }

// Renames an entry in the folder forum; false when it did not move (another
// guest took it first, or it is gone).
bool MoveFolderEntry(const QString& from, const QString& to) {
  if (!forum::IsHostEntryName(from) || !forum::IsHostEntryName(to) || Forum.ActiveForumLocation.isEmpty()) return false;
  return platform::RenameFileNamed(Forum.ActiveForumLocation, FolderEntryBytes(from), FolderEntryBytes(to));
}

// Deletes the file of one entry name in the folder forum, and no other.
void DeleteFolderEntry(const QString& name) {
  if (!forum::IsHostEntryName(name) || Forum.ActiveForumLocation.isEmpty()) return;
  platform::DeleteFileNamed(Forum.ActiveForumLocation, FolderEntryBytes(name));
}

bool SendEntryCommand(const char* command, const QString& name) {
  if (!Online.ForumOpen || !IsWaitingEntry(name)) return false;
  return ForumExchange(command + name, ForumLink.ReplyLimitMs) && ForumLink.ForumReply == forum::kDone;
}

}  // namespace

QString BuiltInForumLocation() {
  NoteForumAccount(kDefaultForumLocation);
  const QString location = RegistryRead(kAppName, "ForumLocation", kDefaultForumLocation).toString();
  NoteForumAccount(location);
  return location;
}

QString ForumLocationInForce() {
  if (Options.OnlinePrivate == 1) {
    NoteForumAccount(Options.PrivateServer);
    return Options.PrivateServer;
  }
  return BuiltInForumLocation();
}

void NoteForumAccount(const QString& location) {
  if (forum::IsFtpLocation(location)) platform::RegisterSecret(forum::ParseForumLocation(location).password);
}

bool IsFtpForum() { return forum::IsFtpLocation(Forum.ActiveForumLocation); }

std::optional<QStringList> ListFolderHosts() {
  Forum.ListedEntryBytes.clear();
  forum::HostListingReader reader(forum::kHostExtension);
  const bool read = platform::ForEachFileNamed(Forum.ActiveForumLocation, forum::kHostExtension,
                                               [&reader](const QByteArray& name) { reader.Take(name); });
  if (!read) return std::nullopt;
  QStringList names = reader.Finish();
  Forum.ListedEntryBytes = reader.ListedBytes();
  return names;
}

void FTPOpen() {
  TrapVoid(Loc("Commcode:FTPOpen"), [] {
    NoteForumAccount(Forum.ActiveForumLocation);
    LocalIPOpen();
    if (Online.MoothallRunning) {
      GoDoEvents();
      Online.ForumOpen = true;
      LocalIPSend(forum::kOpen + Forum.ActiveForumLocation);
    } else if (TheForumView().LogOpen()) {
      TheForumView().WriteLog("Could not access Forum server, please try later.");
    }
  });
}

bool FTPAddHost() {
  try {
    ForumView& view = TheForumView();
    Forum.OwnHostEntry.clear();
    GetIPAddresses();
    // Only an address that another computer could reach is ever published:
    // never this computer's loopback, nor one that could not be found.
    const QString& address = Addresses.PublishedAddress;
    const auto name = forum::ComposeHostEntry(address, Forum.HostPort, Options.OnlineName);
    if (!name) {
      if (!forum::IsValidOnlineName(Options.OnlineName))
        view.ShowBox(
            "Your Online Name cannot be used in a host entry.\r\n\r\n"
            "Please choose another one on the Online page of the preferences.",
            "Online Name");
      else if (address.isEmpty() || forum::IsDottedAddress(address))
        view.ShowBox(
            "This computer has no network address that other players could reach.\r\n\r\n"
            "Please connect it to a network and try again.",
            "Connection Failure");
      else
        view.ShowBox("Bad IP address format!", QString());
      return false;
    }
    Forum.OwnHostEntry = *name;

    if (IsFtpForum()) {
      if (!Online.MoothallRunning) {
        view.ShowBox("Your connection has dropped.", "Connection Lost");
        return false;
      }
      Online.AwaitingReply = false;
      if (!Forum.HostRequestActive) {
        Forum.OwnHostEntry.clear();
        return false;
      }
      const bool replied = ForumExchange(forum::kAddHost + *name, ForumLink.ReplyLimitMs);
      if (!Forum.HostRequestActive) return false;  // cancelled during the wait
      // Only "DONE" means the entry is there; a lost link or a silent server is a failure too.
      if (replied && ForumLink.ForumReply == forum::kDone) return true;
      ShowAddFailure();
      return false;
    }

    const QString path = FolderEntryPath(*name);
    if (path.isEmpty()) {
      ShowAddFailure();
      return false;
    }
    DeleteFolderEntry(*name);
    GoDoEvents();
    const bool written = static_cast<bool>(platform::WriteFileWhole(path, forum::HostEntryContent(*name)));
    GoDoEvents();
    if (!written) ShowAddFailure();
    return written;
  } catch (...) {
    return false;
  }
}

QString FTPBackupName(const QString& name) { return forum::ReservedEntryName(name); }

bool FTPReserveHost(const QString& name) {
  return Trap<bool>(Loc("Commcode:FTPReserveHost", name), false, [&] {
    if (IsFtpForum()) return SendEntryCommand(forum::kReserve, name);
    return IsWaitingEntry(name) && MoveFolderEntry(name, FTPBackupName(name));
  });
}

bool FTPReInstateHost(const QString& name) {
  return Trap<bool>(Loc("Commcode:FTPReInstateHost", name), false, [&] {
    if (IsFtpForum()) return SendEntryCommand(forum::kReinstate, name);
    return IsWaitingEntry(name) && MoveFolderEntry(FTPBackupName(name), name);
  });
}

void FTPRemoveHost(const QString& name) {
  TrapVoid(Loc("Commcode:FTPRemoveHost", name), [&] {
    if (!forum::IsHostEntryName(name)) return;
    if (IsFtpForum()) {
      if (Online.ForumOpen) ForumExchange(forum::kRemove + name, ForumLink.ReplyLimitMs);
      return;
    }
    // As the forum server does: the entry goes in whichever form it has,
    // so that a reservation taken with a game leaves nothing behind.
    DeleteFolderEntry(name);
    if (name.endsWith(forum::kHostExtension)) DeleteFolderEntry(FTPBackupName(name));
  });
}

void FTPClose() {
  TrapVoid(Loc("Commcode:FTPClose"), [] {
    if (Online.ForumOpen || Online.MoothallRunning) {
      if (Online.MoothallRunning) {
        if (Online.HostWaiting) {
          FTPRemoveHost(Forum.OwnHostEntry);
          FTPRemoveHost(FTPBackupName(Forum.OwnHostEntry));
          GoDoEvents();
        }
        ForumExchange(forum::kShut, kShutReplyLimitMs);
        EndForumServer();
      }
      Online.ForumOpen = false;
    } else if (!IsFtpForum() && Online.HostWaiting) {
      DeleteFolderEntry(Forum.OwnHostEntry);
    }
  });
}
