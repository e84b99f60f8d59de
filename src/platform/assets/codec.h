#pragma once
// How a field's JSON value becomes a C++ value. One JsonCodec per field type; the registry uses
// them to bind scene and asset fields to component fields.
//
// This header names the JSON type without its library: every codec here reads through the
// out-of-line readers of codec::, so the headers of components, records and assets that bind
// fields stay light. Code that builds or walks JSON itself includes <nlohmann/json.hpp>.
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/assets/field_copy.h"
#include "platform/assets/load_context.h"
#include "platform/core/shared_name.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace bf {

using json = nlohmann::json;

std::string JsonTypeName(const json& j);

template <class T, class Enable = void>
struct JsonCodec;  // no codec: a compile error names the field type

// Enums read by name (or by number). Declare the names with BF_ENUM_NAMES.
template <class E>
struct EnumNames;

#define BF_ENUM_NAMES(Enum, ...)                                   \
  template <>                                                      \
  struct bf::EnumNames<Enum> {                                     \
    static const std::vector<std::string>& names() {               \
      static const std::vector<std::string> n{__VA_ARGS__};        \
      return n;                                                    \
    }                                                              \
  }

// The readers behind the codecs. Each reports a bad value to ctx at path and then leaves `out`
// as it was.
namespace codec {
void ReadInteger(long long& out, const json& j, LoadContext& ctx, const std::string& path);
void ReadNumber(double& out, const json& j, LoadContext& ctx, const std::string& path);
// False, reported, when an integer read does not fit the field's type (or a number its float).
bool FitsInteger(long long v, long double min, long double max, LoadContext& ctx, const std::string& path);
bool FitsFloat(double v, double max, LoadContext& ctx, const std::string& path);
void ReadBool(bool& out, const json& j, LoadContext& ctx, const std::string& path);
void ReadString(std::string& out, const json& j, LoadContext& ctx, const std::string& path);
void ReadEnum(int& out, const std::vector<std::string>& names, const json& j, LoadContext& ctx, const std::string& path);
// `count` floats, or from minCount up to count of them.
void ReadFloats(float* out, int count, int minCount, const json& j, LoadContext& ctx, const std::string& path);
// A list's length, or false (reported) when the value is not a list; Element reads one item.
bool ListSize(const json& j, size_t& size, LoadContext& ctx, const std::string& path);
const json& Element(const json& j, size_t index);
// An object path: false for null (no object), true with the path, or false reported when bad.
bool ObjectPath(const json& j, std::string& target, bool& isNull, LoadContext& ctx, const std::string& path);
}  // namespace codec

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(T& out, const json& j, LoadContext& ctx, const std::string& path) {
    long long v = static_cast<long long>(out);
    const size_t before = ctx.errors.size();
    codec::ReadInteger(v, j, ctx, path);
    if (ctx.errors.size() != before) return;
    if (!codec::FitsInteger(v, static_cast<long double>(std::numeric_limits<T>::min()),
                            static_cast<long double>(std::numeric_limits<T>::max()), ctx, path))
      return;
    out = static_cast<T>(v);
  }
};

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Read(T& out, const json& j, LoadContext& ctx, const std::string& path) {
    double v = static_cast<double>(out);
    const size_t before = ctx.errors.size();
    codec::ReadNumber(v, j, ctx, path);
    if (ctx.errors.size() != before) return;
    if (!codec::FitsFloat(v, static_cast<double>(std::numeric_limits<T>::max()), ctx, path)) return;
    out = static_cast<T>(v);
  }
};

template <>
struct JsonCodec<bool> {
  static void Read(bool& out, const json& j, LoadContext& ctx, const std::string& path) { codec::ReadBool(out, j, ctx, path); }
};

template <>
struct JsonCodec<std::string> {
  static void Read(std::string& out, const json& j, LoadContext& ctx, const std::string& path) {
    codec::ReadString(out, j, ctx, path);
  }
};

template <>
struct JsonCodec<SharedName> {
  static void Read(SharedName& out, const json& j, LoadContext& ctx, const std::string& path) {
    std::string text = out;
    const size_t before = ctx.errors.size();
    codec::ReadString(text, j, ctx, path);
    if (ctx.errors.size() == before) out = text;
  }
};

template <class E>
struct JsonCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(E& out, const json& j, LoadContext& ctx, const std::string& path) {
    int v = static_cast<int>(out);
    const size_t before = ctx.errors.size();
    codec::ReadEnum(v, EnumNames<E>::names(), j, ctx, path);
    if (ctx.errors.size() == before) out = static_cast<E>(v);
  }
};

