#include "worldgen/transport/corridor_search.hpp"

#include <algorithm>
#include <queue>

#include "planet/sampling.hpp"

// Most of the time that a world takes to generate is spent here, nearly all of it in sampling the planet. So this is A*
// that samples as late as it can: a step waits in the queue at the cost it would have on level ground, and its ground
// is looked at only if it comes to the front before its far end is settled.
namespace engine::worldgen::transport {
namespace {

using Slot = CorridorLattice::Slot;

struct AlignmentQueueEntry {
  double priority;  ///< no path through this step is cheaper
  Slot slot;
  Slot from;  ///< the slot itself once the step has been priced

  bool is_priced() const { return from == slot; }
  auto operator<=>(const AlignmentQueueEntry&) const = default;
};

using Queue = std::priority_queue<AlignmentQueueEntry, std::vector<AlignmentQueueEntry>, std::greater<>>;

/// Whether land joins the two ends at all. Finding that it does not would take the search proper through all the land
/// on one side of the water.
bool is_joined_by_land(const CorridorLattice& lattice) {
  std::vector<bool> is_seen(lattice.slot_count());
  for (std::vector<Slot> open{lattice.start()}; !open.empty();) {
    const Slot slot = open.back();
    open.pop_back();
    if (slot == lattice.target()) return true;
    if (planet::planet_surface_kind(lattice.position_of(slot).direction()) != planet::SurfaceKind::Land) continue;

    const std::ptrdiff_t older = std::ssize(open);
    lattice.for_each_neighbor(slot, [&](Slot next) {
      if (!is_seen[next]) open.push_back(next);
      is_seen[next] = true;
    });
    std::ranges::sort(open.begin() + older, open.end(), std::greater(),
                      [&](Slot next) { return lattice.least_distance_m(next, lattice.target()); });
  }
  return false;
}

class Search {
 public:
  Search(const CorridorLattice& lattice, const AlignmentPolicy& policy)
      : lattice_(lattice), policy_(policy), slots_(lattice.slot_count()) {}

  std::optional<Polyline> run() {
    if (!node_at(lattice_.start()) || !node_at(lattice_.target())) return std::nullopt;
    slots_[lattice_.start()].cost = 0.0;
    settle(lattice_.start());
    while (!queue_.empty()) {
      const AlignmentQueueEntry entry = queue_.top();
      queue_.pop();
      if (slots_[entry.slot].is_settled) continue;
      if (!entry.is_priced()) {
        price_step(entry.from, entry.slot);
      } else if (entry.slot != lattice_.target()) {
        settle(entry.slot);
      } else {
        return traced_path();
      }
    }
    return std::nullopt;
  }

 private:
  struct SlotState {
    double cost = infinity<double>;
    std::optional<CorridorNode> node;
    Slot predecessor = 0;
    bool is_sampled = false;
    bool is_settled = false;
  };

  const std::optional<CorridorNode>& node_at(Slot slot) {
    SlotState& state = slots_[slot];
    if (!std::exchange(state.is_sampled, true)) state.node = corridor_node_at(lattice_.position_of(slot));
    return state.node;
  }

  double least_cost(Slot from, Slot to) const {
    return lattice_.least_distance_m(from, to) * policy_.least_cost_per_m();
  }

  void settle(Slot slot) {
    slots_[slot].is_settled = true;
    lattice_.for_each_neighbor(slot, [&](Slot next) {
      const double at_best = slots_[slot].cost + least_cost(slot, next);
      if (at_best < slots_[next].cost) queue_.push({at_best + least_cost(next, lattice_.target()), next, slot});
    });
  }

  void price_step(Slot from, Slot to) {
    SlotState& end = slots_[to];
    const SlotState& start = slots_[from];
    if (!node_at(to)) return;
    const std::optional<double> cost = road_alignment_edge_cost(*start.node, *end.node, policy_, end.cost - start.cost);
    if (!cost || start.cost + *cost >= end.cost) return;
    end.cost = start.cost + *cost;
    end.predecessor = from;
    queue_.push({end.cost + least_cost(to, lattice_.target()), to, to});
  }

  Polyline traced_path() const {
    Polyline path;
    for (Slot slot = lattice_.target(); slot != lattice_.start(); slot = slots_[slot].predecessor) {
      path.push_back(must(slots_[slot].node, "alignment path contains land nodes").position);
    }
    path.push_back(lattice_.position_of(lattice_.start()));
    std::ranges::reverse(path);
    return path;
  }

  const CorridorLattice& lattice_;
  AlignmentPolicy policy_;
  std::vector<SlotState> slots_;
  Queue queue_;
};

}  // namespace

std::optional<Polyline> cheapest_path(const CorridorLattice& lattice, const AlignmentPolicy& policy) {
  if (!is_joined_by_land(lattice)) return std::nullopt;
  return Search(lattice, policy).run();
}

}  // namespace engine::worldgen::transport
