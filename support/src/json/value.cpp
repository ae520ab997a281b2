/*
 * Holds the operations of the JSON tree: building integers, looking up members, and reading and
 * writing whole trees. Reading picks a variant alternative by the next token and calls itself for
 * elements and members; writing walks the same alternatives back. Numbers pass through as text
 * both ways, so 18446744073709551615 comes out digit for digit.
 */
#include "support/json/value.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "support/functional.hpp"
#include "support/json/codec.hpp"
#include "support/result.hpp"

inline namespace support {
namespace json {

Value Value::integer(std::int64_t value) { return Number{fmt::format("{}", value)}; }
Value Value::integer(std::uint64_t value) { return Number{fmt::format("{}", value)}; }

const Value* Value::find(std::string_view key) const {
  const Members* members = get<Members>();
  if (!members) return nullptr;
  // Members are a vector in document order, so this is a linear search, and of two members with
  // the same key the first is found.
  const auto found = std::ranges::find(*members, key, &Members::value_type::first);
  return found == members->end() ? nullptr : &found->second;
}

Value& Value::operator[](std::string_view key) {
  Members* members = get<Members>();
  ensure(members, "only an object has members");
  const auto found = std::ranges::find(*members, key, &Members::value_type::first);
  if (found != members->end()) return found->second;
  // The reference points into the vector, so adding another member may invalidate it. Finish with
  // one member before asking for a new one.
  return members->emplace_back(std::string(key), nullptr).second;
}

void Codec<Value>::read(Reader& reader, Value& value) {
  switch (reader.peek()) {
    case Token::Null:
      reader.take_null();
      value = nullptr;
      break;
    case Token::Boolean: value = reader.boolean(); break;
    case Token::Number: value = Value::Number{std::string(reader.number())}; break;
    case Token::String: value = reader.string(); break;
    case Token::Array: {
      Value::Array elements;
      // Elements gather in a local array, and `value` is assigned only once the whole array has
      // been read.
      reader.array("", [&] { elements.push_back(read_value<Value>(reader)); });
      value = std::move(elements);
      break;
    }
    case Token::Object: {
      Value::Members members;
      reader.object("", [&](std::string_view key) {
        // The key is copied before the value is read, so the member does not depend on the view
        // while the reader moves on. Repeated keys are all kept.
        std::string name(key);
        members.emplace_back(std::move(name), read_value<Value>(reader));
      });
      value = std::move(members);
      break;
    }
  }
}

void Codec<Value>::write(Writer& writer, const Value& value) {
  match(
      value.data(), [&](std::nullptr_t) { writer.null(); }, [&](bool boolean) { writer.boolean(boolean); },
      [&](const Value::Number& number) { writer.raw(number.text); },
      [&](const std::string& text) { writer.string(text); },
      [&](const Value::Array& elements) {
        writer.array([&] {
          for (const Value& element : elements) write_value(writer, element);
        });
      },
      [&](const Value::Members& members) {
        writer.object([&] {
          for (const auto& [key, member] : members) {
            // These keys may come from a document, so they are escaped, which `plain_key` would
            // not do.
            writer.key(key);
            write_value(writer, member);
          }
        });
      });
}

}  // namespace json
}  // namespace support
