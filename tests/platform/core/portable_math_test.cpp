// Portable trigonometry: as accurate as the C library, the same special values, and the same bits
// on every processor (this suite runs on x86-64 and, under emulation, on ARM64).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/portable_math.h"

namespace {

// Distance in units in the last place between two finite floats of any sign.
std::int64_t ulps(float a, float b) {
  auto ordered = [](float f) {
    const auto i = static_cast<std::int64_t>(std::bit_cast<std::int32_t>(f));
    return i < 0 ? std::int64_t{std::numeric_limits<std::int32_t>::min()} - i : i;
  };
  const std::int64_t d = ordered(a) - ordered(b);
  return d < 0 ? -d : d;
}

// A fixed spread of inputs: evenly random in [lo, hi], then, if asked, spread over the magnitudes
// 2^-40 to 2^maxExponent.
std::vector<float> inputs(float lo, float hi, bool magnitudes, int maxExponent = 40) {
  std::vector<float> out;
  std::uint32_t s = 2463534242u;
  auto next = [&] {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<float>(s >> 8) / 16777216.0f;  // [0, 1)
  };
  for (int i = 0; i < 50000; ++i) out.push_back(lo + (hi - lo) * next());
  if (magnitudes) {
    for (int i = 0; i < 20000; ++i) {
      const float mantissa = 1.0f + next();  // one call a statement: argument order is unspecified
      const int exponent = static_cast<int>(next() * static_cast<float>(maxExponent + 40)) - 40;
      const float m = std::ldexp(mantissa, exponent);
      out.push_back(next() < 0.5f ? -m : m);
    }
  }
  return out;
}

struct OneArgument {
  std::string name;
  std::function<float(float)> portable;
  std::function<double(double)> reference;  // the double-precision C library
  float lo, hi;
  bool magnitudes;
  int maxExponent;
  std::uint64_t digest;  // of every result's bits, the same on every processor
};
void PrintTo(const OneArgument& f, std::ostream* os) { *os << f.name; }

class PortableMath : public ::testing::TestWithParam<OneArgument> {};

std::uint64_t mix(std::uint64_t h, float r) { return (h ^ std::bit_cast<std::uint32_t>(r)) * 1099511628211ull; }

TEST_P(PortableMath, WithinOneUlpOfTheTrueValue) {
  const OneArgument& f = GetParam();
  for (float x : inputs(f.lo, f.hi, f.magnitudes, f.maxExponent)) {
    const float got = f.portable(x);
    const float want = static_cast<float>(f.reference(x));
    ASSERT_LE(ulps(got, want), 1) << f.name << "(" << x << ") = " << got << ", not " << want;
  }
}

TEST_P(PortableMath, GivesTheSameBitsOnEveryProcessor) {
  const OneArgument& f = GetParam();
  std::uint64_t h = 1469598103934665603ull;
  for (float x : inputs(f.lo, f.hi, f.magnitudes, f.maxExponent)) h = mix(h, f.portable(x));
  EXPECT_EQ(h, f.digest) << f.name << ": the results differ from the ones recorded";
}

INSTANTIATE_TEST_SUITE_P(
    Core, PortableMath,
    ::testing::Values(
        OneArgument{"tan", bf::portable::tan, [](double x) { return std::tan(x); }, -20, 20, true, 21, 0xbd68bd0245911a2full},
        OneArgument{"atan", bf::portable::atan, [](double x) { return std::atan(x); }, -4, 4, true, 40, 0x5694ee16e3c69c91ull},
        OneArgument{"asin", bf::portable::asin, [](double x) { return std::asin(x); }, -1, 1, false, 0, 0x2b045e9e841b0019ull},
        OneArgument{"acos", bf::portable::acos, [](double x) { return std::acos(x); }, -1, 1, false, 0, 0xfb3174c106689fd7ull}),
    [](const ::testing::TestParamInfo<OneArgument>& info) { return info.param.name; });

TEST(PortableAtan2, WithinOneUlpInEveryQuadrantAndTheSameBitsOnEveryProcessor) {
  const std::vector<float> xs = inputs(-50, 50, true);
  const std::vector<float> ys = inputs(-30, 70, true);
  std::uint64_t h = 1469598103934665603ull;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    const float y = ys[i], x = xs[(i * 7919) % xs.size()];
    const float got = bf::portable::atan2(y, x);
    const float want = static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
    ASSERT_LE(ulps(got, want), 1) << "atan2(" << y << ", " << x << ") = " << got << ", not " << want;
    h = mix(h, got);
  }
  EXPECT_EQ(h, 0x396b041f8d3bbb23ull) << "the results differ from the ones recorded";
}

// Zeros keep their sign, infinities give the limits, and NaN and arguments out of range give NaN,
// all as the C library's float functions do.
TEST(PortableMathSpecialValues, MatchTheCLibrary) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<float> specials = {0.0f, -0.0f, inf, -inf, nan, 1e-40f, -1e-40f};
  auto same = [](float got, float want) {
    return std::isnan(want) ? std::isnan(got) : std::bit_cast<std::uint32_t>(got) == std::bit_cast<std::uint32_t>(want);
  };
  auto special = [&](float v) { return !std::isfinite(v) || v == 0; };
  for (float x : specials) {
    EXPECT_TRUE(same(bf::portable::tan(x), std::tan(x))) << "tan(" << x << ")";
    EXPECT_TRUE(same(bf::portable::atan(x), std::atan(x))) << "atan(" << x << ")";
    EXPECT_TRUE(same(bf::portable::asin(x), std::asin(x))) << "asin(" << x << ")";
    EXPECT_TRUE(same(bf::portable::acos(x), std::acos(x))) << "acos(" << x << ")";
  }
  for (float x : {1.0f, -1.0f, 1.5f, -1.5f}) {
    EXPECT_TRUE(same(bf::portable::asin(x), std::asin(x))) << "asin(" << x << ")";
    EXPECT_TRUE(same(bf::portable::acos(x), std::acos(x))) << "acos(" << x << ")";
  }
  for (float y : {0.0f, -0.0f, inf, -inf, nan, 1.0f, -1.0f}) {
    for (float x : {0.0f, -0.0f, inf, -inf, nan, 1.0f, -1.0f}) {
      if (!special(x) && !special(y)) continue;
      EXPECT_TRUE(same(bf::portable::atan2(y, x), std::atan2(y, x))) << "atan2(" << y << ", " << x << ")";
    }
  }
}

}  // namespace
