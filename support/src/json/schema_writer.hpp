#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "support/functional.hpp"
#include "support/json/value.hpp"

inline namespace support {
namespace json {

template <class T>
struct Codec;

/// Writes a JSON Schema (draft 2020-12) of types, each from its `Codec`: what a codec reads is what its schema allows,
/// and what it writes validates. A record is defined once among the `$defs`, under the name in its table, and referred
/// to wherever it is used; so are the numbers, by the names that the reader's messages give them (`u64`, `f32`).
class SchemaWriter {
 public:
  template <class T>
  Value describe() {
    return Codec<T>::describe(*this);
  }

  /// A reference to the definition of that name, which `define()` writes the first time. No two types share a name.
  Value reference(std::string_view name, const std::type_info& type, FunctionRef<Value()> define);

  /// An integer of that range, written in digits alone, since the reader takes no fraction and no exponent.
  Value integer(std::string_view name, const std::type_info& type, std::int64_t minimum, std::uint64_t maximum);

  /// A definition written already, from which a stricter form of it may start.
  const Value& definition(std::string_view name) const;

  /// Adds a definition under a name that no type has, such as a union of records.
  void define(std::string_view name, Value definition);

  /// The whole schema: `root`'s members, then every definition in name order.
  Value document(Value::Members root) &&;

 private:
  struct Definition {
    const std::type_info* type;  ///< null for one of `define`
    Value schema;
  };

  std::map<std::string, Definition, std::less<>> definitions_;
};

/// A reference to a definition of the schema, by its name.
Value reference_to(std::string_view name);

/// A sentence on the unit that a key names by its last words, as in `speed_m_s` and `mass_kg`.
std::optional<std::string_view> unit_in_name(std::string_view key);

/// Adds a sentence to what a schema says of itself.
void add_description(Value& schema, std::string_view sentence);

}  // namespace json
}  // namespace support
