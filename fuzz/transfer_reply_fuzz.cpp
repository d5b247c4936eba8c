// The download area's replies as the update manager receives them: a web
// server on the loopback interface answers the size query (HEAD), the
// version directory (GET) and an item's download (GET) with the three parts
// of the input, cut at "=====" lines, and closes. Whatever comes, a size is
// never negative, the directory never longer than its limit, and a download
// is kept only when it is exactly the published file.

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "updater/helpers.h"
#include "updater/transfers.h"
#include "updater/updater_state.h"
#include "updater/version_directory.h"

namespace {

QList<QByteArray> gReplies;
fuzz::LoopbackWebServer* gServer = nullptr;

// The published item: its one correct file.
const QByteArray kItem = "the published item\n";

}  // namespace

namespace {

void Prepare() {
  // Each request gets its part of the input: the size query, the directory, the item.
  gServer = new fuzz::LoopbackWebServer([](const QByteArray& head) {
    return gReplies.value(head.startsWith("HEAD ") ? 0 : head.contains("updater6.con") ? 1 : 2);
  });
  updater::SetConnectionProbe([] { return true; });
  // A reply the server has closed never stalls; this only bounds a fault.
  updater::SetStallLimit(5000);
}

int RunOne(const std::uint8_t* data, std::size_t size) {
  using namespace updater;
  gReplies = fuzz::Parts(fuzz::Bytes(data, size), 3);
  Upd = UpdaterState{};
  Upd.Connected = true;
  Upd.DownloadArea = gServer->Address();

  fuzz::Require(GetRemoteFileSize("updater6.con") >= 0, "a size is never negative");
  if (const auto directory = FetchAreaFile("updater6.con", kDirectoryLimit))
    fuzz::Require(directory->body.size() <= kDirectoryLimit, "the directory is read up to its limit");

  ItemRow& row = Upd.Items[1];
  row.ItemName = "Duravozo Extras";
  row.ItemCode = "adk";
  row.ItemBuild = 7;
  row.ServerFolder = "files/";
  row.MainFile = "extras.exe";
  row.FileKind = kFileMain;
  row.ExpectedCheck = {kItem.size(), QCryptographicHash::hash(kItem, QCryptographicHash::Sha256)};
  SetDownloadNames(1);
  QFile::remove(row.LocalFile);
  Upd.CurrentItem = 1;
  DownloadItem();
  if (row.Downloaded)
    fuzz::Require(fuzz::ReadFile(row.LocalFile) == kItem, "only the published file is kept");
  else
    fuzz::Require(!QFile::exists(row.LocalFile), "nothing of a refused download is kept");
  fuzz::Settle();
  return 0;
}

const fuzz::Target target("transfer_reply", RunOne, Prepare);

}  // namespace
