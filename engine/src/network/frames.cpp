/*
 * Splits an encrypted byte stream into frames and writes frames to it. Both readers first try to
 * take a frame from the buffered bytes and turn to the stream when none is complete, since one
 * read may bring several frames or a part of one. They differ in waiting: read_available returns
 * nothing when no bytes are there, while read works against a deadline.
 */
#include "network/frames.hpp"

#include <array>

namespace engine::network {
namespace {

constexpr std::size_t length_size = 4;
// The most plaintext that one TLS record may carry, 2^14 bytes.
constexpr std::size_t tls_record_size = 16'384;

}  // namespace

Result<> FrameStream::write(FrameKind kind, std::string_view body, platform::Deadline deadline) {
  const std::size_t length = 1 + body.size();
  if (length > max_frame_size) return failure("a frame of {} bytes is too long to send", length);

  // The header shares its TLS record with the start of the body, and the rest of a long body is not copied.
  std::string start;
  // Most significant byte first: a length of 300 goes out as 0, 0, 1, 44.
  for (const int shift : {24, 16, 8, 0}) start += static_cast<char>(length >> shift);
  start += static_cast<char>(kind);
  // The header takes 5 bytes, so up to 16,379 bytes of the body join it.
  const std::size_t shared = std::min(body.size(), tls_record_size - start.size());
  QM_TRY(stream_.write(start.append(body, 0, shared), deadline));
  return shared == body.size() ? Result<>() : stream_.write(body.substr(shared), deadline);
}

Result<std::optional<Frame>> FrameStream::read_available(std::size_t max_size) {
  std::array<char, tls_record_size> buffer;
  while (true) {
    if (std::optional<Frame> frame = QM_TRY(take_frame(max_size))) return frame;
    const std::size_t count = QM_TRY(stream_.read_available(buffer));
    if (count == 0) return std::nullopt;
    received_.append(buffer.data(), count);
  }
}

Result<Frame> FrameStream::read(platform::Deadline deadline, std::size_t max_size) {
  std::array<char, tls_record_size> buffer;
  while (true) {
    if (std::optional<Frame> frame = QM_TRY(take_frame(max_size))) return *std::move(frame);
    const std::size_t count = QM_TRY(stream_.read(buffer, deadline));
    received_.append(buffer.data(), count);
  }
}

Result<std::optional<Frame>> FrameStream::take_frame(std::size_t max_size) {
  const std::string_view waiting = std::string_view(received_).substr(taken_);
  if (waiting.size() >= length_size) {
    std::size_t length = 0;
    for (const std::uint8_t byte : bytes_of(waiting).first(length_size)) length = length << 8 | byte;
    // Checked before the body arrives, so an oversized frame fails early. Refusing 0 also keeps
    // length - 1 below from wrapping round.
    if (length == 0 || length > max_size) return failure("frame length {} is not from 1 to {}", length, max_size);
    if (waiting.size() >= length_size + length) {
      taken_ += length_size + length;
      return Frame{static_cast<FrameKind>(waiting[length_size]),
                   std::string(waiting.substr(length_size + 1, length - 1))};
    }
  }
  // Consumed bytes are erased once no whole frame is left, so a run of buffered frames doesn't
  // shift the string each time.
  received_.erase(0, std::exchange(taken_, 0));
  return std::nullopt;
}

Result<std::string> body_of(Frame frame, FrameKind expected) {
  if (frame.kind != expected) {
    return failure("frame of kind {} where kind {} is due", std::to_underlying(frame.kind),
                   std::to_underlying(expected));
  }
  return std::move(frame.body);
}

}  // namespace engine::network
