/*
 * Parses JSON by moving one cursor, at_, forward through a text that the caller keeps alive.
 * Public methods skip white space, judge the next value by its first character and leave the rest
 * to the scan functions; the array and object templates drive open, has_next, key and close around
 * the caller's callbacks. Strings come back as views into the text, or into unescaped_ when they
 * hold an escape, so a later string may overwrite them. The first mistake throws a Refusal whose
 * position is worked out from at_, and the reader is not meant to go on after it.
 */
#include "support/json/reader.hpp"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include <fmt/format.h>

#include "support/crypto.hpp"
#include "support/text.hpp"

inline namespace support {
namespace json {
namespace {

// Each level of nesting costs stack in skip and in the codecs, so the 128th open bracket is
// refused.
constexpr int max_depth = 127;

bool is_digit(char character) { return character >= '0' && character <= '9'; }

/// A message names what it found, but a hostile document does not get to choose its size.
std::string excerpt(std::string_view found) {
  constexpr std::size_t max_size = 256;
  if (found.size() <= max_size) return std::string(found);
  // Cutting at a fixed byte could split a character. If one of three bytes starts at byte 255,
  // byte 256 is in its middle, so the cut moves back to 255.
  std::size_t size = max_size;
  while (!text::first_character(found.substr(size))) --size;
  return fmt::format("{}...", found.substr(0, size));
}

// Gives "nothing" for no names, then `a`, then `a` or `b`, and from three names on: one of `a`,
// `b`, `c`.
std::string choices(std::span<const std::string_view> names) {
  if (names.empty()) return "nothing";
  if (names.size() <= 2) return fmt::format("`{}`", fmt::join(names, "` or `"));
  return fmt::format("one of `{}`", fmt::join(names, "`, `"));
}

std::string_view container_name(char closing_bracket) { return closing_bracket == ']' ? "a list" : "an object"; }

}  // namespace

Reader::Reader(std::string_view text, Secrecy secrecy)
    : begin_(text.begin()), at_(text.begin()), end_(text.end()), secrecy_(secrecy) {
  // A buffer that never has to grow leaves no copies in freed memory.
  if (secrecy_ == Secrecy::Confidential) unescaped_.reserve(text.size());
}

Reader::~Reader() {
  // The whole capacity is wiped, not just the size, as a longer string read earlier may have left
  // bytes behind the current one.
  if (secrecy_ == Secrecy::Confidential) crypto::wipe(unescaped_.data(), unescaped_.capacity());
}

// Moves past white space only and judges by one character, so "nul" counts as Null here and fails
// once it is scanned. At the end of the text the symbol is 0, which lands in the default case and
// is reported as an EOF.
Token Reader::peek() {
  const char symbol = next_symbol();
  if (is_digit(symbol) || symbol == '-') return Token::Number;
  switch (symbol) {
    case '"': return Token::String;
    case '[': return Token::Array;
    case '{': return Token::Object;
    case 'n': return Token::Null;
    case 't':
    case 'f': return Token::Boolean;
    default: refuse_next_character("expected value", "a value");
  }
}

bool Reader::take_null() {
  if (next_symbol() != 'n') return false;
  scan_word("null");
  return true;
}

bool Reader::boolean() {
  if (peek() != Token::Boolean) refuse_type("a boolean");
  const bool value = *at_ == 't';
  scan_word(value ? "true" : "false");
  return value;
}

// Serves all integer types from one function: the result is the value's two's complement bits,
// which integer<I> casts down to its width.
std::uint64_t Reader::integer_bits(std::int64_t min, std::uint64_t max, std::size_t width) {
  const auto type_name = [&] { return fmt::format("{}{}", min < 0 ? 'i' : 'u', width); };
  if (peek() != Token::Number) refuse_type(type_name());
  Number number = scan_number();

  const bool negative = number.text[0] == '-';
  std::uint64_t magnitude = 0;
  // from_chars gets the digits without the minus sign. A magnitude beyond 64 bits fails here and
  // is then reported as floating point, just as 1.5 and 1e3 are.
  number.is_integer &= std::from_chars(number.text.begin() + negative, number.text.end(), magnitude).ec == std::errc{};
  if (!number.is_integer) refuse(fmt::format("invalid type: {}, expected {}", describe_number(number), type_name()));
  // Negating min as an unsigned number gives its magnitude: -128 becomes 128, so an i8 accepts
  // -128 and refuses -129. For unsigned types that limit is 0, which lets -0 through and refuses
  // -1.
  if (magnitude > (negative ? -static_cast<std::uint64_t>(min) : max)) {
    refuse(fmt::format("invalid value: {}, expected {}", describe_number(number), type_name()));
  }
  return negative ? -magnitude : magnitude;
}

template <std::floating_point F>
F Reader::real() {
  if (peek() != Token::Number) refuse_type(sizeof(F) == 4 ? "f32" : "f64");
  const std::string_view digits = scan_number().text;
  F value;
  if (std::from_chars(digits.begin(), digits.end(), value).ec == std::errc{}) return value;

  // Out of range, and only the C library says on which side.
  const std::string terminated(digits);
  // Each width has its own function, since going through double would round a float twice. A
  // number such as 1e400 comes back as infinity and is not refused.
  if constexpr (std::same_as<F, float>) {
    return std::strtof(terminated.c_str(), nullptr);
  } else {
    return std::strtod(terminated.c_str(), nullptr);
  }
}

// The template's body is in this source file, so other files can link against these two widths
// alone.
template float Reader::real();
template double Reader::real();

std::string_view Reader::number() {
  if (peek() != Token::Number) refuse_type("a number");
  return scan_number().text;
}

std::string_view Reader::string(std::string_view expected) {
  if (next_symbol() != '"') refuse_type(expected);
  return scan_string();
}

// Containers recurse through their callbacks, with open limiting the depth. Their expected text is
// empty because peek has already settled the type. Skipped strings are unescaped like others,
// which ends earlier views into the buffer.
void Reader::skip() {
  switch (peek()) {
    case Token::Null: take_null(); break;
    case Token::Boolean: boolean(); break;
    case Token::Number: scan_number(); break;
    case Token::String: scan_string(); break;
    case Token::Array: array("", [this] { skip(); }); break;
    case Token::Object: object("", [this](std::string_view) { skip(); }); break;
  }
}

void Reader::finish() {
  next_symbol();
  if (at_ != end_) refuse_next_character("trailing characters", "");
}

void Reader::open(char bracket, std::string_view expected) {
  if (next_symbol() != bracket) refuse_type(expected);
  ++at_;
  // close lowers the depth again, so it counts the brackets now open and not all those read.
  if (++depth_ > max_depth) refuse("recursion limit exceeded");
}

// Leaves the closing bracket for close to take. On true, the cursor stands at the next element or
// key.
bool Reader::has_next(char closing_bracket, bool first) {
  if (next_symbol() == closing_bracket) return false;
  // A first element has no comma before it. At the end of the text this falls through, so that the
  // missing comma is reported as an EOF.
  if (first && at_ != end_) return true;
  if (!take(',')) {
    refuse_next_character(fmt::format("expected `,` or `{}`", closing_bracket), container_name(closing_bracket));
  }
  if (next_symbol() == closing_bracket) refuse_next_character("trailing comma", "");
  return true;
}

void Reader::close(char bracket) {
  next_symbol();
  if (!take(bracket)) {
    // After array and object the bracket is known to be there, so this path belongs to
    // bounded_array, which stops at its capacity. With a capacity of 2, [1,2,] has a trailing
    // comma and [1,2,3] has trailing characters.
    const bool after_comma = take(',') && next_symbol() == bracket;
    refuse_next_character(after_comma ? "trailing comma" : "trailing characters", container_name(bracket));
  }
  --depth_;
}

std::string_view Reader::key() {
  if (next_symbol() != '"') refuse_next_character("key must be a string", "an object");
  const std::string_view name = scan_string();
  next_symbol();
  if (!take(':')) refuse_next_character("expected `:`", "an object");
  return name;
}

// Does not look at what follows the word: in "nullx" the x is refused by whatever reads on, such
// as finish or has_next.
void Reader::scan_word(std::string_view word) {
  for (const char letter : word) {
    if (!take(letter)) refuse_next_character(fmt::format("expected `{}`", word), "a value");
  }
}

// Demands at least one digit, which is what refuses "-", "1." and "1e".
void Reader::scan_digits() {
  const char* const first = at_;
  at_ = std::find_if_not(at_, end_, [](char character) { return is_digit(character); });
  if (at_ == first) refuse_next_character("invalid number", "a value");
}

Reader::Number Reader::scan_number() {
  const char* const start = at_;
  take('-');
  const char* const whole_part = at_;
  scan_digits();
  // A leading zero has to stand alone: 0, -0 and 0.5 pass, 01 does not.
  if (*whole_part == '0' && at_ - whole_part > 1) refuse("invalid number");

  const char* const whole_part_end = at_;
  if (take('.')) scan_digits();
  if (take('e') || take('E')) {
    if (!take('+')) take('-');
    scan_digits();
  }
  return {{start, at_}, at_ == whole_part_end};
}

std::string_view Reader::scan_string() {
  ++at_;
  const std::string_view run = scan_unescaped_run();
  // Without an escape the string is a view straight into the text, and nothing is copied.
  if (take('"')) return run;

  unescaped_ = run;
  while (take('\\')) {
    text::append_character(unescaped_, scan_escape());
    unescaped_ += scan_unescaped_run();
  }
  // A run ends at a quote, a backslash, a control character or the end of the text. The first two
  // are dealt with by now, and refuse_next_character tells the last two apart.
  if (!take('"')) refuse_next_character("control character found while parsing a string", "a string");
  return unescaped_;
}

std::string_view Reader::scan_unescaped_run() {
  const auto is_plain_ascii = [](unsigned char byte) {
    return byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\';
  };
  const char* const start = at_;
  while (true) {
    at_ = std::find_if_not(at_, end_, is_plain_ascii);
    // An ASCII character that stops the run is left for the caller to judge. Larger bytes are
    // decoded just to check them and stay in the run as they are.
    if (at_ == end_ || static_cast<unsigned char>(*at_) < 0x80) return {start, at_};
    const auto character = text::first_character({at_, end_});
    if (!character) refuse_next_character("invalid unicode code point", "");
    at_ += character->size;
  }
}

char32_t Reader::scan_escape() {
  // The two strings match by position: n is at index 5 in the first, and the line feed at index 5
  // in the second.
  constexpr std::string_view letters = "\"\\/bfnrt";
  constexpr std::string_view meanings = "\"\\/\b\f\n\r\t";
  for (std::size_t index = 0; index < letters.size(); ++index) {
    if (take(letters[index])) return meanings[index];
  }

  const char32_t unit = scan_code_unit();
  if (unit < 0xD800 || unit > 0xDFFF) return unit;
  // Only a high surrogate may go on to a second escape. In all other cases the low unit is 0,
  // which the range check refuses. D83D with DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
  const char32_t low_unit = unit < 0xDC00 && take('\\') ? scan_code_unit() : 0;
  if (low_unit < 0xDC00 || low_unit > 0xDFFF) refuse("lone surrogate in hex escape");
  return 0x10000 + ((unit - 0xD800) << 10) + (low_unit - 0xDC00);
}

char32_t Reader::scan_code_unit() {
  constexpr std::ptrdiff_t digit_count = 4;
  if (!take('u')) refuse_next_character("invalid escape", "a string");
  std::uint32_t unit = 0;
  const char* const start = at_;
  at_ = std::from_chars(at_, at_ + std::min(digit_count, end_ - at_), unit, 16).ptr;
  // from_chars stops at the first character that is not a hex digit, so a short count covers both
  // a bad digit and a text that ends early.
  if (at_ - start != digit_count) refuse_next_character("invalid escape", "a string");
  return unit;
}

std::string Reader::describe_number(const Number& number) const {
  const std::string kind = number.is_integer ? "integer" : "floating point";
  return secrecy_ == Secrecy::Confidential ? kind : fmt::format("{} `{}`", kind, excerpt(number.text));
}

// Takes a scalar but does not enter a container, so the reported position is behind the one and in
// front of the other's bracket.
std::string Reader::describe_next_value() {
  switch (peek()) {
    case Token::Null: take_null(); return "null";
    case Token::Boolean: return fmt::format("boolean `{}`", boolean());
    case Token::Number: return describe_number(scan_number());
    case Token::Array: return "sequence";
    case Token::Object: return "map";
    case Token::String: break;
  }
  const std::string_view found = scan_string();
  return secrecy_ == Secrecy::Confidential ? "string" : "string " + text::quoted(excerpt(found));
}

void Reader::refuse(std::string_view message) const {
  const std::string_view read(begin_, at_);
  // Without a line feed rfind returns npos, and adding 1 wraps it to 0, the start of the first
  // line. Columns count bytes, not characters.
  const std::size_t line_start = read.rfind('\n') + 1;
  throw Refusal{
      fmt::format("{} at line {} column {}", message, 1 + std::ranges::count(read, '\n'), read.size() - line_start)};
}

void Reader::refuse_next_character(std::string_view message, std::string_view inside) {
  if (at_ == end_) refuse(fmt::format("EOF while parsing {}", inside));
  // Stepping over the offending character makes it the one that the column names, counted from 1.
  ++at_;
  refuse(message);
}

void Reader::refuse_type(std::string_view expected) {
  refuse(fmt::format("invalid type: {}, expected {}", describe_next_value(), expected));
}

void Reader::refuse_length(std::size_t length, std::string_view expected) const {
  refuse(fmt::format("invalid length {}, expected {}", length, expected));
}

void Reader::refuse_field(std::string_view key, std::span<const std::string_view> known) const {
  refuse(fmt::format("unknown field `{}`, expected {}", excerpt(key), choices(known)));
}

void Reader::refuse_variant(std::string_view name, std::span<const std::string_view> known) const {
  // The name is a value from the document, so a confidential read lists just the names it would
  // have accepted.
  if (secrecy_ == Secrecy::Confidential) refuse(fmt::format("unknown variant, expected {}", choices(known)));
  refuse(fmt::format("unknown variant `{}`, expected {}", excerpt(name), choices(known)));
}

}  // namespace json
}  // namespace support
