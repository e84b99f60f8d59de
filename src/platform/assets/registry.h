#pragma once
// The registry of types that data files can name: components (on scene objects), records
// (plain structs inside fields) and data assets (loaded by name through the resource loader).
// Each type has a factory and a table of fields bound to its members.
//
//   BF_COMPONENT(CoinManager) {
//     t.field("coins", &CoinManager::coins);
//   }
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/assets/codec.h"
#include "platform/assets/field_range.h"
#include "platform/core/component.h"

namespace bf {

// Base of data assets (the level catalogue, the service settings).
class DataAsset {
 public:
  virtual ~DataAsset() = default;
  std::string assetName;
};

struct FieldInfo {
  std::string name;
  std::function<void(void* object, const json& value, LoadContext& ctx, const std::string& path)> read;
  // The member of `from` assigned to the one of `to` (a copy of a template takes its values).
  std::function<void(void* to, const void* from)> copy;
  // The member's references into a template pointed at their counterparts in a copy.
  std::function<void(void* object, const Counterparts& counterparts)> remap;
  // Whether the members of a and b hold the same value, references by counterpart.
  std::function<bool(const void* a, const void* b, const Counterparts& counterparts)> same;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> makeComponent;
  std::function<std::shared_ptr<DataAsset>()> makeAsset;
  std::vector<FieldInfo> fields;
  // Checks of values that each field alone cannot see (unique names, counts that must be >= 0).
  std::vector<std::function<void(const void* object, LoadContext& ctx, const std::string& path)>> checks;
  std::type_index base = typeid(void);
  std::function<void*(void*)> toBase;
  // The field and the object address it applies to (a base type's fields take the base address).
  const FieldInfo* Field(const std::string& fieldName, void** object = nullptr) const;
  void RunChecks(const void* object, LoadContext& ctx, const std::string& path) const;
  // Reads every member of a JSON object into the object's fields; unknown members are errors.
  // Members named in `skip` are left to the caller.
  void ReadFields(void* object, const json& j, LoadContext& ctx, const std::string& path,
                  const std::vector<std::string>& skip = {}) const;
};

enum class TypeKind { Component, Record, Asset };

class TypeRegistry {
 public:
  static TypeRegistry& Get();
  TypeInfo& Add(TypeKind kind, TypeInfo info);
  const TypeInfo* Find(TypeKind kind, const std::string& name) const;
  const TypeInfo* FindByType(std::type_index type) const;
  std::vector<std::string> Names(TypeKind kind) const;

 private:
  std::map<std::string, TypeInfo> byKind_[3];
  std::map<std::type_index, std::pair<TypeKind, std::string>> byType_;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M, class Base>
  TypeBuilder& field(std::string name, M Base::*member) {
    static_assert(std::is_base_of_v<Base, T>);
    add<M>(std::move(name), member, [member](void* obj, const json& j, LoadContext& ctx, const std::string& path) {
      JsonCodec<M>::Read(static_cast<T*>(obj)->*member, j, ctx, path);
    });
    return *this;
  }
  // A numeric field (or vector, or list of them) that must lie in `range`; a value outside is an
  // error at the field's path and leaves the member as it was.
  template <class M, class Base>
  TypeBuilder& field(std::string name, M Base::*member, FieldRange range) {
    static_assert(std::is_base_of_v<Base, T>);
    add<M>(std::move(name), member, [member, range](void* obj, const json& j, LoadContext& ctx, const std::string& path) {
      M value = static_cast<T*>(obj)->*member;
      const size_t before = ctx.errors.size();
      JsonCodec<M>::Read(value, j, ctx, path);
      if (ctx.errors.size() != before) return;
      RangeCheck<M>::Check(value, range, ctx, path);
      if (ctx.errors.size() == before) static_cast<T*>(obj)->*member = std::move(value);
    });
    return *this;
  }
  // A check over the whole object after its fields were read.
  TypeBuilder& check(std::function<void(const T&, LoadContext&, const std::string&)> fn) {
    info_.checks.push_back([fn = std::move(fn)](const void* obj, LoadContext& ctx, const std::string& path) {
      fn(*static_cast<const T*>(obj), ctx, path);
    });
    return *this;
  }
  // Inherit the fields and checks of a registered base type (looked up when read, so the
  // order in which types register does not matter).
  template <class Base>
  TypeBuilder& inherits() {
    static_assert(std::is_base_of_v<Base, T>);
    info_.base = std::type_index(typeid(Base));
    info_.toBase = [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); };
    return *this;
  }

