#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "parts/adapter.hpp"
#include "parts/description.hpp"
#include "parts/geometry.hpp"
#include "parts/port_definitions.hpp"
#include "support/crypto.hpp"

namespace engine::parts {

inline constexpr std::string_view part_schema = "quillmarrowden.part.v1";
inline constexpr std::size_t max_canonical_id_bytes = 128;

/// Everything known about one type of part. Once in the catalog it is never changed or freed.
struct PartDefinition : PartDescription {
  Adapter adapter = Adapter::Other;  ///< `simulation.adapter`, as the catalog understood it
  std::vector<PartTransportPortDefinition> transport_ports;
  std::vector<PartLogicPortDefinition> logic_ports;
  PartGeometry render_geometry;
  PartGeometry collision_geometry;
  std::string_view schema = part_schema;
  crypto::Sha256Digest content_hash{};
  bool installed = false;  ///< false for a placeholder

  /// A fixed simulation parameter; never a configurable one.
  std::optional<float> parameter(std::string_view parameter_name) const;
};

/// The placeholder for an id that no package provides, so that a design which uses it can still be kept.
PartDefinition missing_definition(std::string_view id);

/// What stands for a kind that the catalog never issued.
const PartDefinition& unknown_part();

}  // namespace engine::parts
