#pragma once

#include "support/json.hpp"
#include "support/secret.hpp"

// Documents that hold secrets, read and written without leaving a copy in freed memory.
inline namespace support {
namespace json {

template <>
struct Codec<Secret> {
  static void read(Reader& reader, Secret& secret) { secret = Secret(reader.string()); }
  static void write(Writer& writer, const Secret& secret) { writer.string(secret.expose()); }
  static Value describe(SchemaWriter& writer) { return writer.describe<std::string>(); }
};

template <class T>
Result<T> read_secret(const Secret& document) {
  return read<T>(document.expose(), Secrecy::Confidential);
}

template <class T>
Secret write_secret(const T& value) {
  Writer writer(Layout::Compact, Secrecy::Confidential);
  write_value(writer, value);
  return Secret::take(std::move(writer).finish());
}

}  // namespace json
}  // namespace support
