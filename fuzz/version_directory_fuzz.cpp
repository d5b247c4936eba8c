// The update manager's version directory "updater6.con" from the download
// area: any text is a table of items, a closed area or a missing one, and an
// item that is not refused has only fields that passed their own grammar.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "updater/version_directory.h"

namespace {

int RunOne(const std::uint8_t* data, std::size_t size) {
  using namespace updater;
  for (const char* speech : {"t5s", "mmv"}) {
    ItemTable items;
    const DirectoryOutcome outcome = ReadDirectoryText(fuzz::Bytes(data, size), "Duravozo", speech, items);
    if (outcome != DirectoryOutcome::Read) continue;
    for (const ItemRow& row : items) {
      if (row.ItemName.isEmpty() || row.Refused) continue;
      fuzz::Require(IsValidItemName(row.ItemName) && IsValidServerFolder(row.ServerFolder) &&
                        IsValidAreaFileName(row.MainFile) && IsKnownItemCode(row.ItemCode),
                    "an item taken has only fields of their own grammar");
      for (const auto* check : {&row.MainCheck, &row.AltCheck})
        fuzz::Require(check->sha256.isEmpty() || check->sha256.size() == 32, "a digest is whole or none");
    }
  }
  return 0;
}

const fuzz::Target target("version_directory", RunOne);

}  // namespace
