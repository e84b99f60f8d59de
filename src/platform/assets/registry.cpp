/*
 * Keeps the tables of registered types and uses them to read, check, remap and compare objects
 * whose C++ type is known only at run time. A lookup by C++ type is first turned into kind and
 * name, then goes through the same table as a lookup by name. Work on an object climbs from its
 * type to the registered bases, converting the address at each step. Mistakes in the data are
 * added to the load context with their JSON path.
 */
#include "platform/assets/registry.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace bf {

TypeRegistry& TypeRegistry::Get() {
  // Built on first use, so static initialisers in other source files can register types in
  // whatever order they run.
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::Add(TypeKind kind, TypeInfo info) {
  auto& table = byKind_[static_cast<int>(kind)];
  byType_[info.type] = {kind, info.name};
  // Copied because the move on the next line empties info. The returned reference stays valid as
  // more types are added, since std::map does not move its entries; TypeBuilder depends on that.
  auto name = info.name;
  table[name] = std::move(info);
  return table[name];
}

const TypeInfo* TypeRegistry::Find(TypeKind kind, const std::string& name) const {
  auto& table = byKind_[static_cast<int>(kind)];
  auto it = table.find(name);
  return it == table.end() ? nullptr : &it->second;
}

const TypeInfo* TypeRegistry::FindByType(std::type_index type) const {
  auto it = byType_.find(type);
  if (it == byType_.end()) return nullptr;
  return Find(it->second.first, it->second.second);
}

std::vector<std::string> TypeRegistry::Names(TypeKind kind) const {
  std::vector<std::string> out;
  for (auto& [name, info] : byKind_[static_cast<int>(kind)]) out.push_back(name);
  return out;
}

// The type's own fields are searched first, so they hide a base's field of the same name. The
// address is moved to the base before the search there succeeds, so the caller may use it only
// when the result is not null.
const FieldInfo* TypeInfo::Field(const std::string& fieldName, void** object) const {
  for (const FieldInfo& f : fields)
    if (f.name == fieldName) return &f;
  if (base != std::type_index(typeid(void))) {
    if (const TypeInfo* b = TypeRegistry::Get().FindByType(base)) {
      if (object && *object) *object = toBase(*object);
      return b->Field(fieldName, object);
    }
  }
  return nullptr;
}

void TypeInfo::RunChecks(const void* object, LoadContext& ctx, const std::string& path) const {
  // Base checks run first, so a derived type's checks report after them.
  if (base != std::type_index(typeid(void)))
    if (const TypeInfo* b = TypeRegistry::Get().FindByType(base))
      b->RunChecks(toBase(const_cast<void*>(object)), ctx, path);
  for (auto& c : checks) c(object, ctx, path);
}

void TypeInfo::ReadFields(void* object, const json& j, LoadContext& ctx, const std::string& path,
                          const std::vector<std::string>& skip) const {
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (std::find(skip.begin(), skip.end(), it.key()) != skip.end()) continue;
    // Reset for every key, because Field may have moved it to a base for the previous one.
    void* target = object;
    const FieldInfo* f = Field(it.key(), &target);
    if (!f) {
      ctx.Error(path + "/" + it.key(), "unknown field \"" + it.key() + "\" of " + name);
      // An unknown key does not stop the reading, so one pass can report several mistakes.
      continue;
    }
    f->read(target, it.value(), ctx, path + "/" + it.key());
  }
}

void ReadRecord(std::type_index type, void* out, const json& j, LoadContext& ctx, const std::string& path) {
  const TypeInfo* info = TypeRegistry::Get().FindByType(type);
  if (!info) {
    ctx.Error(path, "internal: record type is not registered");
    return;
  }
  if (!j.is_object()) {
    ctx.Error(path, "expected an object, got " + JsonTypeName(j));
    return;
  }
  const size_t before = ctx.errors.size();
  info->ReadFields(out, j, ctx, path);
  // Checks run only on a record whose own fields read without error. The count is compared, not
  // tested for zero, because ctx may already hold errors from elsewhere.
  if (ctx.errors.size() == before) info->RunChecks(out, ctx, path);
}

void RemapRecord(std::type_index type, void* record, const Counterparts& counterparts) {
  // An unregistered type or base ends the climb quietly, with the fields found so far remapped.
  for (const TypeInfo* info = TypeRegistry::Get().FindByType(type); info;) {
    for (const FieldInfo& f : info->fields) f.remap(record, counterparts);
    if (info->base == std::type_index(typeid(void))) break;
    record = info->toBase(record);
    info = TypeRegistry::Get().FindByType(info->base);
  }
}

// Only registered fields are compared; a difference in another member goes unnoticed.
bool SameRecord(std::type_index type, const void* a, const void* b, const Counterparts& counterparts) {
  for (const TypeInfo* info = TypeRegistry::Get().FindByType(type); info;) {
    for (const FieldInfo& f : info->fields)
      if (!f.same(a, b, counterparts)) return false;
    if (info->base == std::type_index(typeid(void))) break;
    a = info->toBase(const_cast<void*>(a));
    b = info->toBase(const_cast<void*>(b));
    info = TypeRegistry::Get().FindByType(info->base);
  }
  return true;
}

std::string JsonTypeName(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "an integer";
    case json::value_t::number_float: return "a number";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "a list";
    case json::value_t::object: return "an object";
    // Covers the library's binary and discarded values.
    default: return "a value";
  }
}

void JsonCodec<Color>::Read(Color& out, const json& j, LoadContext& ctx, const std::string& path) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    // The length is tested before s[0] is read, and the digit test ensures that stoi below gets
    // only hex pairs and cannot throw.
    const bool shapeOk = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                         s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!shapeOk) {
      ctx.Error(path, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
      return;
    }
    auto byte = [&](size_t at) { return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
    // "#ff8000" gives 1, 128/255 (about 0.502), 0 and alpha 1.
    out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
    return;
  }
  // Alpha starts at 1, not at the old alpha, so a colour given without one is opaque.
  float v[4] = {out.r, out.g, out.b, 1.0f};
  const size_t before = ctx.errors.size();
  codec::ReadFloats(v, 4, 3, j, ctx, path);
  // Assigned only if no error was added, so a bad value leaves the previous colour whole.
  if (ctx.errors.size() == before) out = {v[0], v[1], v[2], v[3]};
}

}  // namespace bf
