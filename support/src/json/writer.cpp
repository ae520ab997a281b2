/*
 * Writes JSON text into one growing buffer. `place_` remembers what came last, and from it
 * `begin_value` decides on a comma and a line break before each value or key, so every value has
 * to pass through it. The buffer is larger than the text: `room_for` gives the free space, the
 * writing code advances `size_`, and `finish` cuts off the rest.
 */
#include "support/json/writer.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <concepts>

#include <fmt/core.h>

#include "support/crypto.hpp"
#include "support/decimal.hpp"

inline namespace support {
namespace json {

template <class Number>
void Writer::number(Number value) {
  begin_value();
  // Digits are written straight into the buffer, and `size_` then grows by the characters used,
  // not by the room asked for.
  char* const start = room_for(decimal::max_compact_size);
  if constexpr (std::integral<Number>) {
    size_ += std::to_chars(start, start + decimal::max_compact_size, value).ptr - start;
  } else {
    size_ += decimal::write_compact(start, value) - start;
  }
}

void Writer::integer(std::int64_t value) { number(value); }
void Writer::integer(std::uint64_t value) { number(value); }
void Writer::real(float value) { std::isfinite(value) ? number(value) : null(); }
void Writer::real(double value) { std::isfinite(value) ? number(value) : null(); }

void Writer::string(std::string_view value) {
  // The byte is taken as unsigned so that UTF-8 passes unescaped: 0xC3 is 195 here, but would be
  // negative, and so below 0x20, as a signed char.
  const auto needs_escape = [](unsigned char byte) { return byte < 0x20 || byte == '"' || byte == '\\'; };
  begin_value();
  append("\"");
  for (const char* run = value.begin();;) {
    // Copies whole runs between escapes: a"b gives the run a, an escaped quote, then the run b. A
    // run may be empty.
    const char* const run_end = std::find_if(run, value.end(), needs_escape);
    append({run, run_end});
    if (run_end == value.end()) break;
    append_escape(*run_end);
    run = run_end + 1;
  }
  append("\"");
}

void Writer::append_escape(char character) {
  switch (character) {
    case '"': return append("\\\"");
    case '\\': return append("\\\\");
    case '\b': return append("\\b");
    case '\f': return append("\\f");
    case '\n': return append("\\n");
    case '\r': return append("\\r");
    case '\t': return append("\\t");
    default: return append(fmt::format("\\u{:04x}", int{character}));
  }
}

void Writer::open(char bracket) {
  raw({&bracket, 1});
  ++depth_;
  // Set after `raw`, which leaves AfterValue and would put a comma before the first element.
  place_ = Place::AfterBracket;
}

void Writer::close(char bracket) {
  --depth_;
  // An empty array or object is still AfterBracket and closes on the same line, as []. The depth
  // drops first, so the bracket lines up with the line that opened it.
  if (pretty_ && place_ == Place::AfterValue) begin_line();
  append({&bracket, 1});
  place_ = Place::AfterValue;
}

void Writer::begin_line() {
  append("\n");
  const std::size_t indent = 2 * depth_;
  std::fill_n(room_for(indent), indent, ' ');
  size_ += indent;
}

void Writer::grow(std::size_t count) {
  constexpr std::size_t least_size = 256;
  // At least doubles, so that many small appends cost few copies. An empty buffer asked for 10
  // characters gets 0 + 10 + 256 = 266.
  const std::size_t size = std::max(2 * buffer_.size(), size_ + count + least_size);
  std::string larger;
  larger.resize_and_overwrite(size, [&](char* characters, std::size_t) {
    buffer_.copy(characters, size_);
    return size;
  });
  // The old characters must be wiped before the assignment below gives up their memory.
  if (secrecy_ == Secrecy::Confidential) crypto::wipe(buffer_.data(), size_);
  buffer_ = std::move(larger);
}

}  // namespace json
}  // namespace support
