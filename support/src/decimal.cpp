#include "support/decimal.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

inline namespace support {
namespace decimal {
namespace {

/// A magnitude as d.ddd times a power of ten. The fixed form of `to_chars` is no use in its place: it spells out the
/// binary value of a large float, so that 1e12f becomes 999999995904.
class Digits {
 public:
  template <class Float>
  explicit Digits(Float value) {
    char* const end = std::to_chars(text_, std::end(text_), std::abs(value), std::chars_format::scientific).ptr;
    char* const mark = end[-4] == 'e' ? end - 4 : end - 5;
    for (const char digit : std::string_view(mark + 2, end)) exponent_ = 10 * exponent_ + (digit - '0');
    if (mark[1] == '-') exponent_ = -exponent_;

    // The leading digit moves onto the decimal point, which joins the digits up.
    const bool has_point = text_[1] == '.';
    if (has_point) text_[1] = text_[0];
    digits_ = {text_ + has_point, mark};
  }

  int exponent() const { return exponent_; }
  bool is_whole() const { return exponent_ + 1 >= std::ssize(digits_); }

  char* write_fixed(char* out) const {
    const int whole_digits = exponent_ + 1;
    if (is_whole()) return std::fill_n(append(out, digits_), whole_digits - std::ssize(digits_), '0');
    if (whole_digits <= 0) return append(std::fill_n(append(out, "0."), -whole_digits, '0'), digits_);
    return append(append(append(out, digits_.substr(0, whole_digits)), "."), digits_.substr(whole_digits));
  }

  char* write_scientific(char* out) const {
    *out++ = digits_[0];
    if (digits_.size() > 1) out = append(append(out, "."), digits_.substr(1));
    *out++ = 'e';
    return std::to_chars(out, out + 4, exponent_).ptr;
  }

 private:
  static char* append(char* out, std::string_view text) { return std::ranges::copy(text, out).out; }

  char text_[max_compact_size];
  std::string_view digits_;
  int exponent_ = 0;
};

template <class Float>
char* write_compact(char* out, Float value, int least_fixed_exponent, int greatest_fixed_exponent) {
  if (std::signbit(value)) *out++ = '-';
  const Digits digits(value);
  if (digits.exponent() < least_fixed_exponent || digits.exponent() > greatest_fixed_exponent) {
    return digits.write_scientific(out);
  }
  out = digits.write_fixed(out);
  return digits.is_whole() ? std::copy_n(".0", 2, out) : out;
}

template <class Float>
std::string plain_text(Float value) {
  if (std::isnan(value)) return "NaN";
  std::string text = std::signbit(value) ? "-" : "";
  if (std::isinf(value)) return text + "inf";
  char longest[352];  // the smallest double has 323 zeros before its digits
  return text.append(longest, Digits(value).write_fixed(longest));
}

}  // namespace

char* write_compact(char* out, float value) { return write_compact(out, value, -6, 12); }
char* write_compact(char* out, double value) { return write_compact(out, value, -5, 15); }

std::string plain(float value) { return plain_text(value); }
std::string plain(double value) { return plain_text(value); }

}  // namespace decimal
}  // namespace support
