#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tls/stream.hpp"

// A frame is a 4-byte big-endian length, a kind byte and compact JSON. The length counts the kind byte and the JSON.
namespace engine::network {

enum class FrameKind : std::uint8_t {
  Command = 1,
  Event = 2,
  Snapshot = 3,
  Challenge = 9,
  AdmissionRequest = 10,
  AdmissionResult = 11,
};

inline constexpr std::size_t max_frame_size = 2'097'152;

struct Frame {
  FrameKind kind;
  std::string body;
};

/// Frames over an encrypted connection.
class FrameStream {
 public:
  explicit FrameStream(tls::TlsStream stream) : stream_(std::move(stream)) {}

  Result<> write(FrameKind kind, std::string_view body, platform::Deadline deadline);

  /// The next frame if the whole of it has arrived, without waiting. A length above `max_size` is a failure.
  Result<std::optional<Frame>> read_available(std::size_t max_size = max_frame_size);

  Result<Frame> read(platform::Deadline deadline, std::size_t max_size = max_frame_size);

  void close() { stream_.close(); }

 private:
  Result<std::optional<Frame>> take_frame(std::size_t max_size);

  tls::TlsStream stream_;
  std::string received_;  ///< grows as bytes arrive, never by what a length promises
  std::size_t taken_ = 0;
};

/// The body of a frame that has to be of this kind.
Result<std::string> body_of(Frame frame, FrameKind expected);

}  // namespace engine::network
