#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

inline namespace support {
namespace text {

struct Character {
  char32_t code;
  std::size_t size;  ///< bytes of its encoding
};

/// The character that the text starts with; none if the text is empty or does not start with well-formed UTF-8.
std::optional<Character> first_character(std::string_view text);

void append_character(std::string& text, char32_t code);

bool is_utf8(std::string_view text);

/// How many Unicode scalar values a UTF-8 text holds.
std::size_t character_count(std::string_view text);

/// At most the first `count` characters.
std::string_view first_characters(std::string_view text, std::size_t count);

/// Without the Unicode white space at either end.
std::string_view trim(std::string_view text);

/// Control characters are those below U+0020 and from U+007F to U+009F.
bool has_control_characters(std::string_view text);

/// Safe to show on a terminal: without control characters, format characters (those that join, hide or turn text
/// around, and the line and paragraph separators) and malformed bytes.
std::string without_control_characters(std::string_view text);

/// In double quotes for a message, with quotes, backslashes and control characters escaped.
std::string quoted(std::string_view text);

inline constexpr std::size_t max_logged_characters = 200;

/// Text from outside as a log line shows it: like `quoted`, with format characters escaped too (U+202E as
/// `\u{202e}`), and cut after `max_logged_characters` with a note of how long it was.
std::string log_quoted(std::string_view text);

constexpr bool is_ascii_alphanumeric(char letter) {
  return (letter >= '0' && letter <= '9') || (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
}

std::string ascii_lowercase(std::string_view text);

/// "JetFuel" as "jet_fuel".
std::string snake_case(std::string_view upper_camel_case);

}  // namespace text
}  // namespace support
