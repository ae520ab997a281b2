/*
 * Picks the vehicles each viewer should hear about and encodes them, once for each distinct way a
 * vehicle is seen. Frames are ranked per viewer, equal views are merged under one number, the
 * numbered views are encoded in parallel, and the numbers are turned back into one list per
 * viewer. The session must stay unchanged meanwhile, since the views hold pointers into it.
 */
#include "server/snapshot/frame_payloads.hpp"

#include <algorithm>
#include <map>
#include <tuple>

#include "network/snapshot.hpp"
#include "server/snapshot/build_frame.hpp"
#include "support/pool.hpp"

namespace game::server {
namespace {

struct LocatedFrame {
  const BuildFrame* frame;
  planet::GeodeticCoord place;
};

/// A frame as some viewers see it.
struct FrameView {
  const BuildFrame* frame;
  const SimulationRegion* region;
  bool selected;

  // The tile stands for the region, so equal tiles must mean equal regions. Of three viewers in
  // one tile who see vehicle 7, the one who selected it gets (7, tile, true) and the others share
  // (7, tile, false): two encodings, not three.
  auto key() const { return std::tuple(frame->vehicle_id, region->tile, selected); }
};

std::vector<FrameView> frames_of_interest(std::span<const LocatedFrame> frames, const PlayerState& viewer) {
  struct Interest {
    FrameView view;
    bool controlled;
    bool owned;
    float distance_m;

    // False sorts before true, hence the negations. The viewer's own frame 4,000 m away thus
    // precedes a stranger's at 10 m, and the id settles equal distances.
    auto rank() const { return std::tuple(!view.selected, !controlled, !owned, distance_m, view.frame->vehicle_id); }
  };

  const planet::GeodeticCoord here = place_of(viewer.position());
  std::vector<Interest> interests;
  for (const auto& [frame, place] : frames) {
    const auto distance_m = static_cast<float>(surface_distance_m(here, place));
    if (distance_m > interest_radius_m) continue;
    interests.push_back({.view = {frame, &viewer.region, viewer.selected_frame_id == frame->vehicle_id},
                         .controlled = viewer.controlled_vehicle_id() == frame->vehicle_id,
                         .owned = frame->owner_peer_id == viewer.peer_id,
                         .distance_m = distance_m});
  }
  std::ranges::sort(interests, {}, &Interest::rank);

  // The designs alone can rule the rest out, before any of their live state is encoded.
  std::vector<FrameView> views;
  // Includes the frame at hand before it is taken. With a limit of 100 and designs of 60, 30 and
  // 20, the sum runs 60, 90, 110 and two views are kept.
  std::size_t least_size = 0;
  for (const Interest& interest : interests) {
    least_size += interest.view.frame->design.encoded_grid.text().size();
    if (views.size() == max_frames_per_snapshot || least_size > network::max_snapshot_size) break;
    views.push_back(interest.view);
  }
  return views;
}

}  // namespace

std::vector<FramePayloads> interested_build_frames(const Session& session,
                                                   std::span<const PlayerState* const> viewers) {
  std::vector<LocatedFrame> frames;
  for (const auto& [id, frame] : session.frames) frames.push_back({&frame, place_of(frame.position())});

  std::vector<FrameView> distinct_views;
  std::map<decltype(FrameView{}.key()), std::size_t> numbers;
  std::vector<std::vector<std::size_t>> wanted(viewers.size());
  for (std::size_t viewer = 0; viewer < viewers.size(); ++viewer) {
    for (const FrameView& view : frames_of_interest(frames, *viewers[viewer])) {
      // The size is read before the push, so a new key gets the index its view is about to take,
      // and a known key keeps its earlier one.
      const auto [entry, is_new] = numbers.try_emplace(view.key(), distinct_views.size());
      if (is_new) distinct_views.push_back(view);
      wanted[viewer].push_back(entry->second);
    }
  }

  const FramePayloads encoded = pool::map(distinct_views.size(), [&](std::size_t number) {
    const FrameView& view = distinct_views[number];
    return json::Encoded(build_frame_snapshot(*view.frame, *view.region, view.selected, session.tick));
  });

  std::vector<FramePayloads> payloads(viewers.size());
  for (std::size_t viewer = 0; viewer < viewers.size(); ++viewer) {
    for (const std::size_t number : wanted[viewer]) payloads[viewer].push_back(encoded[number]);
  }
  return payloads;
}

}  // namespace game::server
