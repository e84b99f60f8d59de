#include "platform/core/portable_math.h"

#include <array>
#include <cmath>
#include <limits>

namespace bf::portable {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kQuarterPi = 0.7853981633974483;
constexpr double kTwoOverPi = 0.6366197723675814;
// pi/2 in three parts: the first two have 28 significant bits, so k times either is exact for
// every k below 2^25, and x - k * pi/2 keeps its precision.
constexpr double kHalfPiHigh = 1.570796325802803;
constexpr double kHalfPiMiddle = 9.920935808982456e-10;
constexpr double kHalfPiLow = -1.2177051777973966e-18;

// Horner evaluation of c[0] + c[1] z + c[2] z^2 + ...
template <std::size_t N>
double polynomial(const std::array<double, N>& c, double z) {
  double sum = 0;
  for (std::size_t i = N; i-- > 0;) sum = c[i] + z * sum;
  return sum;
}

// (-1)^k / (2k + 1): atan(u) = u * sum of these times u^2k.
constexpr std::array<double, 13> kAtanSeries = [] {
  std::array<double, 13> c{};
  for (std::size_t k = 0; k < c.size(); ++k) c[k] = (k % 2 ? -1.0 : 1.0) / static_cast<double>(2 * k + 1);
  return c;
}();

// (-1)^k / (2k + 1)!: sin(r) = r * sum of these times r^2k.
constexpr std::array<double, 10> kSinSeries = [] {
  std::array<double, 10> c{};
  double factorial = 1;
  for (std::size_t k = 0; k < c.size(); ++k) {
    if (k > 0) factorial *= static_cast<double>(2 * k) * static_cast<double>(2 * k + 1);
    c[k] = (k % 2 ? -1.0 : 1.0) / factorial;
  }
  return c;
}();

// (-1)^k / (2k)!: cos(r) = sum of these times r^2k.
constexpr std::array<double, 11> kCosSeries = [] {
  std::array<double, 11> c{};
  double factorial = 1;
  for (std::size_t k = 0; k < c.size(); ++k) {
    if (k > 0) factorial *= static_cast<double>(2 * k - 1) * static_cast<double>(2 * k);
    c[k] = (k % 2 ? -1.0 : 1.0) / factorial;
  }
  return c;
}();

// atan(t) for 0 <= t <= 1. Halving the angle twice, atan(t) = 2 atan(t / (1 + sqrt(1 + t^2))),
// leaves u <= tan(pi/16) < 0.2, where thirteen terms of the series are exact to double precision.
double atanUnit(double t) {
  double u = t / (1.0 + std::sqrt(1.0 + t * t));
  u = u / (1.0 + std::sqrt(1.0 + u * u));
  return 4.0 * u * polynomial(kAtanSeries, u * u);
}

// atan(t) for t >= 0, infinity included.
double atanPositive(double t) { return t <= 1.0 ? atanUnit(t) : kHalfPi - atanUnit(1.0 / t); }

}  // namespace

float tan(float xf) {
  if (!std::isfinite(xf)) return std::numeric_limits<float>::quiet_NaN();
  if (xf == 0) return xf;  // keeps the sign of a zero
  const double x = xf;
  // x = k pi/2 + r with |r| <= pi/4; tan x is tan r for even k and -1 / tan r for odd k.
  const double k = std::nearbyint(x * kTwoOverPi);
  const double r = ((x - k * kHalfPiHigh) - k * kHalfPiMiddle) - k * kHalfPiLow;
  const double r2 = r * r;
  const double s = r * polynomial(kSinSeries, r2);
  const double c = polynomial(kCosSeries, r2);
  const bool odd = std::fmod(k, 2.0) != 0;
  return static_cast<float>(odd ? -c / s : s / c);
}

float atan(float x) {
  if (std::isnan(x)) return x;
  const double a = atanPositive(std::fabs(static_cast<double>(x)));
  return static_cast<float>(std::signbit(x) ? -a : a);
}

float atan2(float yf, float xf) {
  if (std::isnan(yf) || std::isnan(xf)) return yf + xf;
  const double y = std::fabs(static_cast<double>(yf));
  const double x = std::fabs(static_cast<double>(xf));
  const bool left = std::signbit(xf);  // -0 counts as the left side, as in the C library
  double a;
  if (std::isinf(y) && std::isinf(x)) {
    a = left ? kPi - kQuarterPi : kQuarterPi;
  } else if (y == 0 || std::isinf(x)) {
    a = left ? kPi : 0.0;
  } else if (x == 0 || std::isinf(y)) {
    a = kHalfPi;
  } else {
    a = y <= x ? atanUnit(y / x) : kHalfPi - atanUnit(x / y);
    if (left) a = kPi - a;
  }
  return static_cast<float>(std::signbit(yf) ? -a : a);
}

float asin(float xf) {
  if (std::isnan(xf)) return xf;
  const double x = std::fabs(static_cast<double>(xf));
  if (x > 1.0) return std::numeric_limits<float>::quiet_NaN();
  // asin x = atan(x / sqrt(1 - x^2)); (1 - x)(1 + x) keeps its precision near 1.
  const double a = x == 1.0 ? kHalfPi : atanPositive(x / std::sqrt((1.0 - x) * (1.0 + x)));
  return static_cast<float>(std::signbit(xf) ? -a : a);
}

float acos(float xf) {
  if (std::isnan(xf)) return xf;
  const double x = xf;
  if (std::fabs(x) > 1.0) return std::numeric_limits<float>::quiet_NaN();
  if (x == 0) return static_cast<float>(kHalfPi);
  // acos x = atan(sqrt(1 - x^2) / x), folded into [0, pi].
  const double a = atanPositive(std::sqrt((1.0 - x) * (1.0 + x)) / std::fabs(x));
  return static_cast<float>(x > 0 ? a : kPi - a);
}

}  // namespace bf::portable
