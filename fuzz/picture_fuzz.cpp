// The size-limited picture reader: any file gives a picture within the
// limit or none.

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "platform/desktop/picture_box.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString path = fuzz::WorkFolder() + "/picture";
  fuzz::WriteFile(path, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  QImage picture;
  if (platform::ReadPictureFile(path, picture, 1024, 1024) &&
      (picture.width() > 1024 || picture.height() > 1024 || picture.isNull()))
    std::abort();
  return 0;
}
