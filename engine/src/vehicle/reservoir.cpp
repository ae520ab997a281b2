/*
 * Keeps the contents of a reservoir as a list of lots, oldest first, and answers what may go in,
 * what comes out and what it weighs. The ways of filling differ in their admission test, but all
 * end in `push_lot`, which limits the volume to the free room. Lots under a contract leave through
 * `drain_contract`, loose ones through `drain_transferable_lots`. Volumes and masses are summed
 * from the lots on each call, so there is no stored total to keep in step.
 */
#include "vehicle/reservoir.hpp"

#include <map>
#include <set>

namespace engine::vehicle {
namespace {

using matter::ContentFraction;
using matter::ContentMetadata;
using matter::Substance;

/// A pump adds a lot every tick. Beyond this many, loose content is stirred into an earlier lot instead.
constexpr std::size_t max_separate_lots = 64;

bool is_packed(Substance substance) {
  return substance == Substance::PackagedCargo || substance == Substance::MedicalSupplies;
}

// Hoppers and open tops both take bulk alone. Power suits no way in, so a reservoir never admits
// it.
bool suits(ReservoirInterfaceKind way_in, MatterClass offered) {
  if (way_in == ReservoirInterfaceKind::FluidPort) return offered == MatterClass::Gas || offered == MatterClass::Liquid;
  return offered == MatterClass::Bulk;
}

// An empty reservoir passes the second test for any class. A lot without a class of its own, being
// empty or mixed, is taken to match and blocks nothing.
bool admits(const ReservoirRuntime& reservoir, MatterClass offered) {
  return std::ranges::any_of(reservoir.definition.interfaces,
                             [&](const ReservoirInterface& way_in) { return suits(way_in.kind, offered); }) &&
         std::ranges::all_of(reservoir.lots,
                             [&](const CargoLot& lot) { return lot_class(lot.content).value_or(offered) == offered; });
}

/// Null unless the list is long and holds loose content of the new lot's class.
CargoLot* lot_to_join(std::vector<CargoLot>& lots, const CargoLot& added) {
  // Contract lots stay separate so that `drain_contract` can remove them whole. They still count
  // towards the 64, and when no loose lot matches, the list grows past that number.
  if (added.contract_id || lots.size() < max_separate_lots) return nullptr;
  // The search runs backwards, so the newest matching lot is joined and the older ones keep their
  // content.
  const auto found = std::find_if(lots.rbegin(), lots.rend(), [&](const CargoLot& lot) {
    return !lot.contract_id && lot_class(lot.content) == lot_class(added.content);
  });
  return found == lots.rend() ? nullptr : &*found;
}

template <class AmountOf>
float sum_over(const std::vector<CargoLot>& lots, AmountOf amount_of) {
  float sum = 0.0f;
  for (const CargoLot& lot : lots) sum += amount_of(lot);
  return sum;
}

float mass_kg(const CargoLot& lot) { return lot.density_kg_m3() * lot.volume_m3; }

}  // namespace

MatterClass matter_class(Substance substance) {
  if (substance == Substance::MechanicalPower) return MatterClass::Power;
  if (substance == Substance::Air || substance == Substance::Exhaust) return MatterClass::Gas;
  // This depends on the order of the enumeration: whatever is declared before `Grain` and not
  // caught above is a liquid, the rest is bulk. A new substance has to be declared on the right
  // side of `Grain`.
  return substance < Substance::Grain ? MatterClass::Liquid : MatterClass::Bulk;
}

std::optional<MatterClass> lot_class(const ContentMetadata& content) {
  std::optional<MatterClass> shared;
  for (const ContentFraction& share : content.composition) {
    // Written as a negation so that a NaN fraction is skipped too, along with zero and negative
    // ones. Shares of 1.0 water-like liquid and 0.0 grain therefore still make a liquid.
    if (!(share.fraction > 0.0f)) continue;
    if (shared && shared != matter_class(share.substance)) return std::nullopt;
    shared = matter_class(share.substance);
  }
  return shared;
}

// Weights each substance's density by its share. The shares are not normalised here, so the result
// is a true density only if they add up to one.
float CargoLot::density_kg_m3() const {
  float density = 0.0f;
  for (const ContentFraction& share : content.composition)
    density += max_number(share.fraction, 0.0f) * matter::density_kg_m3(share.substance);
  return density;
}

bool ReservoirRuntime::accepts(Substance substance) const { return admits(*this, matter_class(substance)); }

// Unlike `accepts`, this asks for no port or hopper, but a single open top rules the reservoir
// out. The test of the lots looks at every listed substance, even one with a share of zero.
bool ReservoirRuntime::accepts_unit_load(Substance substance) const {
  const auto holds_only_packed = [](const CargoLot& lot) {
    return std::ranges::all_of(lot.content.composition, is_packed, &ContentFraction::substance);
  };
  return is_packed(substance) && definition.count_of(ReservoirInterfaceKind::OpenTop) == 0 &&
         std::ranges::all_of(lots, holds_only_packed);
}

float ReservoirRuntime::fill(ContentMetadata content, float volume_m3) {
  const std::optional<MatterClass> offered = lot_class(content);
  return offered && admits(*this, *offered) ? push_lot({std::nullopt, std::move(content), volume_m3}) : 0.0f;
}

float ReservoirRuntime::fill_contract(std::string_view contract_id, Substance substance, float volume_m3) {
  return accepts(substance) ? push_lot({std::string(contract_id), ContentMetadata::pure(substance), volume_m3}) : 0.0f;
}

float ReservoirRuntime::fill_contract_unit_load(std::string_view contract_id, Substance substance, float volume_m3) {
  return accepts_unit_load(substance)
             ? push_lot({std::string(contract_id), ContentMetadata::pure(substance), volume_m3})
             : 0.0f;
}

// Checks neither class nor way in; that is up to the caller. A negative volume counts as zero, and
// a lot larger than the free room is cut down to it.
float ReservoirRuntime::push_lot(CargoLot lot) {
  const float accepted_m3 = std::min(max_number(lot.volume_m3, 0.0f), free_volume_m3());
  if (accepted_m3 <= 0.0f) return 0.0f;

  if (CargoLot* earlier = lot_to_join(lots, lot)) {
    // The mixing is weighted by the volume before the addition, so it has to come before the sum
    // below.
    earlier->content.mix_in(earlier->volume_m3, lot.content, accepted_m3);
    earlier->volume_m3 += accepted_m3;
  } else {
    lot.volume_m3 = accepted_m3;
    lots.push_back(std::move(lot));
  }
  return accepted_m3;
}

float ReservoirRuntime::drain_contract(std::string_view contract_id) {
  // Summed before the erasure, since afterwards nothing is left to measure.
  const float volume_m3 = contract_volume_m3(contract_id);
  // An empty optional never equals a string, so loose lots stay even if the id is an empty one.
  std::erase_if(lots, [&](const CargoLot& lot) { return lot.contract_id == contract_id; });
  return volume_m3;
}

std::vector<CargoLot> ReservoirRuntime::drain_transferable_lots(float max_volume_m3) {
  std::vector<CargoLot> taken;
  // Contract lots are stepped over. With lots of 0.3 loose, 0.5 under contract and 0.4 loose, a
  // request for 0.5 takes 0.3 and then 0.2, and leaves 0.2 in the last.
  for (auto lot = lots.begin(); lot != lots.end() && max_volume_m3 > negligible_volume_m3;) {
    if (lot->contract_id) {
      ++lot;
      continue;
    }
    const float volume_m3 = min_number(max_volume_m3, lot->volume_m3);
    taken.push_back({std::nullopt, lot->content, volume_m3});
    max_volume_m3 -= volume_m3;
    lot->volume_m3 -= volume_m3;
    // A remainder too small to count goes with its lot. `erase` returns the following lot, so the
    // iterator stays valid.
    lot = lot->volume_m3 <= negligible_volume_m3 ? lots.erase(lot) : lot + 1;
  }
  return taken;
}

float ReservoirRuntime::stored_volume_m3() const {
  return sum_over(lots, [](const CargoLot& lot) { return lot.volume_m3; });
}

float ReservoirRuntime::free_volume_m3() const { return max_number(definition.capacity_m3 - stored_volume_m3(), 0.0f); }

float ReservoirRuntime::stored_mass_kg() const { return sum_over(lots, mass_kg); }

float ReservoirRuntime::contract_volume_m3(std::string_view contract_id) const {
  return sum_over(lots, [&](const CargoLot& lot) { return lot.contract_id == contract_id ? lot.volume_m3 : 0.0f; });
}

float ReservoirRuntime::contract_mass_kg(std::string_view contract_id) const {
  return sum_over(lots, [&](const CargoLot& lot) { return lot.contract_id == contract_id ? mass_kg(lot) : 0.0f; });
}

std::vector<std::string> ReservoirRuntime::contract_ids() const {
  std::set<std::string> ids;
  for (const CargoLot& lot : lots) {
    if (lot.contract_id) ids.insert(*lot.contract_id);
  }
  return {ids.begin(), ids.end()};
}

// Adds up volumes per substance across all lots, so several small lots can outweigh a big one. On
// equal volumes the substance declared first wins, because the map is sorted and the first maximum
// is returned.
std::optional<Substance> ReservoirRuntime::primary_substance() const {
  std::map<Substance, float> volumes_m3;
  for (const CargoLot& lot : lots) {
    for (const ContentFraction& share : lot.content.composition)
      volumes_m3[share.substance] += share.fraction * lot.volume_m3;
  }
  if (volumes_m3.empty()) return std::nullopt;
  return std::ranges::max_element(volumes_m3, {}, [](const auto& entry) { return total_order_key(entry.second); })
      ->first;
}

// Pours the lots in order into the cells and emits one sample per layer. With 0.12 m3 to a cell,
// lots of 0.10 and 0.05 give a layer of 0.10, then 0.02 on top of it and 0.03 in the next cell.
// What remains when the cells run out gets no sample.
void ReservoirRuntime::mass_samples(std::span<const Cell> filling_order,
                                    std::vector<AttachedMassSample>& samples) const {
  auto cell = filling_order.begin();
  float in_cell_m3 = 0.0f;
  for (const CargoLot& lot : lots) {
    const float density = lot.density_kg_m3();
    for (float left_m3 = lot.volume_m3; left_m3 > negligible_volume_m3 && cell != filling_order.end();) {
      const float layer_m3 = std::min(left_m3, reservoir_cell_capacity_m3 - in_cell_m3);
      samples.push_back(layer_in_cell(*cell, in_cell_m3, layer_m3, density));
      left_m3 -= layer_m3;
      in_cell_m3 += layer_m3;
      // Compared with a tolerance, since rounding could otherwise leave a sliver of room and
      // produce a needless extra layer.
      if (reservoir_cell_capacity_m3 - in_cell_m3 <= negligible_volume_m3) {
        ++cell;
        in_cell_m3 = 0.0f;
      }
    }
  }
}

AttachedMassSample layer_in_cell(const Cell& cell, float below_m3, float volume_m3, float density_kg_m3) {
  constexpr float floor_area_m2 = squared(parts::cell_size_m);
  const float height_m = volume_m3 / floor_area_m2;
  glm::vec3 center = parts::cell_center_m(cell);
  // From the cell's floor, up by the height of what lies below, then by half of the layer's own
  // height.
  center.y = (center.y - 0.5f * parts::cell_size_m) + below_m3 / floor_area_m2 + 0.5f * height_m;
  return {density_kg_m3 * volume_m3, center, {parts::cell_size_m, height_m, parts::cell_size_m}};
}

}  // namespace engine::vehicle
