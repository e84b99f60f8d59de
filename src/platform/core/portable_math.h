#pragma once
// Trigonometry that gives the same float, bit for bit, on every processor.
//
// The C library's single-precision tanf, atanf, atan2f, asinf and acosf are compiled with fused
// multiply-adds on ARM64 and without them on x86-64, so now and then they round the last bit the
// other way; one such bit in a unit's heading is enough to make a battle end a frame later on a
// phone. These are evaluated in double precision with additions, multiplications, divisions and
// square roots only (each rounded exactly as IEEE 754 prescribes on every processor, since the
// build never fuses them), and rounded once to float at the end. They are within one unit in the
// last place of the true value, and handle zeros, infinities and NaN as the C library does.
// Simulation code uses these; drawing and the interface may keep using <cmath>.

namespace bf::portable {

float tan(float x);  // accurate for |x| < 2^22 (beyond that a float's own spacing exceeds pi)
float atan(float x);
float atan2(float y, float x);
float asin(float x);
float acos(float x);

}  // namespace bf::portable
