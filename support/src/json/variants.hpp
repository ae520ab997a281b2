#pragma once

#include <array>
#include <span>
#include <variant>

#include "support/functional.hpp"
#include "support/json/codec.hpp"
#include "support/text.hpp"

// Enumerations and unions are tagged from outside: {"Name": data}, or just "Name" when there is no data.
inline namespace support {
namespace json {

/// Reads a tag and calls `read_data(index, has_data)`. With `has_data` the reader stands at the value under the tag.
void read_tagged(Reader& reader, std::span<const std::string_view> names,
                 FunctionRef<void(std::size_t, bool)> read_data);

/// The index of a tag that carries nothing.
std::size_t read_tag(Reader& reader, std::span<const std::string_view> names);

/// Takes the null of {"Name": null}.
void read_no_data(Reader& reader, bool has_data);

/// One of these names, as a bare string or as {"Name": null}, which the reader takes as well.
Value describe_names(std::span<const std::string_view> names);

/// A variant without data, as a bare string or as {"Name": null}.
Value describe_name(std::string_view name);

/// {"Name": data}, with the schema of the data.
Value describe_tagged(std::string_view name, Value data);

template <schema::IsEnumeration E>
struct Codec<E> {
  static void read(Reader& reader, E& value) { value = static_cast<E>(read_tag(reader, schema::of<E>.names)); }
  static void write(Writer& writer, E value) { writer.string(schema::name_of(value)); }
  static Value describe(SchemaWriter&) { return describe_names(schema::of<E>.names); }
};

/// An enumeration in a document that spells "JetFuel" as "jet_fuel".
template <schema::IsEnumeration E>
struct SnakeCased {
  E value{};

  operator E() const { return value; }
};

template <class E>
struct Codec<SnakeCased<E>> {
  static void read(Reader& reader, SnakeCased<E>& cased) { cased.value = static_cast<E>(read_tag(reader, names())); }
  static void write(Writer& writer, SnakeCased<E> cased) {
    writer.string(names()[static_cast<std::size_t>(cased.value)]);
  }
  static Value describe(SchemaWriter&) { return describe_names(names()); }

 private:
  static std::span<const std::string_view> names() {
    static const auto texts =
        std::apply([](auto... name) { return std::array{text::snake_case(name)...}; }, schema::of<E>.names);
    static const auto views = std::apply([](auto&... name) { return std::array{std::string_view(name)...}; }, texts);
    return views;
  }
};

template <class... Alternatives>
struct Codec<std::variant<Alternatives...>> {
  using Variant = std::variant<Alternatives...>;

  static void read(Reader& reader, Variant& variant) {
    static constexpr std::array names{schema::of<Alternatives>.name...};
    static constexpr std::array readers{read_alternative<Alternatives>...};
    read_tagged(reader, names, [&](std::size_t index, bool has_data) { readers[index](reader, variant, has_data); });
  }

  static void write(Writer& writer, const Variant& variant) {
    match(variant, [&]<class Alternative>(const Alternative& data) {
      if constexpr (std::is_empty_v<Alternative>) {
        writer.string(schema::of<Alternative>.name);
      } else {
        writer.object([&] { write_member(writer, schema::of<Alternative>.name, data); });
      }
    });
  }

  static Value describe(SchemaWriter& writer) {
    return Value::Members{{"oneOf", Value::Array{describe_alternative<Alternatives>(writer)...}}};
  }

 private:
  template <class Alternative>
  static void read_alternative(Reader& reader, Variant& variant, bool has_data) {
    if constexpr (std::is_empty_v<Alternative>) {
      read_no_data(reader, has_data);
      variant = Alternative{};
    } else {
      if (!has_data) reader.refuse("invalid type: unit variant, expected a variant with data");
      variant = read_value<Alternative>(reader);
    }
  }

  template <class Alternative>
  static Value describe_alternative(SchemaWriter& writer) {
    const std::string_view name = schema::of<Alternative>.name;
    if constexpr (std::is_empty_v<Alternative>) {
      return describe_name(name);
    } else {
      return describe_tagged(name, writer.describe<Alternative>());
    }
  }
};

}  // namespace json
}  // namespace support
