/*
 * Converts bytes to Base64 text and back for two alphabets, which differ in their last two symbols
 * and in padding. Both share the same encoder and decoder, which take the alphabet as an argument.
 * Decoding checks the whole text first, so the loop that rebuilds the bytes needs no checks of its
 * own.
 */
#include "support/base64.hpp"

#include <array>

inline namespace support {
namespace base64 {
namespace {

// Real values end at 63, so this cannot be mistaken for one.
constexpr std::uint8_t no_value = 0xFF;

struct Alphabet {
  constexpr Alphabet(std::string_view symbols, bool padded) : symbols(symbols), padded(padded) {
    values.fill(no_value);
    for (std::uint8_t value = 0; value < 64; ++value) values[symbols[value]] = value;
  }

  std::uint8_t value_of(char symbol) const { return values[static_cast<std::uint8_t>(symbol)]; }

  std::string_view symbols;
  bool padded;
  std::array<std::uint8_t, 256> values;
};

constexpr Alphabet standard("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/", true);
constexpr Alphabet url("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_", false);

std::size_t padding_after(std::size_t symbol_count, const Alphabet& alphabet) {
  // The outer modulo turns 4 into 0 for full groups; 2 symbols left over need two signs, and 3
  // need one.
  return alphabet.padded ? (4 - symbol_count % 4) % 4 : 0;
}

std::string encode_with(ByteView bytes, const Alphabet& alphabet) {
  // Rounds up to whole 6-bit symbols: 1 byte gives 2, 2 bytes give 3 and 3 bytes give 4.
  const std::size_t symbol_count = (4 * bytes.size() + 2) / 3;
  // The text starts out as padding signs, and the groups overwrite all but the real padding.
  std::string text(symbol_count + padding_after(symbol_count, alphabet), '=');
  char* out = text.data();
  const auto write_group = [&](std::uint32_t group, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) *out++ = alphabet.symbols[group >> (18 - 6 * i) & 63];
  };
  for (; bytes.size() >= 3; bytes = bytes.subspan(3)) write_group(bytes[0] << 16 | bytes[1] << 8 | bytes[2], 4);
  if (bytes.size() == 2) write_group(bytes[0] << 16 | bytes[1] << 8, 3);
  if (bytes.size() == 1) write_group(bytes[0] << 16, 2);
  return text;
}

/// The symbols of a well-formed text, without its padding.
Result<std::string_view> checked_symbols(std::string_view text, const Alphabet& alphabet) {
  // If the text is empty or all padding, the search gives npos, and adding 1 wraps it to 0, which
  // leaves no symbols.
  const std::string_view symbols = text.substr(0, text.find_last_not_of('=') + 1);
  const auto byte_at = [&](std::size_t offset) { return int{static_cast<std::uint8_t>(text[offset])}; };
  const auto invalid_symbol = [&](std::size_t offset) {
    return failure("Invalid symbol {}, offset {}.", byte_at(offset), offset);
  };

  // A padding sign between symbols also fails here, since it has no value in either alphabet.
  for (std::size_t offset = 0; offset < symbols.size(); ++offset) {
    if (alphabet.value_of(symbols[offset]) == no_value) return invalid_symbol(offset);
  }
  const std::size_t padding = text.size() - symbols.size();
  const std::size_t last_group = symbols.size() % 4;
  if (padding > 0 && last_group < 2) return invalid_symbol(symbols.size());
  // One symbol left over carries 6 bits, too few for a byte.
  if (last_group == 1) return failure("Invalid input length: {}", symbols.size());
  if (padding != padding_after(symbols.size(), alphabet)) return failure("Invalid padding");

  // Two symbols carry 12 bits for one byte, leaving 4 unused; three carry 18 for two bytes,
  // leaving 2. They must be zero: "QR==" is refused because it would give the same byte as "QQ==".
  constexpr std::uint8_t unused_bits[] = {0, 0, 0b1111, 0b11};
  if (last_group > 0 && (alphabet.value_of(symbols.back()) & unused_bits[last_group]) != 0) {
    return failure("Invalid last symbol {}, offset {}.", byte_at(symbols.size() - 1), symbols.size() - 1);
  }
  return symbols;
}

Result<Bytes> decode_with(std::string_view text, const Alphabet& alphabet) {
  std::string_view symbols = QM_TRY(checked_symbols(text, alphabet));
  Bytes bytes(symbols.size() * 3 / 4);
  std::uint8_t* out = bytes.data();
  const auto read_group = [&](std::size_t count) {
    std::uint32_t group = 0;
    for (std::size_t i = 0; i < count; ++i) group |= alphabet.value_of(symbols[i]) << (18 - 6 * i);
    // A group of count symbols gives count - 1 bytes. Writing the test as i + 1 < count keeps an
    // empty last group from wrapping below zero.
    for (std::size_t i = 0; i + 1 < count; ++i) *out++ = static_cast<std::uint8_t>(group >> (16 - 8 * i));
  };
  for (; symbols.size() >= 4; symbols.remove_prefix(4)) read_group(4);
  read_group(symbols.size());
  return bytes;
}

}  // namespace

std::string encode(ByteView bytes) { return encode_with(bytes, standard); }
Result<Bytes> decode(std::string_view text) { return decode_with(text, standard); }

std::string encode_url(ByteView bytes) { return encode_with(bytes, url); }
Result<Bytes> decode_url(std::string_view text) { return decode_with(text, url); }

}  // namespace base64
}  // namespace support
