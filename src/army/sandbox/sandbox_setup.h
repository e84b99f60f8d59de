#pragma once
// A sandbox battle written down: the battlefield, the seed of the random source, and the units as
// blocks (so many of one kind, in rows across the field, centred on a point of the ground). The
// same checks hold for a block from a file and one dropped on the screen, so whatever a file
// holds could have been made by hand, and nothing out of reach of the rules gets in.
//
//   {"battlefield": "Desert", "seed": 7,
//    "blocks": [{"kind": "Bowman", "count": 200, "at": [20, 0], "columns": 20, "spacing": 1.5}]}
//
// A block's columns run across the field (along z), its rows away from the midline (along x).
#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/core/math.h"

class SandboxRules;
namespace bf {
class AssetDatabase;
}

struct SandboxBlock {
  std::string kind;
  int count = 0;
  float x = 0, z = 0;  // the block's centre on the ground
  int columns = 0;     // 0: as square as the count allows
  float spacing = 1.5f;

  int ColumnCount() const;
  int RowCount() const;
  // Extent of the block from its first unit to its last, along x (rows) and z (columns).
  float Depth() const;
  float Width() const;
  // Ground points (x, z) of its units, row after row.
  std::vector<bf::Vector2> Points() const;
};

struct SandboxSetup {
  std::string battlefield = "Desert";
  uint64_t seed = 1;
  std::vector<SandboxBlock> blocks;

  long long UnitCount() const;
};

namespace sandbox_setup {

// More than this is no battle anyone can watch, and more than a phone holds.
constexpr long long kMaxUnits = 50000;
constexpr float kMinSpacing = 0.5f;
constexpr float kMaxSpacing = 10.0f;

// What is wrong with a block under the rules ("" when nothing): an unknown kind, a count below 1
// or above the limit, a spacing out of range, a centre that is no finite point, a block that
// reaches beyond its side's half of the field.
std::string BlockProblem(const SandboxBlock& block, const SandboxRules& rules);

// Reads a setup. Every error goes to `errors` as "file: /json/path: what"; false when there was
// any. `assets`, when given, checks that the battlefield is a battle scene of the build.
bool Read(const nlohmann::json& j, const SandboxRules& rules, const bf::AssetDatabase* assets,
          const std::string& file, SandboxSetup& out, std::vector<std::string>& errors);
// The same from a file's text; `label` names it in the messages (malformed JSON gives line and column).
bool ReadText(const std::string& text, const std::string& label, const SandboxRules& rules,
              const bf::AssetDatabase* assets, SandboxSetup& out, std::vector<std::string>& errors);
// The same from a file on disk (a saved setup, one named on the command line).
bool ReadFile(const std::filesystem::path& path, const std::string& label, const SandboxRules& rules,
              const bf::AssetDatabase* assets, SandboxSetup& out, std::vector<std::string>& errors);

// The setup as a file holds it (two-space indented JSON with a final newline).
std::string ToText(const SandboxSetup& setup);

}  // namespace sandbox_setup
