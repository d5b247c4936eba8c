// The size-limited picture reader: any file gives a picture within the
// limit or none.

#include <QImage>
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "platform/picture_box.h"

namespace {

int RunOne(const std::uint8_t* data, std::size_t size) {
  const QString path = fuzz::WorkFolder() + "/picture";
  fuzz::WriteFile(path, fuzz::Bytes(data, size));
  QImage picture;
  if (platform::ReadPictureFile(path, picture, 1024, 1024))
    fuzz::Require(!picture.isNull() && picture.width() <= 1024 && picture.height() <= 1024,
                  "a picture read is within the limit");
  return 0;
}

const fuzz::Target target("picture", RunOne);

}  // namespace
