// One libFuzzer target: the entry named by BF_FUZZ_TARGET (see tests/fuzz/entries/fuzz_entries.h).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The lookup runs once, on the first input, and an unknown name aborts before anything is fed.
  static const bf::fuzz::Target* target = [] {
    const bf::fuzz::Target* found = bf::fuzz::FindTarget(BF_FUZZ_TARGET);
    if (!found) {
      std::fprintf(stderr, "no fuzz target \"%s\"\n", BF_FUZZ_TARGET);
      std::abort();
    }
    return found;
  }();
  // The view borrows libFuzzer's buffer: it is valid only during this call and not
  // null-terminated.
  target->feed(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
