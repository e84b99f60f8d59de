/*
 * Tests a number against a field's declared bounds and words the error from whichever of those
 * bounds are finite.
 */
#include "platform/assets/field_range.h"

#include <cstdio>

namespace bf {
namespace {

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

}  // namespace

std::string FieldRange::Describe() const {
  std::string low, high;
  if (std::isfinite(low_)) low = (lowOpen_ ? "above " : "at least ") + Number(low_);
  if (std::isfinite(high_)) high = (highOpen_ ? "below " : "at most ") + Number(high_);
  std::string text = low.empty() ? high : high.empty() ? low : low + " and " + high;
  if (text.empty()) text = "finite";
  return magnitude_ ? "in size " + text : text;
}

bool FieldRange::Check(double v, LoadContext& ctx, const std::string& path) const {
  const double x = magnitude_ ? std::fabs(v) : v;
  // The isfinite test turns away NaN and infinities even when neither bound is set; the error then
  // reads "must be finite". With a magnitude range, -5 is compared as 5.
  const bool inside = std::isfinite(v) && (lowOpen_ ? x > low_ : x >= low_) && (highOpen_ ? x < high_ : x <= high_);
  if (!inside) ctx.Error(path, "must be " + Describe() + " (got " + Number(v) + ")");
  return inside;
}

}  // namespace bf
