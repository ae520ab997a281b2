#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "support/json/secrecy.hpp"

inline namespace support {
namespace json {

/// Ends a read from however deep inside the document. It never leaves `json::read`, which returns its message.
struct Refusal {
  std::string message;
};

enum class Token { Null, Boolean, Number, String, Array, Object };

/// Pulls the values of a strict RFC 8259 document in order, without building a tree. Each `expected` completes the
/// message "invalid type: ..., expected " for a value of another type.
class Reader {
 public:
  explicit Reader(std::string_view text, Secrecy secrecy = Secrecy::Public);
  Reader(const Reader&) = delete;
  ~Reader();

  /// What the next value is, without taking it.
  Token peek();

  /// Takes the next value if it is null.
  bool take_null();

  bool boolean();

  template <std::integral I>
  I integer() {
    using Limits = std::numeric_limits<I>;
    return static_cast<I>(integer_bits(Limits::min(), Limits::max(), 8 * sizeof(I)));
  }

  /// The nearest value of that width; a magnitude beyond its range is infinite.
  template <std::floating_point F>
  F real();

  /// The text of a number, as the document writes it.
  std::string_view number();

  /// Valid until the next string or key is read.
  std::string_view string(std::string_view expected = "a string");

  /// Calls `read_element()` at each element.
  template <class ReadElement>
  void array(std::string_view expected, ReadElement read_element) {
    open('[', expected);
    for (bool first = true; has_next(']', first); first = false) read_element();
    close(']');
  }

  /// An array of at most `capacity` elements: calls `read_element(index)` at each, and returns how many there were.
  template <class ReadElement>
  std::size_t bounded_array(std::string_view expected, std::size_t capacity, ReadElement read_element) {
    open('[', expected);
    std::size_t count = 0;
    while (count < capacity && has_next(']', count == 0)) read_element(count++);
    close(']');
    return count;
  }

  /// Calls `read_member(key)` at each member's value.
  template <class ReadMember>
  void object(std::string_view expected, ReadMember read_member) {
    open('{', expected);
    for (bool first = true; has_next('}', first); first = false) read_member(key());
    close('}');
  }

  /// Takes the next value, whatever it is, and checks it as strictly as any other.
  void skip();

  /// Requires that only white space is left.
  void finish();

  /// Ends the read with this message and the current line and column.
  [[noreturn]] void refuse(std::string_view message) const;
  [[noreturn]] void refuse_type(std::string_view expected);
  [[noreturn]] void refuse_length(std::size_t length, std::string_view expected) const;
  [[noreturn]] void refuse_field(std::string_view key, std::span<const std::string_view> known) const;
  [[noreturn]] void refuse_variant(std::string_view name, std::span<const std::string_view> known) const;

 private:
  struct Number {
    std::string_view text;
    bool is_integer;
  };

  /// Moves to the next character that is not white space and returns it, or 0 at the end of the text.
  char next_symbol() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\t' || *at_ == '\r')) ++at_;
    return at_ == end_ ? '\0' : *at_;
  }

  bool take(char character) {
    if (at_ == end_ || *at_ != character) return false;
    ++at_;
    return true;
  }

  void open(char bracket, std::string_view expected);
  bool has_next(char closing_bracket, bool first);
  void close(char bracket);
  std::string_view key();

  void scan_word(std::string_view word);
  void scan_digits();
  Number scan_number();
  std::string_view scan_string();
  std::string_view scan_unescaped_run();
  char32_t scan_escape();
  char32_t scan_code_unit();
  std::uint64_t integer_bits(std::int64_t min, std::uint64_t max, std::size_t width);

  std::string describe_number(const Number& number) const;
  std::string describe_next_value();
  [[noreturn]] void refuse_next_character(std::string_view message, std::string_view inside);

  const char* begin_;
  const char* at_;
  const char* end_;
  Secrecy secrecy_;
  int depth_ = 0;
  std::string unescaped_;
};

}  // namespace json
}  // namespace support
