#include "platform/core/shared_name.h"

#include <unordered_set>

namespace bf {

const std::string& SharedName::Keep(std::string_view text) {
  // Never torn down: names in static storage may be read while the program ends. The set's
  // nodes do not move, so a kept string stays where it is.
  static auto* kept = new std::unordered_set<std::string>();
  return *kept->emplace(text).first;
}

}  // namespace bf
