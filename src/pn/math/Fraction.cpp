#include "pn/math/Fraction.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/log/Log.h"

namespace PN::Math {

namespace {

using Wide = __int128;

constexpr Wide cIntMin = std::numeric_limits<int>::min();
constexpr Wide cIntMax = std::numeric_limits<int>::max();

Wide absWide(Wide v) { return v < 0 ? -v : v; }

Wide gcdWide(Wide a, Wide b) {
  a = absWide(a);
  b = absWide(b);
  while (b != 0) {
    const Wide r = a % b;
    a = b;
    b = r;
  }
  return a;
}

bool fitsInt(Wide v) { return v >= cIntMin && v <= cIntMax; }

// |n/d - x| compared across two candidates, x = p/q (all non-negative, d > 0):
// returns true when a/b is strictly closer to p/q than c/e.
bool closer(Wide a, Wide b, Wide c, Wide e, Wide p, Wide q) {
  const Wide errAB = absWide(a * q - p * b);  // error of a/b, scaled by b*q
  const Wide errCE = absWide(c * q - p * e);  // error of c/e, scaled by e*q
  return errAB * e < errCE * b;
}

// Nearest fraction to p/q (p >= 0, q > 0, in lowest terms) whose parts are both at most
// `limit`, by continued-fraction convergents and the best semiconvergent at the cut.
void nearestBounded(Wide p, Wide q, Wide limit, Wide& outN, Wide& outD) {
  const Wide p0 = p, q0 = q;
  Wide h2 = 0, h1 = 1;  // numerators of the two previous convergents
  Wide k2 = 1, k1 = 0;  // denominators of the two previous convergents
  while (q != 0) {
    const Wide a = p / q;
    const Wide h = a * h1 + h2;
    const Wide k = a * k1 + k2;
    if (h > limit || k > limit) break;
    h2 = h1;
    h1 = h;
    k2 = k1;
    k1 = k;
    const Wide r = p - a * q;
    p = q;
    q = r;
  }
  if (q == 0) {  // exact value already within the limit
    outN = h1;
    outD = k1;
    return;
  }
  // Largest step t of the semiconvergent (t*h1 + h2) / (t*k1 + k2) that stays in bounds.
  Wide t = limit;
  if (h1 != 0) t = std::min(t, (limit - h2) / h1);
  if (k1 != 0) t = std::min(t, (limit - k2) / k1);
  const Wide sn = t * h1 + h2;
  const Wide sd = t * k1 + k2;
  const bool semiUsable = t >= 1 && sd > 0;
  if (k1 == 0 || (semiUsable && closer(sn, sd, h1, k1, p0, q0))) {
    outN = sn;
    outD = sd;
  } else {
    outN = h1;
    outD = k1;
  }
}

std::string wideToString(Wide v) {
  if (v == 0) return "0";
  const bool negative = v < 0;
  std::string digits;
  for (Wide m = absWide(v); m > 0; m /= 10) digits.push_back(static_cast<char>('0' + m % 10));
  if (negative) digits.push_back('-');
  return std::string(digits.rbegin(), digits.rend());
}

}  // namespace

Fraction::Fraction(int n, int d) : Fraction(normalise_(n, d)) {}

Fraction::Fraction(int n) : numerator_(n), denominator_(1) {}

Fraction Fraction::normalise_(Wide n, Wide d) {
  if (d < 0) {
    n = -n;
    d = -d;
  }
  if (d == 0) {
    // Nothing to reduce; keep the sign of an oversized numerator.
    return Fraction(Raw{}, static_cast<int>(std::clamp(n, cIntMin, cIntMax)), 0);
  }
  if (n == 0) return Fraction(Raw{}, 0, 1);
  const Wide g = gcdWide(n, d);
  n /= g;
  d /= g;
  if (fitsInt(n) && fitsInt(d)) return Fraction(Raw{}, static_cast<int>(n), static_cast<int>(d));

  Wide rn = 0, rd = 1;
  nearestBounded(absWide(n), d, cIntMax, rn, rd);
  if (n < 0) rn = -rn;
  engine::Log::Warning("Fraction " + wideToString(n) + "/" + wideToString(d) +
                       " does not fit in 32 bits; rounded to " + wideToString(rn) + "/" +
                       wideToString(rd));
  return Fraction(Raw{}, static_cast<int>(rn), static_cast<int>(rd));
}

float Fraction::Decimal() const {
  if (denominator_ == 0) {
    if (numerator_ == 0) return std::numeric_limits<float>::quiet_NaN();
    return numerator_ > 0 ? std::numeric_limits<float>::infinity()
                          : -std::numeric_limits<float>::infinity();
  }
  return static_cast<float>(static_cast<double>(numerator_) / denominator_);
}

int Fraction::CompareTo(const Fraction& other) const {
  const std::int64_t diff = static_cast<std::int64_t>(numerator_) * other.denominator_ -
                            static_cast<std::int64_t>(denominator_) * other.numerator_;
  return (diff > 0) - (diff < 0);
}

int Fraction::CompareTo(const std::optional<Fraction>& other) const {
  return other ? CompareTo(*other) : 1;
}

std::size_t Fraction::GetHashCode() const {
  return static_cast<std::size_t>(static_cast<unsigned>(numerator_)) ^
         std::hash<int>{}(denominator_);
}

std::string Fraction::ToString() const {
  if (denominator_ == 1) return std::to_string(numerator_);
  return std::to_string(numerator_) + "/" + std::to_string(denominator_);
}

Fraction operator+(const Fraction& a, const Fraction& b) {
  return Fraction::normalise_(
      Wide(a.numerator_) * b.denominator_ + Wide(b.numerator_) * a.denominator_,
      Wide(a.denominator_) * b.denominator_);
}

Fraction operator-(const Fraction& a, const Fraction& b) {
  // a + b * (-1), taken in wide integers so that negating INT_MIN cannot overflow.
  return Fraction::normalise_(
      Wide(a.numerator_) * b.denominator_ - Wide(b.numerator_) * a.denominator_,
      Wide(a.denominator_) * b.denominator_);
}

Fraction operator*(const Fraction& a, const Fraction& b) {
  return Fraction::normalise_(Wide(a.numerator_) * b.numerator_,
                              Wide(a.denominator_) * b.denominator_);
}

Fraction operator/(const Fraction& a, const Fraction& b) {
  return Fraction::normalise_(Wide(a.numerator_) * b.denominator_,
                              Wide(a.denominator_) * b.numerator_);
}

}  // namespace PN::Math
