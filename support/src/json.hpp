#pragma once

#include <string>
#include <string_view>

#include "support/json/codec.hpp"
#include "support/json/records.hpp"
#include "support/json/variants.hpp"
#include "support/result.hpp"

// Whole documents. A header that only states a record's fields needs "support/schema.hpp" and not this.
inline namespace support {
namespace json {

/// The document's value, or the first thing wrong with it, followed by " at line {} column {}".
template <class T>
Result<T> read(std::string_view text, Secrecy secrecy = Secrecy::Public) {
  try {
    Reader reader(text, secrecy);
    T value = read_value<T>(reader);
    reader.finish();
    return value;
  } catch (Refusal& refusal) {
    return std::unexpected(std::move(refusal.message));
  }
}

template <class T>
std::string write(const T& value, Layout layout = Layout::Compact) {
  Writer writer(layout);
  write_value(writer, value);
  return std::move(writer).finish();
}

}  // namespace json
}  // namespace support
