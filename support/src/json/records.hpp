#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "support/json/codec.hpp"

inline namespace support {
namespace json {

/// What reading needs to know of a record, apart from the types of its fields.
struct RecordLayout {
  std::string_view expected;  ///< "struct Name"
  std::span<const std::string_view> keys;
  std::span<const schema::Absence> absences;
  bool refuses_unknown_keys;
};

/// Reads a record from an object, or from an array of its values in order. `read_field(reader, record, index)` is
/// called at each value.
void read_record(Reader& reader, const RecordLayout& layout, void* record,
                 void (*read_field)(Reader&, void* record, std::size_t index));

/// The tree of a document that the program wrote itself.
Value value_of_text(std::string_view written);

template <schema::IsRecord T>
struct Codec<T> {
  static void read(Reader& reader, T& record) {
    static constexpr auto keys = column<std::string_view>([](const auto& field) { return field.key; });
    static constexpr auto absences = column<schema::Absence>([](const auto& field) { return field.absence; });
    static const std::string expected = fmt::format("struct {}", table.name);
    read_record(reader, {expected, keys, absences, table.refuses_unknown_keys}, &record, read_field);
  }

  static void write(Writer& writer, const T& record) {
    writer.object([&] { write_members(writer, record); });
  }

  /// Required are the fields whose absence the reader refuses, and the reader of a strict record takes no other key.
  /// A field's unit is read from its key; one that may be left out has its initial value as the default.
  static Value describe(SchemaWriter& writer) {
    return writer.reference(table.name, typeid(T), [&] {
      Value::Members properties;
      Value::Array required;
      table.for_each_field([&](const auto& field) {
        properties.emplace_back(field.key, describe_field(writer, field));
        if (field.absence == schema::Absence::Refused) required.emplace_back(field.key);
      });
      Value record = Value::Members{{"type", "object"}, {"properties", std::move(properties)}};
      if (!required.empty()) record["required"] = std::move(required);
      if (table.refuses_unknown_keys) record["additionalProperties"] = false;
      return record;
    });
  }

  /// The members alone, for an object that has more.
  static void write_members(Writer& writer, const T& record) {
    table.for_each_field([&](const auto& field) {
      writer.plain_key(field.key);
      codec_of(field).write(writer, record.*field.member);
    });
  }

 private:
  static constexpr const auto& table = schema::of<T>;
  static_assert(table.size <= 64, "reading keeps one bit for each field");

  template <class Owner, class Member, class Chosen>
  static auto codec_of(const schema::Field<Owner, Member, Chosen>&) {
    return std::conditional_t<std::is_void_v<Chosen>, Codec<Member>, Chosen>{};
  }

  template <class Owner, class Member, class Chosen>
  static Value describe_field(SchemaWriter& writer, const schema::Field<Owner, Member, Chosen>& field) {
    Value property = [&] {
      if constexpr (std::is_void_v<Chosen>) {
        return writer.describe<Member>();
      } else if constexpr (requires { Chosen::describe(writer); }) {
        return Chosen::describe(writer);
      } else {
        return Chosen::template describe<Member>(writer);
      }
    }();
    if (const auto unit = unit_in_name(field.key)) add_description(property, *unit);
    if (field.absence == schema::Absence::Default) {
      static const T initial{};
      Writer initial_value;
      codec_of(field).write(initial_value, initial.*field.member);
      property["default"] = value_of_text(std::move(initial_value).finish());
    }
    return property;
  }

  template <class Cell, class Pick>
  static constexpr auto column(Pick pick) {
    return std::apply([&](const auto&... field) { return std::array<Cell, table.size>{pick(field)...}; }, table.fields);
  }

  static void read_field(Reader& reader, void* record, std::size_t wanted) {
    std::size_t index = 0;
    table.for_each_field([&](const auto& field) {
      if (index++ == wanted) codec_of(field).read(reader, static_cast<T*>(record)->*field.member);
    });
  }
};

}  // namespace json
}  // namespace support
