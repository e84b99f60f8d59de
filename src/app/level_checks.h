#pragma once
// Checks of the level catalogue that need more than one file: a level that no army can ever win,
// because no enemy stands in its formation (victories come only from the last enemy falling) or
// because its budget buys none of the troops the unit bar offers there.
#include <string>
#include <vector>

namespace bf {
class AssetDatabase;
}

namespace bf::app {

// One line per level that can never be won, as "FILE: JSON-PATH: what is wrong"; nothing when the
// catalogue cannot be loaded at all (its own errors say why).
std::vector<std::string> UnwinnableLevels(AssetDatabase& db);

}  // namespace bf::app
