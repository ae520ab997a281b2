#pragma once

#include <span>
#include <vector>

#include "network/frame_snapshot.hpp"
#include "server/session.hpp"

namespace game::server {

inline constexpr float interest_radius_m = 5'000.0f;
inline constexpr std::size_t max_frames_per_snapshot = 64;

using FramePayloads = std::vector<json::Encoded<network::BuildFrameSnapshot>>;

/// For each viewer the frames of interest, the most interesting first: the selected one, the one being driven, the
/// viewer's own, then the nearest. Viewers in one region share the encoding of a frame.
std::vector<FramePayloads> interested_build_frames(const Session& session, std::span<const PlayerState* const> viewers);

}  // namespace game::server
