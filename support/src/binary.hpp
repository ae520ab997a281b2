/*
 * Turns values into bytes and back through a Codec chosen at compile time from the type of each
 * value. encode and decode set up a Writer or Reader, which hands each value to its codec; the
 * codec calls back for the parts, so nested types unfold by recursion. For records, wrappers and
 * enumerations the schema supplies the members or names. Reading must visit the parts in the order
 * in which writing did, because nothing in the bytes marks where one ends. A Refusal thrown at any
 * depth ends the whole run and becomes the error of the result.
 */
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <glm/fwd.hpp>

#include "support/bytes.hpp"
#include "support/functional.hpp"
#include "support/result.hpp"
#include "support/schema.hpp"

// The fixed-width little-endian form of a value. It does not describe itself: a record is its fields in order, a list,
// map or text follows its 64-bit count, a variant its 32-bit index, and an optional value a flag byte.
inline namespace support {
namespace binary {

static_assert(std::endian::native == std::endian::little, "numbers are copied as they lie in memory");

// Flags are left out because a plain copy could put a byte other than 0 or 1 into a bool; their
// own codec checks it.
template <class T>
concept Number = std::is_arithmetic_v<T> && !std::same_as<T, bool>;

/// Ends an encoding or a decoding. It never leaves `encode` and `decode`, which return its message.
struct Refusal {
  std::string message;
};

/// The binary form of a type: `static void read(Reader&, T&)` and `static void write(Writer&, const T&)`. A type with a
/// schema needs none of its own.
template <class T>
struct Codec;

class Writer {
 public:
  explicit Writer(std::size_t limit = std::numeric_limits<std::size_t>::max()) : limit_(limit) {}

  // The fold over the comma runs from left to right, so the values are laid down in the order of
  // the arguments.
  template <class... Values>
  void write(const Values&... values) {
    (Codec<Values>::write(*this, values), ...);
  }

  void write_count(std::size_t count) { write(std::uint64_t{count}); }
  void write_raw(const void* data, std::size_t size);

  const Bytes& bytes() const { return bytes_; }
  // Callable only on an expiring writer, because it moves the buffer out.
  Bytes finish() && { return std::move(bytes_); }

 private:
  Bytes bytes_;
  std::size_t limit_;
};

class Reader {
 public:
  explicit Reader(ByteView bytes) : rest_(bytes) {}

  template <class T>
  T read() {
    // T must be default-constructible: its codec fills an existing value instead of returning one.
    T value{};
    read_into(value);
    return value;
  }

  template <class... Values>
  void read_into(Values&... values) {
    (Codec<Values>::read(*this, values), ...);
  }

  std::uint64_t read_count() { return read<std::uint64_t>(); }
  bool read_flag();
  std::uint32_t read_variant_index(std::size_t variant_count);
  std::string read_text();

  /// The bytes of `count` items of one size, if the data holds that many.
  ByteView take(std::uint64_t count, std::size_t item_size = 1);

  bool at_end() const { return rest_.empty(); }

  /// Requires that nothing is left.
  void finish() const;

 private:
  // Shrinks from the front with each take. It borrows the bytes, which must outlive the reader.
  ByteView rest_;
};

/// Fails when the encoding would be longer than `limit` bytes.
template <class T>
Result<Bytes> encode(const T& value, std::size_t limit = std::numeric_limits<std::size_t>::max()) {
  try {
    Writer writer(limit);
    writer.write(value);
    return std::move(writer).finish();
  } catch (Refusal& refusal) {
    return std::unexpected(std::move(refusal.message));
  }
}

/// The value that is exactly these bytes. Memory is taken only as data arrives, whatever its counts claim.
template <class T>
Result<T> decode(ByteView bytes) {
  try {
    Reader reader(bytes);
    T value = reader.read<T>();
    // Without this, extra bytes after a complete value would go unnoticed.
    reader.finish();
    return value;
  } catch (Refusal& refusal) {
    return std::unexpected(std::move(refusal.message));
  }
}

template <Number T>
struct Codec<T> {
  // take throws before the copy if too few bytes are left. Copying also copes with numbers at
  // unaligned addresses.
  static void read(Reader& reader, T& value) { std::memcpy(&value, reader.take(sizeof value).data(), sizeof value); }
  static void write(Writer& writer, T value) { writer.write_raw(&value, sizeof value); }
};

template <>
struct Codec<bool> {
  static void read(Reader& reader, bool& value) { value = reader.read_flag(); }
  static void write(Writer& writer, bool value) { writer.write(std::uint8_t{value}); }
};

template <>
struct Codec<std::string> {
  static void read(Reader& reader, std::string& text) { text = reader.read_text(); }
  static void write(Writer& writer, const std::string& text) {
    // The count is in bytes, not characters.
    writer.write_count(text.size());
    writer.write_raw(text.data(), text.size());
  }
};

template <class T>
struct Codec<std::optional<T>> {
  static void read(Reader& reader, std::optional<T>& value) {
    // An absent value is the flag byte alone, with nothing after it.
    value = reader.read_flag() ? std::optional(reader.read<T>()) : std::nullopt;
  }
  static void write(Writer& writer, const std::optional<T>& value) {
    writer.write(value.has_value());
    if (value) writer.write(*value);
  }
};

template <class First, class Second>
struct Codec<std::pair<First, Second>> {
  static void read(Reader& reader, std::pair<First, Second>& pair) { reader.read_into(pair.first, pair.second); }
  static void write(Writer& writer, const std::pair<First, Second>& pair) { writer.write(pair.first, pair.second); }
};

template <schema::IsSequence Sequence>
struct Codec<Sequence> {
  using Element = typename Sequence::value_type;
  // A vector of numbers lies in memory just as its elements would be written one by one, so one
  // copy gives the same bytes. Other sequences may not be contiguous, and other elements need
  // their codecs.
  static constexpr bool is_one_block = Number<Element> && std::same_as<Sequence, std::vector<Element>>;

  static void read(Reader& reader, Sequence& values) {
    const std::uint64_t count = reader.read_count();
    values.clear();
    if constexpr (is_one_block) {
      // take compares the count with the data left before resize allocates, so a false count of
      // 2^60 is refused without claiming memory for it.
      const ByteView block = reader.take(count, sizeof(Element));
      values.resize(count);
      // An empty vector may give a null pointer, which memcpy must not receive even for zero
      // bytes.
      if (count > 0) std::memcpy(values.data(), block.data(), block.size());
    } else {
      // Grows element by element rather than reserving the claimed count; reading stops with a
      // refusal once an element runs out of bytes.
      for (std::uint64_t index = 0; index < count; ++index) values.insert(values.end(), reader.read<Element>());
    }
  }

  static void write(Writer& writer, const Sequence& values) {
    writer.write_count(values.size());
    if constexpr (is_one_block) {
      writer.write_raw(values.data(), values.size() * sizeof(Element));
    } else {
      for (const Element& value : values) writer.write(value);
    }
  }
};

/// Of two entries with one key, the last counts.
template <schema::IsMap Map>
struct Codec<Map> {
  static void read(Reader& reader, Map& map) {
    map.clear();
    for (std::uint64_t left = reader.read_count(); left > 0; --left) {
      // The key is read in a statement of its own because the order in which arguments are
      // evaluated is not fixed, and the key comes first in the data.
      auto key = reader.read<typename Map::key_type>();
      map.insert_or_assign(std::move(key), reader.read<typename Map::mapped_type>());
    }
  }
  static void write(Writer& writer, const Map& map) {
    writer.write_count(map.size());
    // Entries follow the iteration order of the map, so the bytes depend on that order.
    for (const auto& [key, value] : map) writer.write(key, value);
  }
};

// Writes no count, since the length is part of the type: three floats take 12 bytes.
template <class Array, std::size_t Length>
struct FixedArrayCodec {
  static void read(Reader& reader, Array& values) {
    for (std::size_t index = 0; index < Length; ++index) reader.read_into(values[index]);
  }
  static void write(Writer& writer, const Array& values) {
    for (std::size_t index = 0; index < Length; ++index) writer.write(values[index]);
  }
};

template <class T, std::size_t Length>
struct Codec<std::array<T, Length>> : FixedArrayCodec<std::array<T, Length>, Length> {};

template <glm::length_t Length, class T>
struct Codec<glm::vec<Length, T>> : FixedArrayCodec<glm::vec<Length, T>, Length> {};

template <schema::IsRecord T>
struct Codec<T> {
  static void read(Reader& reader, T& record) {
    // The schema's field order is the layout, so reordering, adding or removing a field changes
    // the format.
    schema::of<T>.for_each_field([&](const auto& field) { reader.read_into(record.*field.member); });
  }
  static void write(Writer& writer, const T& record) {
    schema::of<T>.for_each_field([&](const auto& field) { writer.write(record.*field.member); });
  }
};

template <schema::IsWrapper T>
struct Codec<T> {
  // The bytes are those of the member alone, so wrapping a value leaves its binary form unchanged.
  static void read(Reader& reader, T& value) { reader.read_into(value.*schema::of<T>.member); }
  static void write(Writer& writer, const T& value) { writer.write(value.*schema::of<T>.member); }
};

template <schema::IsEnumeration E>
struct Codec<E> {
  static void read(Reader& reader, E& value) {
    // The index is checked against the number of names and then cast, so the enumerators must
    // count up from 0 without gaps.
    value = static_cast<E>(reader.read_variant_index(schema::of<E>.names.size()));
  }
  static void write(Writer& writer, E value) { writer.write(static_cast<std::uint32_t>(value)); }
};

template <class... Alternatives>
struct Codec<std::variant<Alternatives...>> {
  using Variant = std::variant<Alternatives...>;

  static void read(Reader& reader, Variant& variant) {
    // One function for each alternative, in declaration order, lets an index read at run time pick
    // a type. The plus sign turns each lambda into a plain function pointer, which gives the array
    // a single element type.
    static constexpr std::array readers{+[](Reader& from) { return Variant(from.read<Alternatives>()); }...};
    variant = readers[reader.read_variant_index(readers.size())](reader);
  }
  static void write(Writer& writer, const Variant& variant) {
    // The index goes before the data because the reader needs it to choose the type. Reordering
    // the alternatives changes what existing bytes mean.
    match(variant, [&](const auto& data) { writer.write(static_cast<std::uint32_t>(variant.index()), data); });
  }
};

}  // namespace binary
}  // namespace support
