/*
 * Ends the process, letting an installed ender act first.
 */
#include "platform/core/process_end.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
std::function<void(int)>& Ender() {
  static std::function<void(int)> ender;
  return ender;
}
}  // namespace

void SetProcessEnder(std::function<void(int)> ender) { Ender() = std::move(ender); }

void EndProcessNow(int code) {
  if (Ender()) Ender()(code);
  // _Exit need not flush the C streams, so buffered output could be lost without this.
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace platform
