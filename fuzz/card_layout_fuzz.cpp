// The card layout file of a card design: well formed, or refused with its
// reason; the picture it names is read with its size limit; the names of its
// backs fill the preferences' list of backs.

#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>

#include "app/app_state.h"
#include "cards/card_designs.h"
#include "cards/card_layout.h"
#include "cards/cards_state.h"
#include "fuzz/fuzz_support.h"

namespace {

int RunOne(const std::uint8_t* data, std::size_t size) {
  fuzz::ResetState();
  const QString images = App.InstallFolder + "/Cards/Images";
  if (!QFile::exists(images + "/standard-sheet2.png")) {
    QDir().mkpath(images);
    QFile::copy(QString(DURAVOZO_SOURCE_DIR) + "/assets/Cards/Images/standard-sheet2.png",
                images + "/standard-sheet2.png");
  }
  const QString path = App.InstallFolder + "/Cards/Layouts/Fuzz2.txt";
  QDir().mkpath(App.InstallFolder + "/Cards/Layouts");
  fuzz::WriteFile(path, fuzz::Bytes(data, size));
  Cards.CardLayout.LayoutFilePath = path;
  fuzz::Run([] { GetParameters(); });
  Cards.CardLayout.SheetSizeCode = 2;
  fuzz::Run([] { LoadCardBackCombo("Fuzz"); });
  return 0;
}

const fuzz::Target target("card_layout", RunOne);

}  // namespace
