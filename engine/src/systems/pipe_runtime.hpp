#pragma once

#include <bitset>
#include <optional>

#include "matter/content.hpp"
#include "support/result.hpp"
#include "systems/diagnostics.hpp"
#include "systems/effort_flow.hpp"
#include "systems/topology.hpp"

namespace engine::systems {

/// What a network holds or is offered.
struct TransportState {
  matter::TransportDomain domain = matter::TransportDomain::Matter;
  EffortFlow effort_flow;
  matter::ContentMetadata content;

  /// None for a content without a domain.
  static std::optional<TransportState> of(matter::ContentMetadata content, EffortFlow effort_flow);

  bool operator==(const TransportState&) const = default;
};

constexpr auto schema_of(schema::Of<TransportState>) {
  using Self = TransportState;
  return schema::record("TransportState", QM_FIELD(domain), QM_FIELD(effort_flow), QM_FIELD(content));
}

/// A pipe network as one well-mixed buffer: what goes in anywhere is at once there for every port. Amounts are cubic
/// metres of matter or joules of shaft energy, and one that is negative or NaN counts as 0.
class PipeNetworkRuntime {
 public:
  PipeNetwork network;
  std::optional<TransportState> state;  ///< none while it is empty; the operating point is that of the last injection
  float stored_amount = 0.0f;
  float matter_capacity_m3 = 0.0f;
  float energy_capacity_j = 0.0f;

  PipeNetworkRuntime() = default;
  explicit PipeNetworkRuntime(PipeNetwork pipes);

  bool holds(matter::TransportDomain domain) const { return state && state->domain == domain; }

  float free_capacity(matter::TransportDomain domain) const;

  /// How much of the amount `inject` would take now.
  Result<float, SystemDiagnostic> accepted_amount(const TransportState& offered, float amount) const;

  /// Mixes in as much as fits and returns that amount. A refusal, always `IncompatibleContent`, changes nothing.
  Result<float, SystemDiagnostic> inject(const TransportState& offered, float amount);

  /// Whether every port accepts the content, and the network holds nothing of the other domain.
  bool admits(const matter::ContentMetadata& content) const;

  /// `inject` for callers to whom a refusal is just 0. It scans no ports and builds no message.
  float offer(const matter::ContentMetadata& content, EffortFlow effort_flow, float amount);

  /// Offers what a shaft at this torque and speed delivers in one step.
  void drive(EffortFlow shaft, float dt);

  /// Takes out as much of the amount as there is, and returns that. A network that runs dry loses its state.
  float drain(float amount);

  struct Consumed {
    TransportState state;
    float amount;
  };

  /// `drain`, with what the network held. None when nothing came out.
  std::optional<Consumed> consume_with_state(float amount);

  /// The power that the stored energy could sustain over the step, up to `power_w`.
  float consume_power_for_tick(float power_w, float dt);

  bool operator==(const PipeNetworkRuntime& other) const;

 private:
  using SubstanceSet = std::bitset<matter::substance_count>;

  float capacity(matter::TransportDomain domain) const;
  const SubstanceSet& accepted_by_every_port() const;
  IncompatibleContent refusal_of(const matter::ContentMetadata& content) const;

  mutable std::optional<SubstanceSet> accepted_by_every_port_;  ///< from the first offer on; the ports never change
};

constexpr auto schema_of(schema::Of<PipeNetworkRuntime>) {
  using Self = PipeNetworkRuntime;
  return schema::record("PipeNetworkRuntime", QM_FIELD(network), QM_FIELD(state), QM_FIELD(stored_amount),
                        QM_FIELD(matter_capacity_m3), QM_FIELD(energy_capacity_j));
}

/// Moves matter to another network for one step, at the pressure and the volume flow of `delivery`. Returns the share
/// of that flow which moved.
float transfer_matter(PipeNetworkRuntime& from, PipeNetworkRuntime& to, EffortFlow delivery, float dt);

/// `ContentMetadata::pure`, made once.
const matter::ContentMetadata& pure_content(matter::Substance substance);

}  // namespace engine::systems
