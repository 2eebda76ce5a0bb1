// Fractions built from any two 32-bit parts and combined: always in lowest terms with a
// positive denominator (or a kept zero divide), and their text names that value.
#include <cstdint>
#include <cstring>
#include <numeric>
#include <string>

#include "FuzzCheck.h"
#include "pn/math/Fraction.h"

namespace {

using PN::Math::Fraction;

void checkNormal(const Fraction& f) {
  if (f.IsZeroDivide()) return;
  FUZZ_CHECK(f.Denominator() > 0);
  FUZZ_CHECK(std::gcd(static_cast<std::int64_t>(f.Numerator()),
                      static_cast<std::int64_t>(f.Denominator())) == 1 ||
             f.Numerator() == 0);
  const std::string text = f.ToString();
  const std::string expected =
      f.Denominator() == 1 ? std::to_string(f.Numerator())
                           : std::to_string(f.Numerator()) + "/" + std::to_string(f.Denominator());
  FUZZ_CHECK(text == expected);
  FUZZ_CHECK(f.CompareTo(f) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::int32_t parts[4] = {0, 1, 0, 1};
  std::memcpy(parts, data, std::min(size, sizeof parts));
  const Fraction a(parts[0], parts[1]);
  const Fraction b(parts[2], parts[3]);
  checkNormal(a);
  checkNormal(b);
  for (const Fraction& r : {a + b, a - b, a * b, a / b}) checkNormal(r);
  if (!a.IsZeroDivide() && !b.IsZeroDivide()) FUZZ_CHECK(a.CompareTo(b) == -b.CompareTo(a));
  return 0;
}
