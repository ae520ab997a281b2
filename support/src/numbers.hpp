#pragma once

#include <bit>
#include <cmath>
#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>
#include <numbers>
#include <type_traits>
#include <utility>

inline namespace support {

template <std::floating_point F>
inline constexpr F pi = std::numbers::pi_v<F>;
template <std::floating_point F>
inline constexpr F tau = 2 * pi<F>;
template <std::floating_point F>
inline constexpr F infinity = std::numeric_limits<F>::infinity();
template <std::floating_point F>
inline constexpr F epsilon = std::numeric_limits<F>::epsilon();

/// Truncates toward zero. Values beyond the integer's range give its nearest end, and NaN gives 0.
template <std::integral To, std::floating_point From>
constexpr To saturating_cast(From value) {
  using Limits = std::numeric_limits<To>;
  if (value != value) return 0;
  if (value <= static_cast<From>(Limits::min())) return Limits::min();
  if (value >= static_cast<From>(Limits::max())) return Limits::max();
  return static_cast<To>(value);
}

template <std::integral To, std::integral From>
constexpr To saturating_cast(From value) {
  if (std::in_range<To>(value)) return static_cast<To>(value);
  return value > 0 ? std::numeric_limits<To>::max() : std::numeric_limits<To>::min();
}

template <std::integral I>
constexpr I saturating_add(I a, std::type_identity_t<I> b) {
  I sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<I>::max() : std::numeric_limits<I>::min();
}

template <std::integral I>
constexpr I saturating_sub(I a, std::type_identity_t<I> b) {
  I difference;
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b > 0 ? std::numeric_limits<I>::min() : std::numeric_limits<I>::max();
}

template <std::integral I>
constexpr I saturating_mul(I a, std::type_identity_t<I> b) {
  I product;
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  return (a > 0) == (b > 0) ? std::numeric_limits<I>::max() : std::numeric_limits<I>::min();
}

template <std::integral I>
constexpr I wrapping_add(I a, std::type_identity_t<I> b) {
  I sum;
  __builtin_add_overflow(a, b, &sum);
  return sum;
}

template <std::integral I>
constexpr I wrapping_sub(I a, std::type_identity_t<I> b) {
  I difference;
  __builtin_sub_overflow(a, b, &difference);
  return difference;
}

/// The remainder by a positive divisor that is never negative. For floats it can round up to the divisor itself.
template <class Number>
constexpr Number euclidean_remainder(Number value, std::type_identity_t<Number> divisor) {
  Number remainder;
  if constexpr (std::integral<Number>) {
    remainder = value % divisor;
  } else {
    remainder = std::fmod(value, divisor);
  }
  return remainder < 0 ? remainder + divisor : remainder;
}

/// An integer that sorts as the float does in the IEEE total order: -NaN, -inf, ..., -0, +0, ..., +inf, +NaN.
template <std::floating_point F>
constexpr auto total_order_key(F value) {
  using Key = std::conditional_t<sizeof(F) == 4, std::int32_t, std::int64_t>;
  const auto bits = std::bit_cast<Key>(value);
  return bits < 0 ? bits ^ std::numeric_limits<Key>::max() : bits;
}

template <std::floating_point F>
constexpr std::strong_ordering total_order(F a, F b) {
  return total_order_key(a) <=> total_order_key(b);
}

/// The smaller number, passing over a NaN as `std::fmin` does, but without a call into the maths library.
template <std::floating_point F>
constexpr F min_number(F a, F b) {
  return b < a || a != a ? b : a;
}

/// The larger number, passing over a NaN.
template <std::floating_point F>
constexpr F max_number(F a, F b) {
  return b > a || a != a ? b : a;
}

/// Into [0, 1], passing NaN on.
template <std::floating_point F>
constexpr F unit_clamp(F value) {
  return value < 0 ? F{0} : value > 1 ? F{1} : value;
}

template <std::floating_point F>
constexpr F finite_or_zero(F value) {
  return std::isfinite(value) ? value : F{0};
}

constexpr bool is_finite_positive(double value) { return value > 0.0 && value < infinity<double>; }
constexpr bool is_finite_non_negative(double value) { return value >= 0.0 && value < infinity<double>; }

template <class Number>
constexpr Number squared(Number value) {
  return value * value;
}

}  // namespace support
