/*
 * Reads names and tagged data, and describes the forms they take in a schema. `read_tagged` turns
 * a bare string or the single key of an object into an index and passes it on with a flag that
 * says whether a value follows. The callback must read that value; `read_tag` does so through
 * `read_no_data`, for tags that carry nothing.
 */
#include "support/json/variants.hpp"

#include <algorithm>

inline namespace support {
namespace json {

void read_tagged(Reader& reader, std::span<const std::string_view> names,
                 FunctionRef<void(std::size_t, bool)> read_data) {
  constexpr std::string_view expected = "a variant name or a map with a single key";
  const auto index_of = [&](std::string_view name) -> std::size_t {
    const auto found = std::ranges::find(names, name);
    // Callers index their tables with the result, so an unknown name must end the read here and
    // not come back as names.size().
    if (found == names.end()) reader.refuse_variant(name, names);
    return found - names.begin();
  };
  if (reader.peek() == Token::String) return read_data(index_of(reader.string()), false);

  std::size_t tag_count = 0;
  reader.object(expected, [&](std::string_view name) {
    // A second key is refused before its data is read, though the callback has already run for the
    // first. An empty object never runs it and is refused after the loop.
    if (++tag_count > 1) reader.refuse_length(tag_count, expected);
    read_data(index_of(name), true);
  });
  if (tag_count == 0) reader.refuse_length(tag_count, expected);
}

std::size_t read_tag(Reader& reader, std::span<const std::string_view> names) {
  std::size_t tag = 0;
  read_tagged(reader, names, [&](std::size_t index, bool has_data) {
    read_no_data(reader, has_data);
    tag = index;
  });
  return tag;
}

void read_no_data(Reader& reader, bool has_data) {
  // A bare string leaves nothing to take; under a key, the null has to be consumed.
  if (has_data && !reader.take_null()) reader.refuse_type("null");
}

// For the names A and B this allows "A" and {"B": null}, but neither {} nor an object with both.
// The limits are spelled as std::uint64_t because a plain 1 would fit both overloads of
// `Value::integer` equally well.
Value describe_names(std::span<const std::string_view> names) {
  const Value texts = Value::Members{{"enum", Value::Array(names.begin(), names.end())}};
  const Value tagged = Value::Members{{"type", "object"},
                                      {"propertyNames", texts},
                                      {"additionalProperties", Value::Members{{"type", "null"}}},
                                      {"minProperties", Value::integer(std::uint64_t{1})},
                                      {"maxProperties", Value::integer(std::uint64_t{1})}};
  return Value::Members{{"anyOf", Value::Array{texts, tagged}}};
}

Value describe_name(std::string_view name) {
  return Value::Members{{"anyOf", Value::Array{Value::Members{{"const", name}},
                                               describe_tagged(name, Value::Members{{"type", "null"}})}}};
}

// Requiring the name and allowing no other property leaves exactly one key, as `read_tagged`
// demands.
Value describe_tagged(std::string_view name, Value data) {
  return Value::Members{{"type", "object"},
                        {"properties", Value::Members{{std::string(name), std::move(data)}}},
                        {"required", Value::Array{name}},
                        {"additionalProperties", false}};
}

}  // namespace json
}  // namespace support
