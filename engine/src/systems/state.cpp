/*
 * Finds components by anchor, turns stored matter into mass samples, and compares the layout of a
 * saved state with that of a fresh one. The lookup is a binary search, so it depends on the
 * components staying sorted by anchor. The comparison stops at the first difference, going from
 * pipes to logic to components.
 */
#include "systems/state.hpp"

#include <algorithm>

namespace engine::systems {

using parts::Cell;

std::optional<ComponentIndex> SystemsState::component_index(const Cell& anchor) const {
  const auto found =
      std::ranges::lower_bound(components, anchor, parts::CellOrder{}, [](const auto& entry) { return entry.first; });
  // The search lands on the first anchor not below the one sought, which may be a later one.
  if (found == components.end() || found->first != anchor) return std::nullopt;
  return found - components.begin();
}

std::vector<MatterMassSample> SystemsState::matter_mass_samples() const {
  std::vector<MatterMassSample> samples;
  samples.reserve(components.size() + pipe_networks.size());
  const auto add = [&](const Cell& cell, const matter::ContentMetadata& content, float amount_m3) {
    for (const auto& [substance, fraction] : content.composition) {
      // Negative fractions and amounts count as zero; a fraction of 0.25 in 2 m3 gives 0.5 m3.
      const float volume_m3 = max_number(fraction, 0.0f) * max_number(amount_m3, 0.0f);
      if (volume_m3 > 0.0f) samples.push_back({cell, volume_m3, volume_m3 * density_kg_m3(substance), substance});
    }
  };

  for (const auto& [anchor, device] : components) {
    if (const auto* tank = std::get_if<Tank>(&device)) add(anchor, pure_content(tank->substance), tank->stored_m3);
    if (const auto* radiator = std::get_if<Radiator>(&device)) add(anchor, radiator->content, radiator->stored_m3);
  }
  for (const PipeNetworkRuntime& pipes : pipe_networks) {
    if (!pipes.holds(matter::TransportDomain::Matter)) continue;
    add(pipes.network.cells.empty() ? Cell() : pipes.network.cells.front(), pipes.state->content, pipes.stored_amount);
  }
  // Being stable, it keeps samples of equal cell and substance in the order they were added,
  // components before pipes.
  std::ranges::stable_sort(samples, {}, [](const MatterMassSample& sample) {
    return std::tie(sample.cell.x, sample.cell.y, sample.cell.z, sample.substance);
  });
  return samples;
}

Result<> validate_restore_topology(const SystemsState& saved, const SystemsState& fresh) {
  const auto differs = [](std::string_view what) {
    return failure("saved {} topology differs from the installed packages", what);
  };
  const auto pipework = &PipeNetworkRuntime::network;
  // The variant's index tells the kind, so two tanks match however full they are.
  const auto place_and_kind = [](const auto& entry) { return std::pair(entry.first, entry.second.index()); };

  if (!std::ranges::equal(saved.pipe_networks, fresh.pipe_networks, {}, pipework, pipework)) return differs("pipe");
  if (saved.logic.ports() != fresh.logic.ports() || saved.logic.links() != fresh.logic.links()) return differs("logic");
  if (!std::ranges::equal(saved.components, fresh.components, {}, place_and_kind, place_and_kind)) {
    return differs("component");
  }
  return {};
}

}  // namespace engine::systems
