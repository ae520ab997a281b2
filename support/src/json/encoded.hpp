#pragma once

#include <memory>
#include <string>

#include "support/json.hpp"

inline namespace support {
namespace json {

/// A value in compact form, encoded once and then shared by any number of documents.
template <class T>
class Encoded {
 public:
  Encoded() = default;
  explicit Encoded(const T& value) : text_(std::make_shared<const std::string>(json::write(value))) {}

  std::string_view text() const { return text_ ? std::string_view(*text_) : "null"; }

 private:
  std::shared_ptr<const std::string> text_;
};

template <class T>
struct Codec<Encoded<T>> {
  static void write(Writer& writer, const Encoded<T>& value) { writer.raw(value.text()); }
  static Value describe(SchemaWriter& writer) { return writer.describe<T>(); }
};

}  // namespace json
}  // namespace support