template <>
struct JsonCodec<Vector2> {
  static void Read(Vector2& out, const json& j, LoadContext& ctx, const std::string& path) {
    codec::ReadFloats(&out.x, 2, 2, j, ctx, path);
  }
};
template <>
struct JsonCodec<Vector3> {
  static void Read(Vector3& out, const json& j, LoadContext& ctx, const std::string& path) {
    codec::ReadFloats(&out.x, 3, 3, j, ctx, path);
  }
};
template <>
struct JsonCodec<Vector4> {
  static void Read(Vector4& out, const json& j, LoadContext& ctx, const std::string& path) {
    codec::ReadFloats(&out.x, 4, 4, j, ctx, path);
  }
};
// Colours: [r, g, b] or [r, g, b, a] in 0–1, or "#rrggbb" / "#rrggbbaa".
template <>
struct JsonCodec<Color> {
  static void Read(Color& out, const json& j, LoadContext& ctx, const std::string& path);
};
// Rotations are written as Euler angles in degrees.
template <>
struct JsonCodec<Quaternion> {
  static void Read(Quaternion& out, const json& j, LoadContext& ctx, const std::string& path) {
    Vector3 e(0);
    size_t before = ctx.errors.size();
    JsonCodec<Vector3>::Read(e, j, ctx, path);
    if (ctx.errors.size() == before) out = QuaternionFromEuler(e);
  }
};

template <class T>
struct JsonCodec<std::vector<T>> {
  static void Read(std::vector<T>& out, const json& j, LoadContext& ctx, const std::string& path) {
    size_t size = 0;
    if (!codec::ListSize(j, size, ctx, path)) return;
    out.clear();
    out.resize(size);
    for (size_t i = 0; i < size; ++i) JsonCodec<T>::Read(out[i], codec::Element(j, i), ctx, path + "/" + std::to_string(i));
  }
};

template <class T>
struct FieldCopy<std::vector<T>> {
  static void Remap(std::vector<T>& list, const Counterparts& c) {
    for (T& item : list) FieldCopy<T>::Remap(item, c);
  }
  static bool Same(const std::vector<T>& a, const std::vector<T>& b, const Counterparts& c) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!FieldCopy<T>::Same(a[i], b[i], c)) return false;
    return true;
  }
};

// A reference to a scene object, or to a component on it, by path in the file's scope.
template <class T>
struct JsonCodec<Handle<T>> {
  static void Read(Handle<T>& out, const json& j, LoadContext& ctx, const std::string& path) {
    std::string target;
    bool isNull = false;
    if (!codec::ObjectPath(j, target, isNull, ctx, path)) {
      if (isNull) out.reset();
      return;
    }
    Handle<T>* slot = &out;
    ctx.deferred.push_back([slot, target, path](LoadContext& c) {
      GameObject* o = c.FindObject(target);
      if (!o) {
        c.Error(path, "no object at \"" + target + "\"");
        return;
      }
      if constexpr (std::is_same_v<T, GameObject>) {
        slot->reset(o);
      } else if constexpr (std::is_same_v<T, Transform>) {
        static_assert(!std::is_same_v<T, Transform>, "reference the object, not its transform");
      } else {
        T* component = o->GetComponent<T>();
        if (!component) {
          c.Error(path, "the object at \"" + target + "\" has no component of the needed type");
          return;
        }
        slot->reset(component);
      }
    });
  }
};

// A reference into a template points at the same object or component of the copy.
template <class T>
struct FieldCopy<Handle<T>> {
  static void Remap(Handle<T>& h, const Counterparts& c) {
    T* target = h.get();
    if (!target) return;
    if (Object* counterpart = c.Of(static_cast<const Object*>(target))) {
      if constexpr (std::is_same_v<T, GameObject>) h.reset(static_cast<GameObject*>(counterpart));
      else h.reset(dynamic_cast<T*>(counterpart));
    }
  }
  static bool Same(const Handle<T>& a, const Handle<T>& b, const Counterparts& c) {
    if (!a.get() || !b.get()) return !a.get() && !b.get();
    Object* counterpart = c.Of(static_cast<const Object*>(a.get()));
    return (counterpart ? counterpart : static_cast<Object*>(a.get())) == static_cast<Object*>(b.get());
  }
};

}  // namespace bf
