/*
 * Turns setup JSON into blocks and back, and works out where a block's units stand. ReadFile
 * passes its text to ReadText, which parses it for Read; Read sends each block through ReadBlock,
 * which ends with the BlockProblem test that other callers can use too. Problems are gathered
 * rather than stopping at the first, so one pass can report several. When Read returns false,
 * `out` may still hold the parts that were good.
 */
#include "army/sandbox/sandbox_setup.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "army/sandbox/sandbox_battlefield.h"
#include "army/sandbox/sandbox_rules.h"
#include "platform/assets/json_text.h"

namespace {

using nlohmann::json;

// Default stream formatting drops trailing zeros: 1.5 gives "1.5", where std::to_string would give
// "1.500000".
std::string Number(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

std::string SideName(CharacterFaction side) { return side == CharacterFaction::Player ? "player's" : "orcs'"; }

// Keeps references to the file name and the error list, so both must outlive it. The count covers
// only errors added through this reader, because the caller's list may already hold others.
class Reader {
 public:
  Reader(const std::string& file, std::vector<std::string>& errors) : file_(file), errors_(errors) {}
  void Error(const std::string& path, const std::string& what) {
    errors_.push_back(file_ + ": " + (path.empty() ? "/" : path) + ": " + what);
    ++count_;
  }
  int count() const { return count_; }

 private:
  const std::string& file_;
  std::vector<std::string>& errors_;
  int count_ = 0;
};

// A whole number within [lo, hi] (a float with no fraction counts), else an error at path.
bool ReadWhole(const json& j, const std::string& path, long long lo, long long hi, const std::string& range,
               long long& out, Reader& reader) {
  // 20.0 passes and 20.5 does not. Infinity equals its own floor, so it needs the separate
  // finiteness test.
  if (!j.is_number() || (j.is_number_float() && (!std::isfinite(j.get<double>()) ||
                                                 std::floor(j.get<double>()) != j.get<double>()))) {
    reader.Error(path, "expected a whole number");
    return false;
  }
  // The range is tested on the double before any cast, so a value such as 1e300 is refused instead
  // of overflowing long long.
  const double value = j.get<double>();
  if (value < static_cast<double>(lo) || value > static_cast<double>(hi)) {
    reader.Error(path, "is " + j.dump() + ", " + range);
    return false;
  }
  out = j.is_number_unsigned() ? static_cast<long long>(j.get<uint64_t>()) : static_cast<long long>(value);
  return true;
}

bool ReadFinite(const json& j, const std::string& path, float& out, Reader& reader) {
  // Magnitudes above 1e6 are refused with the same message, which also keeps the narrowing to
  // float in range.
  if (!j.is_number() || !std::isfinite(j.get<double>()) || std::fabs(j.get<double>()) > 1e6) {
    reader.Error(path, "expected a finite number");
    return false;
  }
  out = static_cast<float>(j.get<double>());
  return true;
}

// Fields are checked independently, so one block can yield several errors. The block may then be
// half filled, and the caller must drop it if the reader's count rose.
void ReadBlock(const json& j, const std::string& path, const SandboxRules& rules, SandboxBlock& block,
               Reader& reader) {
  if (!j.is_object()) {
    reader.Error(path, "expected a block: {\"kind\", \"count\", \"at\"}");
    return;
  }
  const int before = reader.count();
  for (const auto& [key, value] : j.items()) {
    (void)value;
    // A misspelt optional field would otherwise go unnoticed and leave its default in force.
    if (key != "kind" && key != "count" && key != "at" && key != "columns" && key != "spacing")
      reader.Error(path + "/" + key, "unknown field (a block has kind, count, at, columns, spacing)");
  }
  if (!j.contains("kind") || !j["kind"].is_string()) {
    reader.Error(path + "/kind", "expected the name of a unit kind");
  } else {
    block.kind = j["kind"].get<std::string>();
    if (!rules.FindKind(block.kind)) reader.Error(path + "/kind", "no unit kind named \"" + block.kind + "\"");
  }
  long long whole = 0;
  if (!j.contains("count")) {
    reader.Error(path + "/count", "a block needs a count");
  } else if (ReadWhole(j["count"], path + "/count", 1, sandbox_setup::kMaxUnits,
                       "a block holds 1 to " + std::to_string(sandbox_setup::kMaxUnits) + " units", whole, reader)) {
    block.count = static_cast<int>(whole);
  }
  if (!j.contains("at") || !j["at"].is_array() || j["at"].size() != 2) {
    reader.Error(path + "/at", "expected the block's centre as [x, z]");
  } else {
    ReadFinite(j["at"][0], path + "/at/0", block.x, reader);
    ReadFinite(j["at"][1], path + "/at/1", block.z, reader);
  }
  // The contains test must come first, since indexing a const json object with a missing key is
  // undefined. An absent field keeps the block's default.
  if (j.contains("columns") &&
      ReadWhole(j["columns"], path + "/columns", 0, sandbox_setup::kMaxUnits, "must be 0 (square) or more", whole,
                reader))
    block.columns = static_cast<int>(whole);
  // ReadFinite has stored the value by the time its range is tested; the error is what keeps the
  // block out of the setup.
  if (j.contains("spacing") && ReadFinite(j["spacing"], path + "/spacing", block.spacing, reader) &&
      !(block.spacing >= sandbox_setup::kMinSpacing && block.spacing <= sandbox_setup::kMaxSpacing))
    reader.Error(path + "/spacing", "is " + Number(block.spacing) + ", must be " +
                                        Number(sandbox_setup::kMinSpacing) + " to " +
                                        Number(sandbox_setup::kMaxSpacing));
  // The block's place is judged only once every field of it reads.
  if (reader.count() == before) {
    // Kind, count, spacing and finiteness have passed by now, so what is left to fail is the reach
    // over the field. That is why the error is put at the block's position.
    const std::string problem = sandbox_setup::BlockProblem(block, rules);
    if (!problem.empty()) reader.Error(path + "/at", problem);
  }
}

}  // namespace

int SandboxBlock::ColumnCount() const {
  if (count <= 0) return 0;
  // More columns than units would widen the block with empty places, so 300 columns for 200 units
  // become 200.
  if (columns > 0) return std::min(columns, count);
  // Rounding up makes the square wide enough: 200 units have a root of about 14.1 and get 15
  // columns.
  return static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
}

int SandboxBlock::RowCount() const {
  const int c = ColumnCount();
  // Integer division rounded up: 200 units in 15 columns give 214 / 15 = 14 rows, the last holding
  // 5 units.
  return c == 0 ? 0 : (count + c - 1) / c;
}

// Rows have one gap fewer than their number: 14 rows at spacing 1.5 are 19.5 deep. The max keeps
// an empty block at 0 instead of a negative depth.
float SandboxBlock::Depth() const { return static_cast<float>(std::max(RowCount() - 1, 0)) * spacing; }
float SandboxBlock::Width() const { return static_cast<float>(std::max(ColumnCount() - 1, 0)) * spacing; }

std::vector<bf::Vector2> SandboxBlock::Points() const {
  std::vector<bf::Vector2> points;
  const int c = ColumnCount();
  if (c == 0) return points;
  points.reserve(static_cast<size_t>(count));
  // The corner lies half the extent back from the centre. For 200 units in 15 columns at spacing
  // 1.5 around (20, 0) it is (10.25, -10.5); unit 16 is in row 1, column 1, at (11.75, -9). A
  // part-filled last row starts at the same z edge and is not centred.
  const float x0 = x - Depth() * 0.5f, z0 = z - Width() * 0.5f;
  for (int i = 0; i < count; ++i)
    points.emplace_back(x0 + static_cast<float>(i / c) * spacing, z0 + static_cast<float>(i % c) * spacing);
  return points;
}

long long SandboxSetup::UnitCount() const {
  long long n = 0;
  for (const auto& b : blocks) n += b.count;
  return n;
}

namespace sandbox_setup {

// Returns the first problem found. The order matters: the kind gives the side whose half applies,
// and count and spacing must be sound before the extent is computed from them.
std::string BlockProblem(const SandboxBlock& block, const SandboxRules& rules) {
  const SandboxKind* kind = rules.FindKind(block.kind);
  if (!kind) return "no unit kind named \"" + block.kind + "\"";
  if (block.count < 1 || block.count > kMaxUnits)
    return "a block holds 1 to " + std::to_string(kMaxUnits) + " units, not " + std::to_string(block.count);
  // Written as a negated range so that NaN, which fails both comparisons, is refused too.
  if (!(block.spacing >= kMinSpacing && block.spacing <= kMaxSpacing))
    return "the spacing must be " + Number(kMinSpacing) + " to " + Number(kMaxSpacing);
  if (!std::isfinite(block.x) || !std::isfinite(block.z)) return "the block's centre is no finite point";
  const float halfMin = rules.HalfMinX(kind->side), halfMax = rules.HalfMaxX(kind->side);
  const float x0 = block.x - block.Depth() * 0.5f, x1 = block.x + block.Depth() * 0.5f;
  const float z0 = block.z - block.Width() * 0.5f, z1 = block.z + block.Width() * 0.5f;
  // Units exactly on an edge or the midline are allowed. The full rectangle is tested, including
  // empty places in the last row: 200 units in 20 columns at spacing 1.5 around (20, 0) need x
  // 13.25 to 26.75 and z -14.25 to 14.25.
  if (x0 < halfMin || x1 > halfMax || z0 < rules.minZ || z1 > rules.maxZ)
    return "the block of " + std::to_string(block.count) + " " + block.kind + " spans x " + Number(x0) + " to " +
           Number(x1) + ", z " + Number(z0) + " to " + Number(z1) + ": beyond the " + SideName(kind->side) +
           " half of the field (x " + Number(halfMin) + " to " + Number(halfMax) + ", z " + Number(rules.minZ) +
           " to " + Number(rules.maxZ) + ")";
  return "";
}

bool Read(const json& j, const SandboxRules& rules, const bf::AssetDatabase* assets, const std::string& file,
          SandboxSetup& out, std::vector<std::string>& errors) {
  Reader reader(file, errors);
  // Starts from the defaults, so nothing of an earlier setup survives in fields the file leaves
  // out.
  out = SandboxSetup{};
  if (!j.is_object()) {
    reader.Error("", "expected a setup: {\"battlefield\", \"seed\", \"blocks\"}");
    return false;
  }
  for (const auto& [key, value] : j.items()) {
    (void)value;
    if (key != "battlefield" && key != "seed" && key != "blocks")
      reader.Error("/" + key, "unknown field (a setup has battlefield, seed, blocks)");
  }
  if (j.contains("battlefield")) {
    if (!j["battlefield"].is_string()) {
      reader.Error("/battlefield", "expected the name of a battle scene");
    } else {
      out.battlefield = j["battlefield"].get<std::string>();
    }
  }
  std::string whyNot;
  // This also tests the default name when the file gives none. With null `assets` the name goes
  // unchecked.
  if (assets && !sandbox_battlefield::IsBattlefield(*assets, out.battlefield, whyNot))
    reader.Error("/battlefield", whyNot);
  if (j.contains("seed")) {
    long long seed = 0;
    // Up to 2^53 a double holds every whole number exactly, so the check made in doubles loses
    // nothing within the range.
    if (ReadWhole(j["seed"], "/seed", 0, (1LL << 53), "must be 0 or more", seed, reader))
      out.seed = static_cast<uint64_t>(seed);
  }
  if (!j.contains("blocks") || !j["blocks"].is_array()) {
    // Without a list there is nothing further to read; an empty list, however, is accepted.
    reader.Error("/blocks", "expected a list of blocks");
    return false;
  }
  const json& blocks = j["blocks"];
  long long total = 0;
  for (size_t i = 0; i < blocks.size(); ++i) {
    SandboxBlock block;
    const int before = reader.count();
    ReadBlock(blocks[i], "/blocks/" + std::to_string(i), rules, block, reader);
    // A faulty block is left out of both the setup and the total, while the later ones are still
    // read.
    if (reader.count() != before) continue;
    total += block.count;
    out.blocks.push_back(block);
  }
  // Blocks within the limit can exceed it together: two of 30000 make 60000.
  if (total > kMaxUnits)
    reader.Error("/blocks", "the blocks hold " + std::to_string(total) + " units, at most " +
                                std::to_string(kMaxUnits) + " may take the field");
  return reader.count() == 0;
}

bool ReadFile(const std::filesystem::path& path, const std::string& label, const SandboxRules& rules,
              const bf::AssetDatabase* assets, SandboxSetup& out, std::vector<std::string>& errors) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // Here and on malformed JSON `out` is left untouched, as only Read resets it.
    errors.push_back(label + ": /: cannot be read");
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ReadText(text.str(), label, rules, assets, out, errors);
}

bool ReadText(const std::string& text, const std::string& label, const SandboxRules& rules,
              const bf::AssetDatabase* assets, SandboxSetup& out, std::vector<std::string>& errors) {
  json j;
  try {
    // A setup may come from anywhere (a shared file, a hand edit): the same depth and number
    // limits as asset files keep a hostile one from overflowing the stack.
    j = bf::ParseJsonText(text, bf::json_limits::kAssetFileDepth);
  } catch (const bf::JsonTextError& e) {
    errors.push_back(label + ": /: not valid JSON at line " + bf::LineColumn(text, e.byte) + ": " + e.what());
    return false;
  }
  return Read(j, rules, assets, label, out, errors);
}

std::string ToText(const SandboxSetup& setup) {
  // The ordered variant keeps keys in the order written here; the plain json type would sort them.
  nlohmann::ordered_json j;
  j["battlefield"] = setup.battlefield;
  j["seed"] = setup.seed;
  j["blocks"] = nlohmann::ordered_json::array();
  for (const SandboxBlock& b : setup.blocks) {
    nlohmann::ordered_json block;
    block["kind"] = b.kind;
    block["count"] = b.count;
    block["at"] = {b.x, b.z};
    // Left out at 0, which is the default on reading, so the square layout survives a round trip.
    if (b.columns > 0) block["columns"] = b.columns;
    block["spacing"] = b.spacing;
    j["blocks"].push_back(block);
  }
  return j.dump(2) + "\n";
}

}  // namespace sandbox_setup
