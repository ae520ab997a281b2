/*
 * Validates a JSON value by walking it together with its schema. The text is parsed first, then a
 * check starts at the whole schema or at one of its definitions and handles the keywords of each
 * schema object one by one. Keywords that speak of parts of the value, or refer to another schema,
 * lead back into the same check, with the place extended by each key or index on the way down.
 * Errors gather in one list and do not stop the walk, so a single run can report several.
 */
#include "schema_validator.hpp"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include <fmt/format.h>

#include "support/json.hpp"

namespace engine::network {
namespace {

using json::Value;

constexpr std::string_view definitions_prefix = "#/$defs/";
// These keywords demand nothing of a value. The definitions among them take effect only where a
// reference leads to them.
constexpr std::string_view annotations[] = {"$schema", "$defs", "title", "description", "default"};

// Goes by the spelling and not by the value: 10 is an integer, while 10.0 and 1e1 are not.
bool is_integer(const Value::Number& number) { return number.text.find_first_of(".eE") == std::string::npos; }

// A long double with a 64-bit mantissa, as on x86 Linux, keeps 64-bit integers exact. In a double,
// 9007199254740993 would become equal to 9007199254740992.
long double magnitude(const Value::Number& number) { return std::strtold(number.text.c_str(), nullptr); }

// The lookups yield pointers, so the value false still counts as a boolean. An unknown type name
// matches nothing and is thus reported as a mismatch.
bool has_type(const Value& value, std::string_view type) {
  if (type == "null") return value.is_null();
  if (type == "boolean") return value.get<bool>();
  if (type == "string") return value.get<std::string>();
  if (type == "array") return value.get<Value::Array>();
  if (type == "object") return value.get<Value::Members>();
  const Value::Number* number = value.get<Value::Number>();
  if (type == "number") return number;
  if (type == "integer") return number && is_integer(*number);
  return false;
}

std::string describe(const Value& value) { return json::write(value); }

}  // namespace

/// One pass over a value, gathering errors.
struct SchemaValidator::Check {
  const Value& document;
  std::vector<std::string> errors;

  void fail(const std::string& place, std::string_view message) {
    errors.push_back(fmt::format("{}: {}", place.empty() ? "/" : place, message));
  }

  // Tries a schema in a check of its own, so that the errors of a rejected choice do not end up
  // among those reported. The place can stay empty because these errors are only counted.
  bool passes(const Value& schema, const Value& value) {
    Check inner{document, {}};
    inner.check(schema, value, "");
    return inner.errors.empty();
  }

  // Gives null for a reference outside the definitions, for a schema without any and for an
  // unknown name. The caller turns that into an error.
  const Value* definition(std::string_view reference) {
    if (!reference.starts_with(definitions_prefix)) return nullptr;
    const Value* definitions = document.find("$defs");
    return definitions ? definitions->find(reference.substr(definitions_prefix.size())) : nullptr;
  }

  void check(const Value& schema, const Value& value, const std::string& place) {
    // A schema may be a bare boolean: true accepts any value and false none. This is how a false
    // for additionalProperties or items refuses whatever reaches it.
    if (const bool* everything = schema.get<bool>()) {
      if (!*everything) fail(place, "no value is allowed here");
      return;
    }
    const Value::Members* keywords = schema.get<Value::Members>();
    if (!keywords)
      return fail(place, fmt::format("the schema {} is neither an object nor a boolean", describe(schema)));
    for (const auto& [keyword, argument] : *keywords) check_keyword(schema, keyword, argument, value, place);
  }

  /// A bound of minItems, maxItems, minProperties or maxProperties, on the count of a value that has such things.
  void check_count(std::string_view keyword, const Value& argument, std::optional<std::size_t> count,
                   std::string_view things, const std::string& place) {
    const Value::Number* bound = argument.get<Value::Number>();
    if (!bound) return fail(place, fmt::format("{} is no number", keyword));
    // No count means that the value is of another kind, to which the bound does not apply.
    if (!count) return;
    const auto size = static_cast<long double>(*count);
    // The keyword's first letters choose the side, and a count equal to the bound passes: with a
    // bound of 2, one item fails minItems and three fail maxItems.
    if (keyword.starts_with("min") ? size < magnitude(*bound) : size > magnitude(*bound)) {
      fail(place, fmt::format("{} {}, against the {} {}", *count, things, keyword, bound->text));
    }
  }

