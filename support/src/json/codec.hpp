#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include <glm/fwd.hpp>

#include "support/json/reader.hpp"
#include "support/json/writer.hpp"
#include "support/schema.hpp"

inline namespace support {
namespace json {

/// The JSON form of a type: `static void read(Reader&, T&)`, which fills a newly made value, and
/// `static void write(Writer&, const T&)`. A type with a schema needs none of its own.
template <class T>
struct Codec;

template <class T>
void read_into(Reader& reader, T& value) {
  Codec<T>::read(reader, value);
}

template <class T>
T read_value(Reader& reader) {
  T value{};
  read_into(reader, value);
  return value;
}

template <class T>
void write_value(Writer& writer, const T& value) {
  Codec<T>::write(writer, value);
}

template <class T>
void write_member(Writer& writer, std::string_view key, const T& value) {
  writer.plain_key(key);
  write_value(writer, value);
}

template <>
struct Codec<bool> {
  static void read(Reader& reader, bool& value) { value = reader.boolean(); }
  static void write(Writer& writer, bool value) { writer.boolean(value); }
};

template <std::integral I>
struct Codec<I> {
  static void read(Reader& reader, I& value) { value = reader.integer<I>(); }
  static void write(Writer& writer, I value) {
    writer.integer(std::conditional_t<std::is_signed_v<I>, std::int64_t, std::uint64_t>{value});
  }
};

template <std::floating_point F>
struct Codec<F> {
  static void read(Reader& reader, F& value) { value = reader.real<F>(); }
  static void write(Writer& writer, F value) { writer.real(value); }
};

template <>
struct Codec<std::string> {
  static void read(Reader& reader, std::string& value) { value = reader.string(); }
  static void write(Writer& writer, const std::string& value) { writer.string(value); }
};

template <>
struct Codec<std::string_view> {
  static void write(Writer& writer, std::string_view value) { writer.string(value); }
};

template <class T>
struct Codec<std::optional<T>> {
  static void read(Reader& reader, std::optional<T>& value) {
    value = reader.take_null() ? std::nullopt : std::optional(read_value<T>(reader));
  }
  static void write(Writer& writer, const std::optional<T>& value) {
    value ? write_value(writer, *value) : writer.null();
  }
};

template <schema::IsSequence Sequence>
struct Codec<Sequence> {
  using Element = typename Sequence::value_type;

  static void read(Reader& reader, Sequence& values) {
    values.clear();
    reader.array("a sequence", [&] { values.insert(values.end(), read_value<Element>(reader)); });
  }
  static void write(Writer& writer, const Sequence& values) {
    writer.array([&] {
      for (const Element& value : values) write_value(writer, value);
    });
  }
};

/// A map with text keys is an object. Of two members with one key, the last counts.
template <schema::IsMap Map>
struct Codec<Map> {
  static void read(Reader& reader, Map& map) {
    map.clear();
    reader.object("a map", [&](std::string_view key) {
      std::string name(key);
      map.insert_or_assign(std::move(name), read_value<typename Map::mapped_type>(reader));
    });
  }
  static void write(Writer& writer, const Map& map) {
    writer.object([&] {
      for (const auto& [key, value] : map) {
        writer.key(key);
        write_value(writer, value);
      }
    });
  }
};

/// An array of exactly `Length` elements, for any type that is indexed like one.
template <class Array, std::size_t Length>
struct FixedArrayCodec {
  static void read(Reader& reader, Array& values) {
    static const std::string expected = fmt::format("an array of length {}", Length);
    const std::size_t count =
        reader.bounded_array(expected, Length, [&](std::size_t index) { read_into(reader, values[index]); });
    if (count < Length) reader.refuse_length(count, expected);
  }
  static void write(Writer& writer, const Array& values) {
    writer.array([&] {
      for (std::size_t index = 0; index < Length; ++index) write_value(writer, values[index]);
    });
  }
};

template <class T, std::size_t Length>
struct Codec<std::array<T, Length>> : FixedArrayCodec<std::array<T, Length>, Length> {};

template <glm::length_t Length, class T>
struct Codec<glm::vec<Length, T>> : FixedArrayCodec<glm::vec<Length, T>, Length> {};

/// In the order x, y, z, w, which is also how GLM indexes it.
template <class T>
struct Codec<glm::qua<T>> : FixedArrayCodec<glm::qua<T>, 4> {};

template <class First, class Second>
struct Codec<std::pair<First, Second>> {
  static void read(Reader& reader, std::pair<First, Second>& pair) {
    constexpr std::string_view expected = "a tuple of size 2";
    const std::size_t count = reader.bounded_array(expected, 2, [&](std::size_t index) {
      index == 0 ? read_into(reader, pair.first) : read_into(reader, pair.second);
    });
    if (count < 2) reader.refuse_length(count, expected);
  }
  static void write(Writer& writer, const std::pair<First, Second>& pair) {
    writer.array([&] {
      write_value(writer, pair.first);
      write_value(writer, pair.second);
    });
  }
};

template <schema::IsWrapper T>
struct Codec<T> {
  static void read(Reader& reader, T& value) { read_into(reader, value.*schema::of<T>.member); }
  static void write(Writer& writer, const T& value) { write_value(writer, value.*schema::of<T>.member); }
};

/// Any value at all, when only its presence matters.
struct Ignored {};

template <>
struct Codec<Ignored> {
  static void read(Reader& reader, Ignored&) { reader.skip(); }
};

}  // namespace json
}  // namespace support
