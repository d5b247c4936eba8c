/*
 * Connects the rules to the table view, sound, records, peer and shell through replaceable
 * objects. Each accessor returns the installed implementation, or a default object built on first
 * use, so callers need no null check. Installing null brings the default back. The pointers are
 * not owned here: an installed object must outlive its use.
 */
#include "rules/engine/peer_outbox.h"
#include "rules/engine/record_keeper.h"
#include "rules/engine/shell_control.h"
#include "rules/engine/sound_out.h"
#include "rules/engine/table_view.h"
#include "rules/scoring/pegging.h"

namespace {

TableView* installedTableView = nullptr;
SoundOut* installedSoundOut = nullptr;
RecordKeeper* installedRecordKeeper = nullptr;
PeerOutbox* installedPeerOutbox = nullptr;
ShellControl* installedShellControl = nullptr;

}  // namespace

void RecordKeeper::AddScoreEntry(int side, int entry) {
  // The count is a reference, so the increment updates the log itself. Entries start at index 1: a
  // count of 0 fills item 1, and a negative or full count drops the entry.
  std::int16_t& count = quiet_.RoundScoreLogCount;
  if (count >= 0 && count < kKeptScoreLogItems) quiet_.RoundScoreLog[++count] = ScoreLogItem(side, entry);
}

TableView& Table() {
  static TableView quiet;
  return installedTableView ? *installedTableView : quiet;
}

void InstallTableView(TableView* implementation) { installedTableView = implementation; }

SoundOut& Sound() {
  static SoundOut quiet;
  return installedSoundOut ? *installedSoundOut : quiet;
}

void InstallSoundOut(SoundOut* implementation) { installedSoundOut = implementation; }

RecordKeeper& Keeper() {
  static RecordKeeper quiet;
  return installedRecordKeeper ? *installedRecordKeeper : quiet;
}

void InstallRecordKeeper(RecordKeeper* implementation) { installedRecordKeeper = implementation; }

PeerOutbox& Peer() {
  static PeerOutbox quiet;
  return installedPeerOutbox ? *installedPeerOutbox : quiet;
}

void InstallPeerOutbox(PeerOutbox* implementation) { installedPeerOutbox = implementation; }

ShellControl& Shell() {
  static ShellControl quiet;
  return installedShellControl ? *installedShellControl : quiet;
}

void InstallShellControl(ShellControl* implementation) { installedShellControl = implementation; }
