/*
 * Gathers named schema definitions in one map and hands out `$ref` objects that point to them. A
 * codec asks for a reference; the first request for a name runs its callback, which may ask for
 * further references, and later requests find the name taken. `document` comes last, since it
 * moves the schemas out of the map. The functions at the end find a unit in a key and add
 * sentences to a schema's description.
 */
#include "support/json/schema_writer.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include <fmt/format.h>

#include "support/result.hpp"

inline namespace support {
namespace json {
namespace {

constexpr std::string_view draft = "https://json-schema.org/draft/2020-12/schema";

/// By the last words of a key, or the whole key. Where several match, the longest counts: `m_s` before `s`.
constexpr std::array<std::pair<std::string_view, std::string_view>, 24> units{{
    {"m", "In metres."},
    {"km", "In kilometres."},
    {"m3", "In cubic metres."},
    {"m_s", "In metres per second."},
    {"s", "In seconds."},
    {"ms", "In milliseconds."},
    {"rad", "In radians."},
    {"k", "In kelvin."},
    {"c", "In degrees Celsius."},
    {"kg", "In kilograms."},
    {"kg_m2", "In kilogram square metres."},
    {"j", "In joules."},
    {"v", "In volts."},
    {"a", "In amperes."},
    {"w", "In watts."},
    {"w_m2", "In watts per square metre."},
    {"n", "In newtons."},
    {"pa", "In pascals."},
    {"hpa", "In hectopascals."},
    {"mm_h", "In millimetres per hour."},
    {"rpm", "In revolutions per minute."},
    {"cells", "In grid cells."},
    {"credits", "In credits."},
    {"xyzw", "A quaternion, in the order x, y, z, w."},
}};

/// Units that a key names only by its last words: a key `cells` holds cells, not a length.
constexpr std::string_view never_whole_keys[] = {"cells"};

// Words count only as a whole key or after an underscore: `s` matches `time_s` but not `items`.
// The whole key `cells` is turned down, while `range_cells` matches.
bool ends_with_words(std::string_view key, std::string_view words) {
  if (!key.ends_with(words)) return false;
  if (key.size() == words.size()) return std::ranges::find(never_whole_keys, words) == std::end(never_whole_keys);
  // The key is longer than the words here, so the index cannot fall below zero.
  return key[key.size() - words.size() - 1] == '_';
}

}  // namespace

Value SchemaWriter::reference(std::string_view name, const std::type_info& type, FunctionRef<Value()> define) {
  const auto found = definitions_.find(name);
  if (found != definitions_.end()) {
    // The type is null for a name added by `define`, so a type may not take such a name either.
    // The same type coming again, even while its own definition is still being written, just gets
    // the reference.
    ensure(found->second.type && *found->second.type == type, fmt::format("two types are named {}", name));
    return reference_to(name);
  }
  // In place before its fields are described, so that a record may hold itself.
  const auto placed = definitions_.emplace(std::string(name), Definition{&type, nullptr}).first;
  Value schema = define();
  // Definitions added by the callback do not disturb `placed`, since insertion into a std::map
  // leaves its iterators valid.
  placed->second.schema = std::move(schema);
  return reference_to(name);
}

Value SchemaWriter::integer(std::string_view name, const std::type_info& type, std::int64_t minimum,
                            std::uint64_t maximum) {
  return reference(name, type, [&] {
    return Value::Members{{"description", "An integer in digits alone, since a fraction or an exponent is refused."},
                          {"type", "integer"},
                          {"minimum", Value::integer(minimum)},
                          {"maximum", Value::integer(maximum)}};
  });
}

// The result refers into the map, so copy it before changing it into a stricter form. A type whose
// callback is still running has a null schema here.
const Value& SchemaWriter::definition(std::string_view name) const {
  const auto found = definitions_.find(name);
  ensure(found != definitions_.end(), fmt::format("{} is not defined", name));
  return found->second.schema;
}

void SchemaWriter::define(std::string_view name, Value definition) {
  // A null type marks the name as belonging to no type. `emplace` keeps an entry that is there
  // already, and `added` is then false.
  const bool added = definitions_.emplace(std::string(name), Definition{nullptr, std::move(definition)}).second;
  ensure(added, fmt::format("{} is defined twice", name));
}

Value SchemaWriter::document(Value::Members root) && {
  Value::Members definitions;
  // The map is sorted by name, so the order of `$defs` does not depend on the order in which types
  // were described.
  for (auto& [name, definition] : definitions_) definitions.emplace_back(name, std::move(definition.schema));
  root.insert(root.begin(), {"$schema", draft});
  root.emplace_back("$defs", std::move(definitions));
  return root;
}

Value reference_to(std::string_view name) { return Value::Members{{"$ref", fmt::format("#/$defs/{}", name)}}; }

std::optional<std::string_view> unit_in_name(std::string_view key) {
  std::optional<std::pair<std::string_view, std::string_view>> longest;
  for (const auto& unit : units) {
    // Several units can match one key: `speed_m_s` ends in both `s` and `m_s`, and the longer
    // gives metres per second. Two different units of equal length cannot both match, so the order
    // of the table does not matter.
    if (ends_with_words(key, unit.first) && (!longest || unit.first.size() > longest->first.size())) longest = unit;
  }
  if (!longest) return std::nullopt;
  return longest->second;
}

void add_description(Value& schema, std::string_view sentence) {
  // The schema must be an object. A missing description is added as null, which holds no string,
  // so the sentence then stands alone. Beside a `$ref` this describes the one property and leaves
  // the shared definition as it is; draft 2020-12 allows such neighbours.
  Value& description = schema["description"];
  const std::string* said = description.get<std::string>();
  description = said ? fmt::format("{} {}", *said, sentence) : std::string(sentence);
}

}  // namespace json
}  // namespace support
