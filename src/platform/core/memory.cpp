#include "platform/core/memory.h"

#include <cstdlib>  // defines __GLIBC__ with the GNU C library
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void ReturnFreedMemory() {
#if defined(__GLIBC__)
  // The C library keeps freed blocks for the next allocation; this gives back
  // every whole page of them, also those between blocks still in use.
  malloc_trim(0);
#endif
}

}  // namespace platform