 private:
  template <class M, class Base, class Read>
  void add(std::string name, M Base::*member, Read read) {
    FieldInfo f;
    f.name = std::move(name);
    f.read = std::move(read);
    f.copy = [member](void* to, const void* from) { static_cast<T*>(to)->*member = static_cast<const T*>(from)->*member; };
    f.remap = [member](void* obj, const Counterparts& c) { FieldCopy<M>::Remap(static_cast<T*>(obj)->*member, c); };
    f.same = [member](const void* a, const void* b, const Counterparts& c) {
      return FieldCopy<M>::Same(static_cast<const T*>(a)->*member, static_cast<const T*>(b)->*member, c);
    };
    info_.fields.push_back(std::move(f));
  }

  TypeInfo& info_;
};

template <class T>
TypeBuilder<T> RegisterComponent(const std::string& name) {
  static_assert(std::is_base_of_v<Component, T>);
  Component::NoteHooksOf<T>();
  TypeInfo info;
  info.name = name;
  info.type = typeid(T);
  info.makeComponent = [typeName = SharedName(name)] {
    auto c = std::make_unique<T>();
    c->setTypeName(typeName);
    return std::unique_ptr<Component>(std::move(c));
  };
  return TypeBuilder<T>(TypeRegistry::Get().Add(TypeKind::Component, std::move(info)));
}

template <class T>
TypeBuilder<T> RegisterRecord(const std::string& name) {
  TypeInfo info;
  info.name = name;
  info.type = typeid(T);
  return TypeBuilder<T>(TypeRegistry::Get().Add(TypeKind::Record, std::move(info)));
}

template <class T>
TypeBuilder<T> RegisterAsset(const std::string& name) {
  static_assert(std::is_base_of_v<DataAsset, T>);
  TypeInfo info;
  info.name = name;
  info.type = typeid(T);
  info.makeAsset = [] { return std::shared_ptr<DataAsset>(std::make_shared<T>()); };
  return TypeBuilder<T>(TypeRegistry::Get().Add(TypeKind::Asset, std::move(info)));
}

// A plain struct read as a JSON object through its registered record fields.
void ReadRecord(std::type_index type, void* out, const json& j, LoadContext& ctx, const std::string& path);
template <class T>
struct RecordCodec {
  static void Read(T& out, const json& j, LoadContext& ctx, const std::string& path) {
    ReadRecord(typeid(T), &out, j, ctx, path);
  }
};

// A record's references are those of its registered fields.
void RemapRecord(std::type_index type, void* record, const Counterparts& counterparts);
bool SameRecord(std::type_index type, const void* a, const void* b, const Counterparts& counterparts);
template <class T>
struct FieldCopy<T, std::enable_if_t<std::is_base_of_v<RecordCodec<T>, JsonCodec<T>>>> {
  static void Remap(T& record, const Counterparts& c) { RemapRecord(typeid(T), &record, c); }
  static bool Same(const T& a, const T& b, const Counterparts& c) { return SameRecord(typeid(T), &a, &b, c); }
};

// Marks T as a record for field binding: BF_RECORD_CODEC(PoolIdentifier);
#define BF_RECORD_CODEC(Type) \
  template <>                 \
  struct bf::JsonCodec<Type> : bf::RecordCodec<Type> {}

#define BF_REGISTER_CONCAT2(a, b) a##b
#define BF_REGISTER_CONCAT(a, b) BF_REGISTER_CONCAT2(a, b)

// Registers a type under a name; the body receives `t`, a TypeBuilder.
//   BF_COMPONENT(CoinManager) { t.field("coins", &CoinManager::coins); }
//   BF_COMPONENT_NAMED(bf::Camera, Camera, "Camera") { ... }
#define BF_REGISTER_TYPE(Kind, Type, Ident, Name)                                                  \
  static void BF_REGISTER_CONCAT(bfRegisterFields_, Ident)(bf::TypeBuilder<Type> t);              \
  [[maybe_unused]] static const bool BF_REGISTER_CONCAT(bfRegistered_, Ident) =                   \
      (BF_REGISTER_CONCAT(bfRegisterFields_, Ident)(bf::Register##Kind<Type>(Name)), true);       \
  static void BF_REGISTER_CONCAT(bfRegisterFields_, Ident)([[maybe_unused]] bf::TypeBuilder<Type> t)

#define BF_COMPONENT(Type) BF_REGISTER_TYPE(Component, Type, Type, #Type)
#define BF_COMPONENT_NAMED(Type, Ident, Name) BF_REGISTER_TYPE(Component, Type, Ident, Name)
#define BF_RECORD(Type) BF_REGISTER_TYPE(Record, Type, Type, #Type)
#define BF_RECORD_NAMED(Type, Ident, Name) BF_REGISTER_TYPE(Record, Type, Ident, Name)
#define BF_ASSET(Type) BF_REGISTER_TYPE(Asset, Type, Type, #Type)
#define BF_ASSET_NAMED(Type, Ident, Name) BF_REGISTER_TYPE(Asset, Type, Ident, Name)

}  // namespace bf
