#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "support/functional.hpp"
#include "support/schema.hpp"
#include "support/text.hpp"

inline namespace support {
namespace schema {

/// The value whose name, in lower snake case, is exactly this text: `JetFuel` for "jet_fuel".
template <IsEnumeration E>
std::optional<E> from_snake_case(std::string_view name) {
  static const auto by_name = [] {
    std::map<std::string, E, std::less<>> values;
    for (const E value : values_of<E>) values[text::snake_case(name_of(value))] = value;
    return values;
  }();
  const E* value = find_value(by_name, name);
  return value ? std::optional(*value) : std::nullopt;
}

}  // namespace schema
}  // namespace support
