#pragma once

#include "support/base64.hpp"
#include "support/binary.hpp"
#include "support/json.hpp"

namespace game::server::persistence {

inline constexpr std::size_t max_payload_size = 134'217'728;
inline constexpr std::size_t max_payload_text_size = 178'956'975;

/// The JSON form of state that has none of its own: its binary form, as one Base64 string.
struct BinaryPayload {
  template <class T>
  static void read(json::Reader& reader, T& value) {
    Result<T> decoded = deserialize<T>(reader.string());
    if (!decoded) reader.refuse(decoded.error());
    value = *std::move(decoded);
  }

  /// Throws `json::Refusal` for a value that is too large.
  template <class T>
  static void write(json::Writer& writer, const T& value) {
    const Result<Bytes> bytes = binary::encode(value, max_payload_size);
    if (!bytes) throw json::Refusal{bytes.error()};
    writer.string(base64::encode(*bytes));
  }

 private:
  template <class T>
  static Result<T> deserialize(std::string_view text) {
    if (text.size() > max_payload_text_size) {
      return failure("runtime payload encoding is {} bytes; limit is {} bytes", text.size(), max_payload_text_size);
    }
    const Bytes bytes = QM_TRY(base64::decode(text));
    if (bytes.size() > max_payload_size) {
      return failure("runtime payload is {} bytes; limit is {} bytes", bytes.size(), max_payload_size);
    }
    return binary::decode<T>(bytes);
  }
};

}  // namespace game::server::persistence
