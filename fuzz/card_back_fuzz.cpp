// The custom card back: a picture file the player chooses, cut to the card's
// shape at the offsets the player set, framed or not, and laid into the card
// strip. Any file gives a back or leaves the strip as it was; the strip keeps
// its size. The first byte sets the offsets and the frame; the rest is the file.

#include <QDir>
#include <cstddef>
#include <cstdint>

#include "app/app_state.h"
#include "app/picture_files.h"
#include "cards/card_strip.h"
#include "cards/cards_state.h"
#include "display/display_state.h"
#include "fuzz/fuzz_support.h"
#include "platform/picture_box.h"
#include "settings/option_set.h"

namespace {

int RunOne(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  fuzz::ResetState();
  ResetCardsState();
  ResetDisplayState();
  ResetPictureFileState();
  const QString file = App.UserFilesFolder + "/altback1.png";
  fuzz::WriteFile(file, fuzz::Bytes(data + 1, size - 1));
  Options.CardPicture = 7;
  Options.CustomCardFile = file;
  Options.CardFrame = data[0] & 1 ? -1 : 0;
  Options.TrueCorners = data[0] & 2 ? -1 : 0;
  Options.CustomBackOffX = static_cast<std::int16_t>((data[0] >> 2) * 7);
  Options.CustomBackOffY = static_cast<std::int16_t>((data[0] >> 5) * 11);
  fuzz::Run([] { RepairCardBack(); });
  Options.CustomBackAdjustX = Options.CustomBackOffX;
  Options.CustomBackAdjustY = Options.CustomBackOffY;
  const QSize strip(13 * Layout.CardPitch, 5 * Layout.CardHeight);
  Cards.CardImages = platform::BlankPicture(strip.width(), strip.height());
  fuzz::Run([] { LoadCustomCard(); });
  fuzz::Require(Cards.CardImages.size() == strip, "the strip keeps its size");
  return 0;
}

const fuzz::Target target("card_back", RunOne);

}  // namespace
