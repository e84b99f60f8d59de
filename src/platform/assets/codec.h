#pragma once
// How a field's JSON value becomes a C++ value. One JsonCodec per field type; the registry uses
// them to bind scene and asset fields to component fields.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/assets/load_context.h"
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

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(T& out, const json& j, LoadContext& ctx, const std::string& path) {
    if (j.is_number_integer() || j.is_number_unsigned()) {
      out = j.get<T>();
    } else if (j.is_number_float() && j.get<double>() == static_cast<double>(static_cast<long long>(j.get<double>()))) {
      out = static_cast<T>(j.get<double>());
    } else {
      ctx.Error(path, "expected an integer, got " + JsonTypeName(j));
    }
  }
};

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Read(T& out, const json& j, LoadContext& ctx, const std::string& path) {
    if (j.is_number()) out = j.get<T>();
    else ctx.Error(path, "expected a number, got " + JsonTypeName(j));
  }
};

template <>
struct JsonCodec<bool> {
  static void Read(bool& out, const json& j, LoadContext& ctx, const std::string& path) {
    if (j.is_boolean()) out = j.get<bool>();
    else ctx.Error(path, "expected true or false, got " + JsonTypeName(j));
  }
};

template <>
struct JsonCodec<std::string> {
  static void Read(std::string& out, const json& j, LoadContext& ctx, const std::string& path) {
    if (j.is_string()) out = j.get<std::string>();
    else ctx.Error(path, "expected a string, got " + JsonTypeName(j));
  }
};

template <class E>
struct JsonCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(E& out, const json& j, LoadContext& ctx, const std::string& path) {
    const auto& names = EnumNames<E>::names();
    if (j.is_string()) {
      for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == j.get<std::string>()) {
          out = static_cast<E>(i);
          return;
        }
      std::string list;
      for (auto& n : names) list += (list.empty() ? "" : ", ") + n;
      ctx.Error(path, "unknown value \"" + j.get<std::string>() + "\" (expected one of " + list + ")");
    } else if (j.is_number_integer() && j.get<long long>() >= 0 &&
               j.get<long long>() < static_cast<long long>(names.size())) {
      out = static_cast<E>(j.get<int>());
    } else {
      ctx.Error(path, "expected a name, got " + JsonTypeName(j));
    }
  }
};

namespace detail {
template <int N>
void ReadFloats(float* out, const json& j, LoadContext& ctx, const std::string& path, int minCount) {
  if (!j.is_array() || static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > N) {
    ctx.Error(path, "expected an array of " + std::to_string(minCount == N ? N : minCount) +
                        (minCount == N ? "" : " to " + std::to_string(N)) + " numbers, got " + JsonTypeName(j));
    return;
  }
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) {
      ctx.Error(path + "/" + std::to_string(i), "expected a number, got " + JsonTypeName(j[i]));
      return;
    }
    out[i] = j[i].get<float>();
  }
}
}  // namespace detail

template <>
struct JsonCodec<Vector2> {
  static void Read(Vector2& out, const json& j, LoadContext& ctx, const std::string& path) {
    detail::ReadFloats<2>(&out.x, j, ctx, path, 2);
  }
};
template <>
struct JsonCodec<Vector3> {
  static void Read(Vector3& out, const json& j, LoadContext& ctx, const std::string& path) {
    detail::ReadFloats<3>(&out.x, j, ctx, path, 3);
  }
};
template <>
struct JsonCodec<Vector4> {
  static void Read(Vector4& out, const json& j, LoadContext& ctx, const std::string& path) {
    detail::ReadFloats<4>(&out.x, j, ctx, path, 4);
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
    if (!j.is_array()) {
      ctx.Error(path, "expected a list, got " + JsonTypeName(j));
      return;
    }
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) JsonCodec<T>::Read(out[i], j[i], ctx, path + "/" + std::to_string(i));
  }
};

// A reference to a scene object, or to a component on it, by path in the file's scope.
template <class T>
struct JsonCodec<Handle<T>> {
  static void Read(Handle<T>& out, const json& j, LoadContext& ctx, const std::string& path) {
    if (j.is_null()) {
      out.reset();
      return;
    }
    if (!j.is_string()) {
      ctx.Error(path, "expected an object path, got " + JsonTypeName(j));
      return;
    }
    Handle<T>* slot = &out;
    ctx.deferred.push_back([slot, target = j.get<std::string>(), path](LoadContext& c) {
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

}  // namespace bf
