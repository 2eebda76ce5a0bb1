// A rational number of two 32-bit integers, kept in lowest terms with a positive denominator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace PN::Math {

class Fraction {
 public:
  // Normalised: the sign moves to the numerator, 0/d becomes 0/1, and both parts are divided
  // by their greatest common divisor. A zero denominator is kept as is (see IsZeroDivide).
  // A value whose lowest terms do not fit in 32 bits (INT_MIN / -1, 1 / INT_MIN) is replaced
  // by the nearest fraction whose parts are at most INT_MAX in size, with a log warning.
  Fraction(int n, int d);
  // n / 1. Implicit so that integers mix with fractions in arithmetic and comparisons.
  Fraction(int n);  // NOLINT(google-explicit-constructor)

  int Numerator() const { return numerator_; }
  int Denominator() const { return denominator_; }
  // The quotient as a float; +-infinity (or NaN for 0/0) when the denominator is 0.
  float Decimal() const;

  bool IsZeroDivide() const { return denominator_ == 0; }

  // Sign of this - other (-1, 0 or 1); an absent other orders below everything.
  int CompareTo(const Fraction& other) const;
  int CompareTo(const std::optional<Fraction>& other) const;

  std::size_t GetHashCode() const;
  // "n" when the denominator is 1, otherwise "n/d".
  std::string ToString() const;

  // Equal parts. Against an integer: denominator 1 and the same numerator. Absent values
  // compare through std::optional<Fraction> (both absent equal, one absent unequal).
  bool operator==(const Fraction&) const = default;

  friend Fraction operator+(const Fraction& a, const Fraction& b);
  friend Fraction operator-(const Fraction& a, const Fraction& b);
  friend Fraction operator*(const Fraction& a, const Fraction& b);
  friend Fraction operator/(const Fraction& a, const Fraction& b);

 private:
  struct Raw {};
  Fraction(Raw, int n, int d) : numerator_(n), denominator_(d) {}
  // Builds the normalised fraction of a wide numerator and denominator.
  static Fraction normalise_(__int128 n, __int128 d);

  int numerator_ = 0;
  int denominator_ = 1;
};

}  // namespace PN::Math

template <>
struct std::hash<PN::Math::Fraction> {
  std::size_t operator()(const PN::Math::Fraction& f) const noexcept { return f.GetHashCode(); }
};
