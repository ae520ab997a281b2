/*
 * Copies numbers out of borrowed bytes, one at a time or in fixed runs, so the bytes need no
 * alignment but must outlive the list.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <span>

#include "support/bytes.hpp"

namespace planetgen {

/// A borrowed list of little-endian numbers that may start at any address.
template <class Number>
class PackedList {
 public:
  PackedList() = default;
  explicit PackedList(ByteView bytes) : bytes_(bytes) {}
  explicit PackedList(std::span<const Number> numbers)
      : bytes_(reinterpret_cast<const std::uint8_t*>(numbers.data()), numbers.size_bytes()) {}

  // Rounds down: 10 bytes hold two 4-byte numbers, and the last 2 bytes are not counted.
  std::size_t size() const { return bytes_.size() / sizeof(Number); }
  ByteView bytes() const { return bytes_; }

  // The index is not checked here, so it must be below size().
  Number operator[](std::size_t index) const {
    Number number;
    std::memcpy(&number, bytes_.data() + index * sizeof number, sizeof number);
    return number;
  }

  /// The `group`-th run of `Count` numbers.
  template <std::size_t Count>
  std::array<Number, Count> group(std::size_t group) const {
    std::array<Number, Count> numbers;
    // With runs of three 4-byte numbers, group 2 starts at byte 24.
    std::memcpy(&numbers, bytes_.subspan(group * sizeof numbers, sizeof numbers).data(), sizeof numbers);
    return numbers;
  }

 private:
  ByteView bytes_;
};

}  // namespace planetgen
