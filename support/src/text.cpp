/*
 * Decodes, encodes and cleans UTF-8 text. `first_character` is the one strict decoder: `is_utf8`
 * stops where it fails, while `for_each_character` puts a replacement character there and goes on,
 * so trimming, filtering and quoting work on malformed text too. Counting and cutting don't
 * decode; they look only for bytes that begin a character.
 */
#include "support/text.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>

#include <fmt/core.h>

inline namespace support {
namespace text {
namespace {

constexpr char32_t replacement_character = 0xFFFD;

// Continuation bytes have the form 10xxxxxx, which no first byte of a character has.
bool is_continuation(char byte) { return (byte & 0xC0) == 0x80; }
bool is_control(char32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

/// The invisible characters that shape, join or turn the text around them (Unicode's format characters), and the two
/// separators that break a line.
bool is_format(char32_t code) {
  constexpr std::pair<char32_t, char32_t> ranges[] = {
      {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
      {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x2028, 0x202E},
      {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
      {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
      {0xE0020, 0xE007F}};
  return std::ranges::any_of(ranges, [&](const auto& range) { return code >= range.first && code <= range.second; });
}

bool is_hidden(char32_t code) { return is_control(code) || is_format(code); }
bool is_ascii_uppercase(char letter) { return letter >= 'A' && letter <= 'Z'; }
char to_ascii_lowercase(char letter) { return is_ascii_uppercase(letter) ? static_cast<char>(letter + 32) : letter; }

bool is_white_space(char32_t code) {
  constexpr std::u32string_view others = U" \x85\xA0\x1680\x2028\x2029\x202F\x205F\x3000";
  return (code >= 0x09 && code <= 0x0D) || (code >= 0x2000 && code <= 0x200A) || others.contains(code);
}

/// Visits each character with the bytes that spell it. A malformed byte counts as one replacement character.
template <class Visit>
void for_each_character(std::string_view text, Visit visit) {
  while (!text.empty()) {
    // Stepping over a single byte guarantees progress and loses no good character after it: E2 82
    // 61 gives two replacements, then "a".
    const auto [code, size] = first_character(text).value_or(Character{replacement_character, 1});
    visit(code, text.substr(0, size));
    text.remove_prefix(size);
  }
}

/// Appends the character as `quoted` shows it, with every character that `escapes` picks written as its code.
template <class Escapes>
void append_quoted(std::string& shown, char32_t code, Escapes escapes) {
  // These short forms come before `escapes` is asked. Quotes and backslashes must be escaped in
  // any case, or the text could seem to end early or to hold an escape of its own.
  switch (code) {
    case '"': shown += "\\\""; return;
    case '\\': shown += "\\\\"; return;
    case '\0': shown += "\\0"; return;
    case '\t': shown += "\\t"; return;
    case '\n': shown += "\\n"; return;
    case '\r': shown += "\\r"; return;
  }
  if (escapes(code)) {
    shown += fmt::format("\\u{{{:x}}}", std::uint32_t{code});
  } else {
    append_character(shown, code);
  }
}

}  // namespace

std::optional<Character> first_character(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const auto lead = static_cast<std::uint8_t>(text[0]);
  if (lead < 0x80) return Character{lead, 1};

  // The leading ones of the first byte give the length: 0xE2 is 11100010, so three bytes. A count
  // of 1 is a stray continuation byte.
  const auto size = static_cast<std::size_t>(std::countl_one(lead));
  if (size < 2 || size > 4 || size > text.size()) return std::nullopt;
  // Keeps the lead's payload bits, to which each further byte adds six. E2 82 AC goes from 0x2 to
  // 0x82 to 0x20AC.
  char32_t code = lead & (0x7F >> size);
  for (const char byte : text.substr(1, size - 1)) {
    if (!is_continuation(byte)) return std::nullopt;
    code = code << 6 | (byte & 0x3F);
  }

  // Indexed by size, to refuse spellings longer than needed: C0 80 decodes to 0, but two bytes
  // start at 0x80.
  constexpr char32_t smallest_of_size[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool is_surrogate = code >= 0xD800 && code <= 0xDFFF;
  if (code < smallest_of_size[size] || code > 0x10FFFF || is_surrogate) return std::nullopt;
  return Character{code, size};
}

// Expects a valid code point and does not check it. 0x20AC needs two continuation bytes: the lead
// is 0xE0 | 0x2 = 0xE2, then 82 and AC follow, highest bits first.
void append_character(std::string& text, char32_t code) {
  constexpr std::uint8_t lead_marks[] = {0x00, 0xC0, 0xE0, 0xF0};
  int continuations = (code >= 0x80) + (code >= 0x800) + (code >= 0x10000);
  text += static_cast<char>(lead_marks[continuations] | code >> 6 * continuations);
  while (continuations-- > 0) text += static_cast<char>(0x80 | (code >> 6 * continuations & 0x3F));
}

bool is_utf8(std::string_view text) {
  while (const auto character = first_character(text)) text.remove_prefix(character->size);
  return text.empty();
}

std::size_t character_count(std::string_view text) {
  // Every character has exactly one byte that is not a continuation, so this is exact for valid
  // UTF-8.
  return text.size() - std::ranges::count_if(text, is_continuation);
}

std::string_view first_characters(std::string_view text, std::size_t count) {
  // `count` falls only at the start of a character, so the cut never splits one. With a count of
  // 2, "a€b" stops at "b" and keeps four bytes.
  const auto is_past_count = [&](char byte) { return !is_continuation(byte) && count-- == 0; };
  return {text.begin(), std::find_if(text.begin(), text.end(), is_past_count)};
}

std::string_view trim(std::string_view text) {
  const char* begin = nullptr;
  const char* end = nullptr;
  for_each_character(text, [&](char32_t code, std::string_view spelling) {
    if (is_white_space(code)) return;
    // `spelling` points into `text`, so the first and last visible characters mark out the result,
    // and white space between them stays.
    if (!begin) begin = spelling.begin();
    end = spelling.end();
  });
  // Text without a visible character leaves both null, which makes an empty view.
  return {begin, end};
}

bool has_control_characters(std::string_view text) {
  bool found = false;
  for_each_character(text, [&](char32_t code, std::string_view) { found |= is_control(code); });
  return found;
}

std::string without_control_characters(std::string_view text) {
  std::string shown;
  for_each_character(text, [&](char32_t code, std::string_view) {
    // Drops format characters as well, which `has_control_characters` does not report. Malformed
    // bytes come out as U+FFFD.
    if (!is_hidden(code)) append_character(shown, code);
  });
  return shown;
}

std::string quoted(std::string_view text) {
  std::string shown = "\"";
  for_each_character(text, [&](char32_t code, std::string_view) { append_quoted(shown, code, is_control); });
  return shown + '"';
}

std::string log_quoted(std::string_view text) {
  const std::size_t count = character_count(text);
  // The cut comes before the escaping, so the limit counts characters of the original and the
  // quoted form may be longer.
  const std::string_view kept = first_characters(text, max_logged_characters);
  std::string shown = "\"";
  // Unlike `quoted`, this also escapes format characters, so that text which would turn or break a
  // log line shows as codes.
  for_each_character(kept, [&](char32_t code, std::string_view) { append_quoted(shown, code, is_hidden); });
  shown += '"';
  if (kept.size() < text.size()) shown += fmt::format(" (cut to {} of {} characters)", max_logged_characters, count);
  return shown;
}

std::string ascii_lowercase(std::string_view text) {
  std::string lowered(text);
  // Bytes of multi-byte characters lie outside A to Z, so UTF-8 text stays intact.
  std::ranges::transform(lowered, lowered.begin(), to_ascii_lowercase);
  return lowered;
}

std::string snake_case(std::string_view upper_camel_case) {
  std::string name;
  for (const char letter : upper_camel_case) {
    // Each capital starts a word, even within a run: "LNG" becomes "l_n_g".
    if (is_ascii_uppercase(letter) && !name.empty()) name += '_';
    name += to_ascii_lowercase(letter);
  }
  return name;
}

}  // namespace text
}  // namespace support
