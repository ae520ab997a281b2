/*
 * Turns C++ values into JSON and back, and describes their types as JSON Schema. Reads and writes
 * enter through read_value and write_value, which pick a Codec specialisation at compile time;
 * container codecs come back through the same functions for their elements, so nested types
 * compose. A read that fails throws a Refusal out of the Reader, which unwinds through the codecs
 * on the way, so none of them returns an error. Some specialisations leave out read or write, and
 * such a type works in the remaining directions alone.
 */
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include <glm/fwd.hpp>

#include "support/json/reader.hpp"
#include "support/json/schema_writer.hpp"
#include "support/json/writer.hpp"
#include "support/schema.hpp"

inline namespace support {
namespace json {

/// The JSON form of a type: `static void read(Reader&, T&)`, which fills a newly made value,
/// `static void write(Writer&, const T&)`, and `static Value describe(SchemaWriter&)`, its JSON Schema. A type with a
/// schema needs none of its own.
template <class T>
struct Codec;

// Fills an object that exists already, which lets fixed arrays, pairs and wrappers read straight
// into their own storage.
template <class T>
void read_into(Reader& reader, T& value) {
  Codec<T>::read(reader, value);
}

template <class T>
T read_value(Reader& reader) {
  // The braces value-initialise, so a number starts at zero, and T needs a default constructor.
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

/// An array of such items, of at least `min_items` and at most `max_items`.
template <class Item>
Value describe_list(SchemaWriter& writer, std::size_t min_items = 0, std::optional<std::size_t> max_items = {}) {
  Value list = Value::Members{{"type", "array"}, {"items", writer.describe<Item>()}};
  // Zero is what JSON Schema assumes without the keyword, so it is left out.
  if (min_items > 0) list["minItems"] = Value::integer(std::uint64_t{min_items});
  // This tests for presence and not for zero, so a limit of 0 is still written. AtMost<5> yields
  // maxItems 5 alone, while a fixed array of 3 yields both bounds as 3.
  if (max_items) list["maxItems"] = Value::integer(std::uint64_t{*max_items});
  return list;
}

// bool is an integral type too, but a full specialisation wins over the constrained one for
// integers below.
template <>
struct Codec<bool> {
  static void read(Reader& reader, bool& value) { value = reader.boolean(); }
  static void write(Writer& writer, bool value) { writer.boolean(value); }
  static Value describe(SchemaWriter&) { return Value::Members{{"type", "boolean"}}; }
};

/// One for all the types of a width: `unsigned long` and `unsigned long long` are both `u64`.
template <std::size_t Bytes, bool Signed>
struct IntegerWidth {};

template <std::integral I>
struct Codec<I> {
  static void read(Reader& reader, I& value) { value = reader.integer<I>(); }
  static void write(Writer& writer, I value) {
    // Widening by signedness keeps each value intact: an 8-bit -5 goes out as a 64-bit -5, and the
    // largest u64 is not forced through a signed type.
    writer.integer(std::conditional_t<std::is_signed_v<I>, std::int64_t, std::uint64_t>{value});
  }
  static Value describe(SchemaWriter& writer) {
    using Limits = std::numeric_limits<I>;
    // A signed type of 4 bytes gives "i32", an unsigned one of 8 bytes "u64".
    const std::string name = fmt::format("{}{}", std::is_signed_v<I> ? 'i' : 'u', 8 * sizeof(I));
    return writer.integer(name, typeid(IntegerWidth<sizeof(I), std::is_signed_v<I>>), Limits::min(), Limits::max());
  }
};

// Reader::real is instantiated for float and double, so reading any other floating-point type
// would not link.
template <std::floating_point F>
struct Codec<F> {
  static void read(Reader& reader, F& value) { value = reader.real<F>(); }
  static void write(Writer& writer, F value) { writer.real(value); }
  static Value describe(SchemaWriter& writer) {
    return writer.reference(sizeof(F) == 4 ? "f32" : "f64", typeid(F), [] {
      return Value::Members{
          {"description",
           "A finite number. The server never reads null for one; it would write null only for a value of its own "
           "that had become infinite or NaN, a fault that this schema reports."},
          {"type", "number"}};
    });
  }
};

template <>
struct Codec<std::string> {
  // The assignment copies at once, as the reader's view ends with the next string or key.
  static void read(Reader& reader, std::string& value) { value = reader.string(); }
  static void write(Writer& writer, const std::string& value) { writer.string(value); }
  static Value describe(SchemaWriter&) { return Value::Members{{"type", "string"}}; }
};

// There is no read here: a view would have to point into the document or into the reader's buffer,
// which the next string with an escape overwrites.
template <>
struct Codec<std::string_view> {
  static void write(Writer& writer, std::string_view value) { writer.string(value); }
  static Value describe(SchemaWriter& writer) { return Codec<std::string>::describe(writer); }
};

template <class T>
struct Codec<std::optional<T>> {
  static void read(Reader& reader, std::optional<T>& value) {
    // take_null moves past a null and otherwise leaves the value in place for read_value. With
    // nested optionals a null always empties the outermost one, so a full outer optional around an
    // empty inner one does not survive a round trip.
    value = reader.take_null() ? std::nullopt : std::optional(read_value<T>(reader));
  }
  static void write(Writer& writer, const std::optional<T>& value) {
    value ? write_value(writer, *value) : writer.null();
  }
  static Value describe(SchemaWriter& writer) {
    return Value::Members{{"anyOf", Value::Array{writer.describe<T>(), Value::Members{{"type", "null"}}}}};
  }
};

template <schema::IsSequence Sequence>
struct Codec<Sequence> {
  using Element = typename Sequence::value_type;

  static void read(Reader& reader, Sequence& values) {
    values.clear();
    // Inserting at the end suits vectors and sets alike. A container that holds no duplicates,
    // such as std::set, drops a repeated element without a refusal. Nothing here limits the count;
    // AtMost does that.
    reader.array("a sequence", [&] { values.insert(values.end(), read_value<Element>(reader)); });
  }
  static void write(Writer& writer, const Sequence& values) {
    writer.array([&] {
      for (const Element& value : values) write_value(writer, value);
    });
  }
  static Value describe(SchemaWriter& writer) { return describe_list<Element>(writer); }
};

/// A map with text keys is an object. Of two members with one key, the last counts.
template <schema::IsMap Map>
struct Codec<Map> {
  static void read(Reader& reader, Map& map) {
    map.clear();
    reader.object("a map", [&](std::string_view key) {
      // The key may be a view into the reader's buffer, which reading the value can overwrite, so
      // it is copied first.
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
  static Value describe(SchemaWriter& writer) {
    return Value::Members{{"type", "object"}, {"additionalProperties", writer.describe<typename Map::mapped_type>()}};
  }
};

/// An array of exactly `Length` elements, for any type that is indexed like one.
template <class Array, std::size_t Length>
struct FixedArrayCodec {
  static void read(Reader& reader, Array& values) {
    // Built once for each array type, because bounded_array takes the text on every read and not
    // just on failure.
    static const std::string expected = fmt::format("an array of length {}", Length);
    const std::size_t count =
        reader.bounded_array(expected, Length, [&](std::size_t index) { read_into(reader, values[index]); });
    // Too few and too many elements fail in different places. For a length of 3, [1,2] returns a
    // count of 2 and is refused here, while [1,2,3,4] is refused inside bounded_array, which
    // expects the closing bracket after the third element.
    if (count < Length) reader.refuse_length(count, expected);
  }
  static void write(Writer& writer, const Array& values) {
    writer.array([&] {
      for (std::size_t index = 0; index < Length; ++index) write_value(writer, values[index]);
    });
  }
  static Value describe(SchemaWriter& writer) {
    // The element type is whatever indexing a const array returns, without its const and
    // reference.
    return describe_list<std::remove_cvref_t<decltype(std::declval<const Array&>()[0])>>(writer, Length, Length);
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
    // The index is 0 or 1, since bounded_array stops at its capacity of 2.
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
  static Value describe(SchemaWriter& writer) {
    // prefixItems alone would accept a shorter or longer array: "items": false rules out a third
    // element, and minItems demands both of the first two.
    return Value::Members{{"type", "array"},
                          {"prefixItems", Value::Array{writer.describe<First>(), writer.describe<Second>()}},
                          {"items", false},
                          {"minItems", Value::integer(std::uint64_t{2})}};
  }
};

// A wrapper leaves no trace in the document: a struct whose wrapped member holds 7 is written as
// 7, not as an object around it.
template <schema::IsWrapper T>
struct Codec<T> {
  static void read(Reader& reader, T& value) { read_into(reader, value.*schema::of<T>.member); }
  static void write(Writer& writer, const T& value) { write_value(writer, value.*schema::of<T>.member); }
  static Value describe(SchemaWriter& writer) {
    return writer.describe<std::remove_cvref_t<decltype(std::declval<const T&>().*schema::of<T>.member)>>();
  }
};

/// Any value at all, when only its presence matters.
struct Ignored {};

template <>
struct Codec<Ignored> {
  // Skipping still checks the syntax, so a malformed value ends the read even though its content
  // is dropped.
  static void read(Reader& reader, Ignored&) { reader.skip(); }
  // An empty schema accepts every value.
  static Value describe(SchemaWriter&) { return Value::Members{}; }
};

/// The tree of any value.
template <>
struct Codec<Value> {
  static void read(Reader& reader, Value& value);
  static void write(Writer& writer, const Value& value);
  static Value describe(SchemaWriter&) { return Value::Members{}; }
};

}  // namespace json
}  // namespace support
