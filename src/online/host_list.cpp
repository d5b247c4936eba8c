/*
 * Fetches the names of waiting hosts, keeps them in a table and turns the table into lines of text
 * for the online window. FTPGetHostList empties the table and fetches from the forum server or the
 * shared folder; both ways pass the names through HostListAdd, and only a completed listing goes
 * on to ChooseHost and ShowHostList. Hosts are kept in slots 1 to HostCount, and a SelectedHost of
 * 0 means that none is chosen. HostCount is -1 from the start of a fetch until the first name or
 * the end of the listing.
 */
#include "online/host_list.h"

#include <QFileInfo>

#include "foundation/app/errors.h"
#include "foundation/forum/forum_protocol.h"
#include "foundation/forum/host_entry.h"
#include "online/forum_client.h"
#include "online/forum_link.h"
#include "online/forum_view.h"
#include "online/online_state.h"
#include "platform/core/event_pump.h"

HostListState Hosts;
void ResetHostListState() { Hosts = HostListState{}; }

namespace {

// Why a fetch failed, by the words that begin its line in the log.
enum class FetchFailure { NotAnswering, LinkLost, FolderUnreadable, ServerError };

QString FailureWords(FetchFailure failure) {
  switch (failure) {
    case FetchFailure::ServerError:
      return "Error returned from";
    case FetchFailure::FolderUnreadable:
      return "Could not access";
    case FetchFailure::LinkLost:
      return "Lost connection with";
    case FetchFailure::NotAnswering:
      break;
  }
  return "Could not communicate with";
}

enum class FetchOutcome { Listed, Failed, Cancelled };

struct Fetch {
  FetchOutcome outcome = FetchOutcome::Listed;
  FetchFailure failure = FetchFailure::NotAnswering;
};

Fetch Failed(FetchFailure why) { return {FetchOutcome::Failed, why}; }

void Log(const QString& line) {
  if (TheForumView().LogOpen()) TheForumView().WriteLog(line);
}

QString ListingLine() { return Hosts.ForumScanned ? "Rescanning..." : "Retrieving waiting hosts..."; }

void Answer(const QString& message) {
  // Cleared before the send, because LocalIPSend processes events and the next reply may arrive
  // within it; clearing afterwards would lose that reply.
  ForumLink.ForumReply.clear();
  LocalIPSend(message);
}

// The exchange with the forum server, from "OPEN" (or, on an open session,
// from "CONN") to the end of the listing.
Fetch FetchFromServer() {
  // On a session already open kAccessGranted is put in as if just received, so that the loop
  // begins by sending kConn.
  if (!Online.ForumOpen)
    FTPOpen();
  else
    ForumLink.ForumReply = forum::kAccessGranted;
  if (!Online.MoothallRunning) return Failed(FetchFailure::NotAnswering);
  std::uint32_t since = platform::TickCount();
  for (;;) {
    if (Hosts.ForumCancelled) {
      ForumExchange(forum::kShut, ForumLink.ReplyLimitMs);
      EndForumServer();
      return {FetchOutcome::Cancelled, {}};
    }
    if (!LocalIPConnected()) return Failed(FetchFailure::LinkLost);
    const QString reply = ForumLink.ForumReply;
    if (reply.isEmpty() || reply == forum::kAck) {
      // A server that refused the login stays silent: past the limit it is ended.
      if (!ForumWaitPass(since, ForumLink.ReplyLimitMs)) {
        EndForumServer();
        return Failed(FetchFailure::NotAnswering);
      }
      continue;
    }
    // The limit is on silence, not on the whole fetch: with 60000 ms a listing may take several
    // minutes, as long as each reply comes within a minute of the one before. A kAck does not
    // restart it.
    since = platform::TickCount();
    if (reply == forum::kInternetOpening) {
      Log("Establishing Internet connection...");
      Answer(forum::kAck);
    } else if (reply == forum::kServerConnecting) {
      Log("Connecting to server (typically 10-20 seconds)...");
      Answer(forum::kAck);
    } else if (reply == forum::kAccessGranted) {
      Log("Accessing server...");
      // The kAck that ended an earlier listing may have left this set, and LocalIPSend would then
      // wait up to ReplyLimitMs before sending kConn.
      Online.AwaitingReply = false;
      Answer(forum::kConn);
    } else if (reply == forum::kScanning) {
      Log("Connecting to online directory...");
      Answer(forum::kAck);
    } else if (reply == forum::kRetrieving) {
      Log(ListingLine());
      Answer(forum::kList);
    } else if (reply == forum::kFtpFail) {
      return Failed(FetchFailure::ServerError);
    } else if (reply == forum::kListEnd) {
      Answer(forum::kAck);
      if (Hosts.HostCount == -1) Hosts.HostCount = 0;
      return {};
    } else {
      // Whatever is none of the words above is taken for an entry name. HostListAdd drops what
      // does not parse, but it is acknowledged all the same.
      HostListAdd(reply);
      Answer(forum::kAck);
    }
  }
}

Fetch FetchFromFolder() {
  const QFileInfo folder(Forum.ActiveForumLocation);
  if (Forum.ActiveForumLocation.isEmpty() || !folder.isDir() || !folder.isReadable())
    return Failed(FetchFailure::FolderUnreadable);
  Log(ListingLine());
  // The same choice as the forum server makes of an FTP listing: hosts that
  // can be reached come before those whose address is this computer's own.
  const auto names = ListFolderHosts();
  if (!names) return Failed(FetchFailure::FolderUnreadable);
  for (const QString& name : *names) HostListAdd(name);
  if (Hosts.HostCount == -1) Hosts.HostCount = 0;
  return {};
}

// Chooses a host once the list is complete: the first that can be chosen,
// or, while this side waits as host, the one chosen before if it still can be.
void ChooseHost() {
  if (Hosts.HostCount < 1) return;
  const auto selectable = [](int slot) {
    return slot >= 1 && slot <= Hosts.HostCount && Hosts.HostList[std::size_t(slot)].Status == kHostListed;
  };
  if (Online.HostWaiting) {
    if (!selectable(Hosts.SelectedHost)) Hosts.SelectedHost = 0;
    return;
  }
  Hosts.SelectedHost = 0;
  // This side's own entry has the status kHostOwn and is passed over: with it in slot 1 and a
  // listed host in slot 2, slot 2 is chosen.
  for (int slot = 1; slot <= Hosts.HostCount; ++slot) {
    if (selectable(slot)) {
      Hosts.SelectedHost = slot;
      return;
    }
  }
}

}  // namespace