  void check_keyword(const Value& schema, std::string_view keyword, const Value& argument, const Value& value,
                     const std::string& place) {
    // The last three are null when the value is of another kind. The keywords for numbers, arrays
    // or objects then accept it without a word, since refusing a wrong kind is left to the type
    // keyword.
    const Value::Array* list = argument.get<Value::Array>();
    const Value::Number* number = value.get<Value::Number>();
    const Value::Array* elements = value.get<Value::Array>();
    const Value::Members* members = value.get<Value::Members>();
    if (std::ranges::find(annotations, keyword) != std::end(annotations)) return;

    if (keyword == "$ref") {
      const std::string* reference = argument.get<std::string>();
      const Value* target = reference ? definition(*reference) : nullptr;
      if (!target) return fail(place, fmt::format("unresolved reference {}", describe(argument)));
      // Only this keyword ends here. The caller's loop still applies the others that stand beside
      // the reference.
      return check(*target, value, place);
    }
    if (keyword == "type") {
      const std::string* type = argument.get<std::string>();
      if (!type) return fail(place, "a type is named by a single string");
      if (!has_type(value, *type)) fail(place, fmt::format("{} is not of type {}", describe(value), *type));
      return;
    }
    if (keyword == "enum") {
      if (!list || std::ranges::find(*list, value) == list->end()) {
        fail(place, fmt::format("{} is not one of {}", describe(value), describe(argument)));
      }
      return;
    }
    if (keyword == "const") {
      if (value != argument) fail(place, fmt::format("{} is not {}", describe(value), describe(argument)));
      return;
    }
    if (keyword == "minimum" || keyword == "maximum") {
      const Value::Number* bound = argument.get<Value::Number>();
      if (!bound) return fail(place, fmt::format("{} is no number", keyword));
      if (!number) return;
      // Both comparisons are strict, so a value equal to its bound is accepted.
      const bool below = magnitude(*number) < magnitude(*bound);
      const bool above = magnitude(*number) > magnitude(*bound);
      if (keyword == "minimum" ? below : above) {
        fail(place, fmt::format("{} is beyond the {} {}", number->text, keyword, bound->text));
      }
      return;
    }
    if (keyword == "minItems" || keyword == "maxItems") {
      return check_count(keyword, argument, elements ? std::optional(elements->size()) : std::nullopt, "items", place);
    }
    if (keyword == "minProperties" || keyword == "maxProperties") {
      return check_count(keyword, argument, members ? std::optional(members->size()) : std::nullopt, "keys", place);
    }
    if (keyword == "prefixItems") {
      if (!list) return fail(place, "prefixItems is no list");
      if (!elements) return;
      // Stops at the shorter of the two lists. With three schemas and two elements, two are
      // checked; that the third is missing is for minItems to say.
      for (std::size_t index = 0; index < std::min(list->size(), elements->size()); ++index) {
        check((*list)[index], (*elements)[index], fmt::format("{}/{}", place, index));
      }
      return;
    }
    if (keyword == "items") {
      if (!elements) return;
      const Value* prefix = schema.find("prefixItems");
      // The elements covered by prefixItems are skipped: after a prefix of two schemas, checking
      // begins at index 2, and without a prefix at 0.
      const std::size_t first = prefix && prefix->get<Value::Array>() ? prefix->get<Value::Array>()->size() : 0;
      for (std::size_t index = first; index < elements->size(); ++index) {
        check(argument, (*elements)[index], fmt::format("{}/{}", place, index));
      }
      return;
    }
    if (keyword == "properties") {
      if (!members) return;
      for (const auto& [key, member] : *members) {
        // A key that is not listed passes here and is left to additionalProperties, as a missing
        // one is to required.
        if (const Value* property = argument.find(key)) check(*property, member, fmt::format("{}/{}", place, key));
      }
      return;
    }
    if (keyword == "required") {
      if (!list) return fail(place, "required is no list");
      if (!members) return;
      for (const Value& key : *list) {
        const std::string* name = key.get<std::string>();
        if (name && !value.find(*name)) fail(place, fmt::format("the key {} is missing", *name));
      }
      return;
    }
    if (keyword == "additionalProperties") {
      if (!members) return;
      const Value* properties = schema.find("properties");
      for (const auto& [key, member] : *members) {
        // What counts as additional depends on the neighbouring properties keyword, which is why
        // the whole schema is passed along. Without that keyword, each member is additional.
        if (!properties || !properties->find(key)) check(argument, member, fmt::format("{}/{}", place, key));
      }
      return;
    }
    if (keyword == "propertyNames") {
      if (!members) return;
      // The key itself is checked as a string value, and the place names the member it belongs to.
      for (const auto& [key, member] : *members) check(argument, key, fmt::format("{}/{}", place, key));
      return;
    }
    if (keyword == "oneOf" || keyword == "anyOf") {
      if (!list) return fail(place, fmt::format("{} is no list", keyword));
      // All choices are tried, even after a match, because oneOf must also notice a second one.
      // The error gives the number of matches, not why each choice failed.
      const auto matches = std::ranges::count_if(*list, [&](const Value& choice) { return passes(choice, value); });
      if (keyword == "oneOf" ? matches != 1 : matches == 0) {
        fail(place, fmt::format("the value matches {} of the {} choices of {}", matches, list->size(), keyword));
      }
      return;
    }
    // Each branch above returns, so only a keyword that none of them handles arrives here.
    fail(place, fmt::format("the keyword {} is not supported", keyword));
  }
};

std::vector<std::string> SchemaValidator::errors(std::string_view text, std::string_view definition) const {
  const Result<json::Value> read = json::read<json::Value>(text);
  if (!read) return {fmt::format("not JSON: {}", read.error())};
  const json::Value& value = *read;
  Check check{document_, {}};
  if (definition.empty()) {
    check.check(document_, value, "");
  } else if (const Value* schema = check.definition(fmt::format("{}{}", definitions_prefix, definition))) {
    check.check(*schema, value, "");
  } else {
    check.fail("", fmt::format("the schema defines no {}", definition));
  }
  // The list is a member of the local check, not a local variable itself, so without the move it
  // would be copied.
  return std::move(check.errors);
}

}  // namespace engine::network
