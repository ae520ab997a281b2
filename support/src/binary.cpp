/*
 * Holds the checks behind the binary form. Each failed check throws a Refusal, and reads advance
 * through take, which cuts the bytes off the front of what is left.
 */
#include "support/binary.hpp"

#include "support/text.hpp"

inline namespace support {
namespace binary {

void Writer::write_raw(const void* data, std::size_t size) {
  // Subtracting cannot wrap, since the buffer stays within the limit, whereas adding size to the
  // length could.
  if (size > limit_ - bytes_.size()) throw Refusal{"the size limit has been reached"};
  const auto* first = static_cast<const std::uint8_t*>(data);
  bytes_.insert(bytes_.end(), first, first + size);
}

ByteView Reader::take(std::uint64_t count, std::size_t item_size) {
  // Dividing avoids the overflow of count times item_size, which must not be zero. With 10 bytes
  // left, 3 items of 4 bytes are refused.
  if (count > rest_.size() / item_size) throw Refusal{"unexpected end of data"};
  const ByteView taken = rest_.first(count * item_size);
  rest_ = rest_.subspan(taken.size());
  return taken;
}

bool Reader::read_flag() {
  const auto byte = read<std::uint8_t>();
  if (byte > 1) throw Refusal{fmt::format("invalid value: integer `{}`, expected a flag of 0 or 1", byte)};
  return byte == 1;
}

std::uint32_t Reader::read_variant_index(std::size_t variant_count) {
  const auto index = read<std::uint32_t>();
  if (index >= variant_count) {
    throw Refusal{fmt::format("invalid value: integer `{}`, expected variant index 0 <= i < {}", index, variant_count)};
  }
  return index;
}

std::string Reader::read_text() {
  const std::string_view characters = text_of(take(read_count()));
  if (!text::is_utf8(characters)) throw Refusal{"text is not valid UTF-8"};
  return std::string(characters);
}

void Reader::finish() const {
  if (!rest_.empty()) throw Refusal{"Slice had bytes remaining after deserialization"};
}

}  // namespace binary
}  // namespace support