void FTPGetHostList(bool keepLog) {
  TrapVoid(Loc("Commcode:FTPGetHostList", keepLog), [&] {
    ForumView& view = TheForumView();
    // Read anew for each fetch and set first, because IsFtpForum and the folder functions go by
    // ActiveForumLocation.
    Forum.ActiveForumLocation = ForumLocationInForce();
    if (Hosts.HostCount > 0) {
      for (int slot = 0; slot <= Hosts.HostCount; ++slot) Hosts.HostList[std::size_t(slot)] = HostListEntry{};
      Hosts.HostCount = 0;
      Hosts.SelectedHost = 0;
    }
    view.FetchStarted();
    view.SetPointer(ForumPointer::Busy);
    if (!keepLog) view.ClearLog();
    Hosts.HostCount = -1;

    const Fetch fetch = IsFtpForum() ? FetchFromServer() : FetchFromFolder();
    if (fetch.outcome == FetchOutcome::Cancelled) return;
    if (fetch.outcome == FetchOutcome::Failed) {
      if (view.LogOpen()) {
        view.ClearLog();
        view.WriteLog(FailureWords(fetch.failure) + " the Forum Server, please try later.");
      }
      view.SetPointer(ForumPointer::Normal);
      return;
    }
    view.SetPointer(ForumPointer::Normal);
    ChooseHost();
    view.ShowHostList();
  });
}

void HostListAdd(const QString& name) {
  TrapVoid(Loc("Commcode:HostListAdd", name), [&] {
    if (Hosts.HostCount == -1) Hosts.HostCount = 0;
    // Names past the table's end are left out.
    if (Hosts.HostCount >= kHostListSlots) return;
    const auto entry = forum::ParseHostEntry(name);
    if (!entry || entry->reserved) return;
    // The count is raised before it serves as the index, so the first host lands in slot 1 and the
    // last possible one in slot kHostListSlots.
    HostListEntry& slot = Hosts.HostList[std::size_t(++Hosts.HostCount)];
    slot.FileName = name;
    slot.Name = entry->name;
    slot.Address = entry->address;
    slot.Status = name == Forum.OwnHostEntry ? kHostOwn : kHostListed;
  });
}

void HostListSelectRow(int row) {
  TrapVoid(Loc("Commcode:HostListSelect", row), [&] {
    if (row <= 0) return;
    // Choosing the selected row again clears the choice: with 3 hosts and slot 2 selected, row 2
    // or row 4 gives 0, while row 3 gives 3 unless its status is negative. The range is tested
    // first, so a row past the list is not used as an index.
    if (row > Hosts.HostCount || Hosts.HostList[std::size_t(row)].Status < 0 || row == Hosts.SelectedHost)
      Hosts.SelectedHost = 0;
    else
      Hosts.SelectedHost = row;
    TheForumView().ShowHostList();
  });
}

QList<HostListLine> HostListLines() {
  QList<HostListLine> lines;
  if (Hosts.HostCount < 1) {
    lines.append({HostListLine::Heading, "There are no hosts waiting online."});
    return lines;
  }
  if (Online.HostWaiting) {
    lines.append({HostListLine::Heading, "Host status prepared."});
    lines.append({HostListLine::Heading, "Press \"Hide\" to continue playing offline while you wait for a guest."});
  } else {
    lines.append({HostListLine::Heading, "Select a partner and press \"Connect\"."});
  }
  // The headings come first, so a line's index is not its slot: slot 1 is at index 1 after the
  // single heading, and at index 2 while this side waits as host.
  for (int slot = 1; slot <= Hosts.HostCount; ++slot) {
    const HostListEntry& entry = Hosts.HostList[std::size_t(slot)];
    const bool own = entry.Status == kHostOwn;
    lines.append({own ? HostListLine::OwnEntry : HostListLine::Entry,
                  own ? entry.Name + " (" + " - Self )" : entry.Name + " ", slot == Hosts.SelectedHost});
  }
  return lines;
}
