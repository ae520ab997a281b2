/*
 * Keeps the contents of a pipe network as one stored amount with one state, and moves matter and
 * energy in and out. Input goes through `offer`, which checks the content, cuts the amount to the
 * free room and mixes it in; `inject` adds a reason when that is refused. Output goes through
 * `drain`, which clears the state once nothing is left, so that an emptied network can take the
 * other domain next.
 */
#include "systems/pipe_runtime.hpp"

#include <algorithm>

namespace engine::systems {
namespace {

using matter::ContentFraction;
using matter::ContentMetadata;
using matter::Substance;
using matter::TransportDomain;

constexpr float matter_per_cell_m3 = 0.01f;
constexpr float energy_per_cell_j = 1'000'000.0f;

std::bitset<matter::substance_count> accepted_by(const parts::TransportPort& port) {
  std::bitset<matter::substance_count> accepted;
  for (const Substance substance : port.accepted) accepted.set(std::to_underlying(substance));
  // A port that lists no substances is unrestricted, so it gets the full set and not the empty
  // one, which would refuse everything.
  return port.accepted.empty() ? accepted.set() : accepted;
}

bool is_made_of(const ContentMetadata& content, const std::bitset<matter::substance_count>& substances) {
  return std::ranges::none_of(content.composition, [&](const ContentFraction& share) {
    // A share of zero is ignored, so a substance that is listed but not present does not cause a
    // refusal.
    return share.fraction > 0.0f && !substances[std::to_underlying(share.substance)];
  });
}

}  // namespace

std::optional<TransportState> TransportState::of(ContentMetadata content, EffortFlow effort_flow) {
  // Read before `content` is moved from in the return.
  const std::optional<TransportDomain> domain = content.domain();
  if (!domain) return std::nullopt;
  return TransportState{*domain, effort_flow, std::move(content)};
}

PipeNetworkRuntime::PipeNetworkRuntime(PipeNetwork pipes) : network(std::move(pipes)) {
  // A network without cells counts as one cell. Five cells hold 0.05 cubic metres of matter or 5
  // MJ of energy.
  const auto cell_count = static_cast<float>(std::max<std::size_t>(network.cells.size(), 1));
  matter_capacity_m3 = cell_count * matter_per_cell_m3;
  energy_capacity_j = cell_count * energy_per_cell_j;
}

float PipeNetworkRuntime::free_capacity(TransportDomain domain) const {
  return max_number(capacity(domain) - stored_amount, 0.0f);
}

Result<float, SystemDiagnostic> PipeNetworkRuntime::accepted_amount(const TransportState& offered, float amount) const {
  if (!admits(offered.content)) return std::unexpected(refusal_of(offered.content));
  return std::min(max_number(amount, 0.0f), free_capacity(offered.domain));
}

Result<float, SystemDiagnostic> PipeNetworkRuntime::inject(const TransportState& offered, float amount) {
  const float accepted = QM_TRY(accepted_amount(offered, amount));
  // `accepted` is already clamped to what fits, so `offer` returns less only when the contents
  // fail to mix. An accepted amount of 0, as for a full network, is a success and not a refusal.
  if (offer(offered.content, offered.effort_flow, accepted) < accepted) {
    return std::unexpected(refusal_of(offered.content));
  }
  return accepted;
}

bool PipeNetworkRuntime::admits(const ContentMetadata& content) const {
  const std::optional<TransportDomain> domain = content.domain();
  return domain && (!state || state->domain == domain) && is_made_of(content, accepted_by_every_port());
}

float PipeNetworkRuntime::offer(const ContentMetadata& content, EffortFlow effort_flow, float amount) {
  if (!admits(content)) return 0.0f;
  const TransportDomain domain = *content.domain();
  const float accepted = std::min(max_number(amount, 0.0f), free_capacity(domain));
  if (accepted <= 0.0f) return 0.0f;

  if (!state) {
    state = TransportState{.domain = domain, .content = content};
  } else if (!state->content.mix_in(stored_amount, content, accepted)) {
    return 0.0f;
  }
  state->effort_flow = effort_flow.made_finite();
  // At millions of joules, rounding alone can carry the sum further past the capacity than a save allows.
  stored_amount = std::min(stored_amount + accepted, capacity(domain));
  return accepted;
}

void PipeNetworkRuntime::drive(EffortFlow shaft, float dt) {
  // What does not fit is lost: 2000 W over 0.02 s offers 40 J, and with room for 30 J the other 10
  // J vanish. Negative power is clamped to 0 in `offer`.
  offer(pure_content(Substance::MechanicalPower), shaft, max_number(dt, 0.0f) * shaft.power_w());
}

float PipeNetworkRuntime::drain(float amount) {
  const float taken = min_number(stored_amount, max_number(amount, 0.0f));
  stored_amount -= taken;
  // Written as a negation so that NaN also ends up as an empty network.
  if (!(stored_amount > 0.0f)) {
    stored_amount = 0.0f;
    state.reset();
  }
  return taken;
}

std::optional<PipeNetworkRuntime::Consumed> PipeNetworkRuntime::consume_with_state(float amount) {
  if (!state) return std::nullopt;
  // Copied first, because `drain` resets the state when it takes the last of the contents.
  TransportState held = *state;
  const float taken = drain(amount);
  if (taken <= 0.0f) return std::nullopt;
  return Consumed{std::move(held), taken};
}

float PipeNetworkRuntime::consume_power_for_tick(float power_w, float dt) {
  // Asking for 500 W over 0.02 s wants 10 J; if 4 J are stored, all 4 are drained and the result
  // is 200 W. A step of 0 takes nothing and avoids the division.
  return dt > 0.0f ? drain(power_w * dt) / dt : 0.0f;
}

// Leaves out the cached substance set, since otherwise two equal networks would differ once one of
// them had checked an offer.
bool PipeNetworkRuntime::operator==(const PipeNetworkRuntime& other) const {
  return network == other.network && state == other.state && stored_amount == other.stored_amount &&
         matter_capacity_m3 == other.matter_capacity_m3 && energy_capacity_j == other.energy_capacity_j;
}

float PipeNetworkRuntime::capacity(TransportDomain domain) const {
  return domain == TransportDomain::Matter ? matter_capacity_m3 : energy_capacity_j;
}

const PipeNetworkRuntime::SubstanceSet& PipeNetworkRuntime::accepted_by_every_port() const {
  if (!accepted_by_every_port_) {
    // Starts from the full set and intersects, so a network without ports accepts every substance.
    accepted_by_every_port_ = SubstanceSet().set();
    for (const parts::TransportPort& port : network.ports) *accepted_by_every_port_ &= accepted_by(port);
  }
  return *accepted_by_every_port_;
}

// Blames the first port that does not take the content. If each port would take it, the cause lies
// elsewhere, such as a held state of the other domain, and the port is given as "network".
IncompatibleContent PipeNetworkRuntime::refusal_of(const ContentMetadata& content) const {
  for (const parts::TransportPort& port : network.ports) {
    if (!is_made_of(content, accepted_by(port))) return {network.index, port.block, port.name};
  }
  return {.network = network.index, .port = "network"};
}

float transfer_matter(PipeNetworkRuntime& from, PipeNetworkRuntime& to, EffortFlow delivery, float dt) {
  if (!(delivery.flow > 0.0f && dt > 0.0f) || !from.holds(TransportDomain::Matter)) return 0.0f;
  const float wanted_m3 = delivery.flow * dt;
  const float amount_m3 =
      std::min(min_number(wanted_m3, from.stored_amount), to.free_capacity(TransportDomain::Matter));
  if (amount_m3 <= 0.0f) return 0.0f;

  // Scales the flow to what can move. At 2 m³/s for 0.5 s, 1 m³ is wanted; if the source holds
  // 0.25 m³, the flow becomes 0.5 m³/s and the returned share is 0.25.
  delivery.flow *= std::min(1.0f, amount_m3 / wanted_m3);
  // The target takes its part first, and just that amount is drained, so a refusal costs the
  // source nothing. Draining first could also reset the state whose content is being offered.
  return from.drain(to.offer(from.state->content, delivery, amount_m3)) / wanted_m3;
}

const ContentMetadata& pure_content(Substance substance) {
  static const auto contents =
      std::apply([](auto... each) { return std::array{ContentMetadata::pure(each)...}; }, schema::values_of<Substance>);
  // Relies on `schema::values_of` listing the substances in the order of their underlying values,
  // from 0.
  return contents[std::to_underlying(substance)];
}

}  // namespace engine::systems
