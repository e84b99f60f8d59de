#pragma once
// The values a numeric field may take, declared with the field so the loader and `validate`
// check it in one place:
//
//   t.field("attackDelay", &Character::attackDelay, bf::Range::Above(0).AtMost(600));
//   t.field("gravity", ..., bf::Range::Magnitude().Above(0).AtMost(1000));
//
// A ranged floating-point field is always finite. Vectors and lists check every element.
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/assets/load_context.h"
#include "platform/core/math.h"

namespace bf {

class FieldRange {
 public:
  FieldRange& Above(double v) { return Low(v, true); }
  FieldRange& AtLeast(double v) { return Low(v, false); }
  FieldRange& Below(double v) { return High(v, true); }
  FieldRange& AtMost(double v) { return High(v, false); }

  // Reports to ctx at path when v lies outside; true when it is inside.
  bool Check(double v, LoadContext& ctx, const std::string& path) const;
  // "above 0 and at most 600".
  std::string Describe() const;

 private:
  friend struct Range;
  FieldRange& Low(double v, bool open) {
    low_ = v;
    lowOpen_ = open;
    return *this;
  }
  FieldRange& High(double v, bool open) {
    high_ = v;
    highOpen_ = open;
    return *this;
  }
  double low_ = -std::numeric_limits<double>::infinity();
  double high_ = std::numeric_limits<double>::infinity();
  bool lowOpen_ = false, highOpen_ = false;
  bool magnitude_ = false;  // the bounds apply to the size of the value, either sign
};

// Where a range starts: Range::Above(0).AtMost(100), Range::Magnitude().AtMost(1e4).
struct Range {
  static FieldRange Above(double v) { return FieldRange().Above(v); }
  static FieldRange AtLeast(double v) { return FieldRange().AtLeast(v); }
  static FieldRange AtMost(double v) { return FieldRange().AtMost(v); }
  static FieldRange Magnitude() {
    FieldRange r;
    r.magnitude_ = true;
    return r;
  }
};

template <class T, class Enable = void>
struct RangeCheck;  // no range for this field type: a compile error names it

template <class T>
struct RangeCheck<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static void Check(const T& v, const FieldRange& r, LoadContext& ctx, const std::string& path) {
    r.Check(static_cast<double>(v), ctx, path);
  }
};
template <int N>
inline void CheckComponents(const float* v, const FieldRange& r, LoadContext& ctx, const std::string& path) {
  for (int i = 0; i < N; ++i)
    if (!r.Check(v[i], ctx, path + "/" + std::to_string(i))) return;
}
template <>
struct RangeCheck<Vector2> {
  static void Check(const Vector2& v, const FieldRange& r, LoadContext& ctx, const std::string& path) {
    CheckComponents<2>(&v.x, r, ctx, path);
  }
};
template <>
struct RangeCheck<Vector3> {
  static void Check(const Vector3& v, const FieldRange& r, LoadContext& ctx, const std::string& path) {
    CheckComponents<3>(&v.x, r, ctx, path);
  }
};
template <class T>
struct RangeCheck<std::vector<T>> {
  static void Check(const std::vector<T>& v, const FieldRange& r, LoadContext& ctx, const std::string& path) {
    for (size_t i = 0; i < v.size(); ++i) RangeCheck<T>::Check(v[i], r, ctx, path + "/" + std::to_string(i));
  }
};

}  // namespace bf
