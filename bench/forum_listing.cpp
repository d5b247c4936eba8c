// A flooded forum folder read by the forum server: listings of 40,000 to
// 1,000,000 names (any names, a few hundred of them waiting hosts) fed to
// the listing reader in the pieces a transfer brings. Prints the time per
// listing and per mebibyte, and the most names kept, which stays at the
// reader's bound however long the listing is.
//
//   forum_listing

#include <benchmark/benchmark.h>

#include <QByteArray>

#include "moothall/host_entry.h"

namespace {

// A listing of this many names: mostly other files, every hundredth a
// waiting host, with CR LF line ends as Windows servers send them.
QByteArray FloodedListing(int names) {
  QByteArray listing;
  for (int i = 0; i < names; ++i) {
    if (i % 100 == 0)
      listing += "10d" + QByteArray::number(i / 65536 % 256) + "d" + QByteArray::number(i / 256 % 256) + "d" +
                 QByteArray::number(i % 256) + "c54001XHost" + QByteArray::number(i) + ".cbh\r\n";
    else
      listing += "a-file-that-is-not-a-host-entry-at-all-number-" + QByteArray::number(i) + ".dat\r\n";
  }
  return listing;
}

void ReadListing(benchmark::State& state) {
  const QByteArray listing = FloodedListing(int(state.range(0)));
  constexpr qsizetype kPiece = 16 * 1024;  // what one write of the transfer brings
  qsizetype kept = 0;
  for (auto _ : state) {
    forum::HostListingReader reader(forum::kHostExtension);
    for (qsizetype at = 0; at < listing.size(); at += kPiece)
      reader.Feed(listing.constData() + at, std::min(kPiece, listing.size() - at));
    const QStringList names = reader.Finish();
    kept = std::max(kept, names.size());
    benchmark::DoNotOptimize(names);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * listing.size());
  state.counters["names kept"] = double(kept);
  state.counters["listing MiB"] = double(listing.size()) / (1 << 20);
}
BENCHMARK(ReadListing)->Arg(40000)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
