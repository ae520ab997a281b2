#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "matter/content.hpp"
#include "vehicle/reservoir_definition.hpp"
#include "vehicle/rigid_body.hpp"

namespace engine::vehicle {

/// A volume no larger than this does not count.
inline constexpr float negligible_volume_m3 = 1e-6f;

/// A reservoir holds substances of one class at a time.
enum class MatterClass { Power, Gas, Liquid, Bulk };

MatterClass matter_class(matter::Substance substance);

/// None for a content that is empty or mixes classes.
std::optional<MatterClass> lot_class(const matter::ContentMetadata& content);

/// One filling of a reservoir.
struct CargoLot {
  std::optional<std::string> contract_id;  ///< none for loose content, which may leave through a port
  matter::ContentMetadata content;
  float volume_m3 = 0.0f;

  float density_kg_m3() const;

  bool operator==(const CargoLot&) const = default;
};

constexpr auto schema_of(schema::Of<CargoLot>) {
  using Self = CargoLot;
  return schema::record("CargoLot", QM_FIELD(contract_id), QM_FIELD(content), QM_FIELD(volume_m3));
}

/// A reservoir with what is in it. Each way of filling it returns the volume that it took, 0 if it refused.
struct ReservoirRuntime {
  /// Whether a way in suits the substance, and nothing of another class is inside.
  bool accepts(matter::Substance substance) const;

  /// Packed goods need a roof and no way in, and share a hold with nothing else.
  bool accepts_unit_load(matter::Substance substance) const;

  float fill(matter::ContentMetadata content, float volume_m3);
  float fill_contract(std::string_view contract_id, matter::Substance substance, float volume_m3);
  float fill_contract_unit_load(std::string_view contract_id, matter::Substance substance, float volume_m3);

  /// Takes as much as there is room for, of whatever kind.
  float push_lot(CargoLot lot);

  /// Returns the volume removed.
  float drain_contract(std::string_view contract_id);

  /// Takes loose content, oldest first.
  std::vector<CargoLot> drain_transferable_lots(float max_volume_m3);

  float stored_volume_m3() const;
  float free_volume_m3() const;
  float stored_mass_kg() const;
  float contract_volume_m3(std::string_view contract_id) const;
  float contract_mass_kg(std::string_view contract_id) const;

  /// Sorted, each once.
  std::vector<std::string> contract_ids() const;

  /// The substance of which there is the largest volume.
  std::optional<matter::Substance> primary_substance() const;

  /// Appends the lots as they lie stacked in the cells, which the caller keeps `from_the_bottom_up`.
  void mass_samples(std::span<const Cell> filling_order, std::vector<AttachedMassSample>& samples) const;

  bool operator==(const ReservoirRuntime&) const = default;

  ReservoirDefinition definition;
  std::vector<CargoLot> lots;  ///< oldest first
};

constexpr auto schema_of(schema::Of<ReservoirRuntime>) {
  using Self = ReservoirRuntime;
  return schema::record("ReservoirRuntime", QM_FIELD(definition), QM_FIELD(lots));
}

/// A level layer of matter in a cell, lying on `below_m3` of other matter.
AttachedMassSample layer_in_cell(const Cell& cell, float below_m3, float volume_m3, float density_kg_m3);

}  // namespace engine::vehicle
