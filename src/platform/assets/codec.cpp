/*
 * Turns single JSON values into plain C++ values for the JsonCodec templates, keeping the JSON
 * library out of their header. Failures are not thrown but added to ctx with the field's path, so
 * one load can report many. Several codecs detect a failure by comparing ctx.errors.size() before
 * and after the call, so a reader that refuses a value must report it. Range checks are separate
 * calls, made after the read and before narrowing to the field's type.
 */
#include "platform/assets/codec.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace bf::codec {

// The unsigned test comes first because the library's is_number_integer is true for unsigned
// values too. A float with no fraction is accepted: 5.0 reads as 5, 5.5 is refused as not an
// integer, and 1e19 as too large.
void ReadInteger(long long& out, const json& j, LoadContext& ctx, const std::string& path) {
  if (j.is_number_unsigned()) {
    out = static_cast<long long>(j.get<unsigned long long>());
  } else if (j.is_number_integer()) {
    out = j.get<long long>();
  } else if (j.is_number_float()) {
    // Converting a double beyond the range of long long is undefined: check the range first.
    const double d = j.get<double>();
    // The range test is written negated so that NaN, which fails every comparison, is refused. The
    // bound 9.2e18 lies just under the long long limit of about 9.223e18.
    if (!(d >= -9.2e18 && d <= 9.2e18) || d != std::trunc(d)) {
      ctx.Error(path, std::isfinite(d) && d == std::trunc(d) ? "the integer is too large" : "expected an integer, got " + JsonTypeName(j));
      return;
    }
    out = static_cast<long long>(d);
  } else {
    ctx.Error(path, "expected an integer, got " + JsonTypeName(j));
  }
}

// The limits come as long double so that one function serves each integer type: 300 for a field
// with limits 0 and 255 is refused.
bool FitsInteger(long long v, long double min, long double max, LoadContext& ctx, const std::string& path) {
  if (static_cast<long double>(v) >= min && static_cast<long double>(v) <= max) return true;
  ctx.Error(path, "the integer " + std::to_string(v) + " is too large for this field");
  return false;
}

// Compares as double before the caller narrows, since converting a value beyond float's range is
// undefined. NaN fails the comparison and is refused as well.
bool FitsFloat(double v, double max, LoadContext& ctx, const std::string& path) {
  if (std::fabs(v) <= max) return true;
  ctx.Error(path, "the number is beyond the range of a 32-bit float");
  return false;
}

void ReadNumber(double& out, const json& j, LoadContext& ctx, const std::string& path) {
  if (j.is_number()) out = j.get<double>();
  else ctx.Error(path, "expected a number, got " + JsonTypeName(j));
}

void ReadBool(bool& out, const json& j, LoadContext& ctx, const std::string& path) {
  if (j.is_boolean()) out = j.get<bool>();
  else ctx.Error(path, "expected true or false, got " + JsonTypeName(j));
}

void ReadString(std::string& out, const json& j, LoadContext& ctx, const std::string& path) {
  if (j.is_string()) out = j.get<std::string>();
  else ctx.Error(path, "expected a string, got " + JsonTypeName(j));
}

// The position in names is the enum's value, so the names must follow the enumerators in order
// from 0 without gaps. With two names, the second name and the number 1 both give 1, while 2 is an
// error.
void ReadEnum(int& out, const std::vector<std::string>& names, const json& j, LoadContext& ctx, const std::string& path) {
  if (j.is_string()) {
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == j.get<std::string>()) {
        out = static_cast<int>(i);
        return;
      }
    std::string list;
    for (auto& n : names) list += (list.empty() ? "" : ", ") + n;
    ctx.Error(path, "unknown value \"" + j.get<std::string>() + "\" (expected one of " + list + ")");
  } else if (j.is_number_integer() && j.get<long long>() >= 0 && j.get<long long>() < static_cast<long long>(names.size())) {
    out = j.get<int>();
  } else {
    ctx.Error(path, "expected a name, got " + JsonTypeName(j));
  }
}

// The caller must provide room for count floats in a row. When fewer are given, as minCount
// allows, the remaining ones keep their values.
void ReadFloats(float* out, int count, int minCount, const json& j, LoadContext& ctx, const std::string& path) {
  if (!j.is_array() || static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > count) {
    // Limits 3 and 3 read "an array of 3 numbers"; 3 and 4 read "an array of 3 to 4 numbers".
    ctx.Error(path, "expected an array of " + std::to_string(minCount == count ? count : minCount) +
                        (minCount == count ? "" : " to " + std::to_string(count)) + " numbers, got " + JsonTypeName(j));
    return;
  }
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) {
      ctx.Error(path + "/" + std::to_string(i), "expected a number, got " + JsonTypeName(j[i]));
      return;
    }
    if (!FitsFloat(j[i].get<double>(), std::numeric_limits<float>::max(), ctx, path + "/" + std::to_string(i))) return;
    out[i] = static_cast<float>(j[i].get<double>());
  }
}

bool ListSize(const json& j, size_t& size, LoadContext& ctx, const std::string& path) {
  if (!j.is_array()) {
    ctx.Error(path, "expected a list, got " + JsonTypeName(j));
    return false;
  }
  size = j.size();
  return true;
}

// The reference points into j, so it lasts no longer than j does. The index must be below the size
// ListSize gave, as this operator does not check it.
const json& Element(const json& j, size_t index) { return j[index]; }

// Null and a bad value both return false; isNull tells them apart, so the Handle codec clears the
// reference for null and leaves it alone after an error.
bool ObjectPath(const json& j, std::string& target, bool& isNull, LoadContext& ctx, const std::string& path) {
  isNull = j.is_null();
  if (isNull) return false;
  if (!j.is_string()) {
    ctx.Error(path, "expected an object path, got " + JsonTypeName(j));
    return false;
  }
  target = j.get<std::string>();
  return true;
}

}  // namespace bf::codec
