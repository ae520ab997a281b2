/*
 * Checks a part definition before it may enter the catalog. The checks run in a fixed order, from
 * id and physical data through geometry, text and parameters to ports, and the first failure is
 * returned at once. The adapter check comes last, so it sees ports and parameters that are already
 * well formed. Placement code such as logic_ports leans on these checks when it parses the same
 * text again.
 */
#include "parts/validation.hpp"

#include <algorithm>
#include <set>

#include "parts/ports.hpp"
#include "support/snake_case.hpp"

namespace engine::parts {
namespace {

using std::ranges::all_of;

constexpr std::uint32_t max_size_cells = 32;
constexpr std::size_t max_name_bytes = 128;
constexpr std::size_t max_short_name_bytes = 32;
constexpr std::size_t max_label_bytes = 64;
constexpr std::size_t max_unit_bytes = 32;
constexpr std::size_t max_description_bytes = 4096;
constexpr std::size_t max_ports = 64;
constexpr std::size_t max_parameters = 256;

// The limit counts bytes, so a name with multi-byte UTF-8 characters reaches it with fewer
// characters.
bool is_filled(std::string_view text, std::size_t max_bytes) { return !text.empty() && text.size() <= max_bytes; }

Result<> validate_id(std::string_view id) {
  const std::size_t colon = id.find(':');
  if (colon == id.npos) return failure("{} must be namespaced", id);
  // The first colon needs text on both sides: "a:b" passes, ":b" and "a:" fail. Further colons are
  // in the permitted set, so "a:b:c" passes too.
  if (id.size() > max_canonical_id_bytes || colon == 0 || colon == id.size() - 1 ||
      id.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-:_") != id.npos) {
    return failure("{} is invalid", id);
  }
  return {};
}

bool has_physical_data(const PartDefinition& part) {
  // Each axis takes 1 to 32 cells, which bounds a part at 32 * 32 * 32 = 32768 cells. A size of
  // zero would leave it without any cell.
  const auto fits = [](std::uint32_t cells) { return cells >= 1 && cells <= max_size_cells; };
  return is_finite_positive(part.mass_kg) && fits(part.size_cells.x) && fits(part.size_cells.y) &&
         fits(part.size_cells.z);
}

bool is_mesh(const PartGeometry& geometry) {
  // Comparing a face's largest index is enough to keep its other indices in range. With 8
  // vertices, index 7 passes and 8 fails. A geometry with neither vertices nor faces passes, since
  // all_of holds for an empty range.
  return all_of(geometry.vertices, [](const glm::vec3& vertex) { return is_finite(vertex); }) &&
         all_of(geometry.faces, [&](const auto& face) { return std::ranges::max(face) < geometry.vertices.size(); });
}

bool is_painted(const PartGeometry& geometry) {
  // Colours and materials run parallel to the faces, one entry each, so the counts must agree
  // before the entries are worth checking.
  return geometry.face_colors.size() == geometry.faces.size() &&
         geometry.face_materials.size() == geometry.faces.size() &&
         all_of(geometry.face_materials, &mesh::SurfaceMaterial::validate) &&
         all_of(geometry.face_colors, mesh::is_color);
}

bool keeps_to_lengths(const PartDefinition& part) {
  // The description may be empty, unlike the other texts here, which need at least one byte.
  return is_filled(part.name, max_name_bytes) && is_filled(part.short_name, max_short_name_bytes) &&
         is_filled(part.inventory_category, max_label_bytes) && part.description.size() <= max_description_bytes &&
         is_filled(part.simulation.adapter, max_label_bytes) && part.transport_ports.size() <= max_ports &&
         part.logic_ports.size() <= max_ports && part.simulation.parameters.size() <= max_parameters &&
         part.simulation.configuration.size() <= max_parameters;
}

bool is_adjustable(const PartConfigurationParameterDefinition& range) {
  // The default is left out of the finiteness test because the comparisons cover it: a NaN fails
  // them, and finite bounds shut out the infinities. A minimum equal to the maximum is allowed.
  return is_filled(range.unit, max_unit_bytes) && is_finite(glm::vec3(range.minimum, range.maximum, range.step)) &&
         range.step > 0.0f && range.minimum <= range.default_value && range.default_value <= range.maximum;
}

Result<> validate_parameters(const PartDefinition& part) {
  for (const auto& [name, value] : part.simulation.parameters) {
    // Fixed parameters need only be finite. The configurable ones below also need a unit, a
    // positive step and a default within their range.
    if (!std::isfinite(value)) return failure("{} has non-finite parameter", part.id);
  }
  for (const auto& [name, range] : part.simulation.configuration) {
    if (!is_filled(name, max_label_bytes) || !is_adjustable(range)) {
      return failure("{} has invalid configurable parameter {}", part.id, name);
    }
  }
  return {};
}

template <class Port>
Result<> validate_port_mount(std::string_view id, const Port& port) {
  const std::optional<Face> face = part_face(port.face);
  if (!face) return failure("{} port {} has invalid face {}", id, port.name, port.face);
  // In the box frame each side lies at distance 1 from the centre. A NaN coordinate fails the
  // comparison and so counts as outside.
  const bool in_box = glm::all(glm::lessThanEqual(glm::abs(port.location), glm::vec3(1.0f)));
  // The dot product is the location's coordinate along the face's normal, which must be 1 up to
  // rounding. For a normal of (1, 0, 0), the location (1, 0.2, -0.5) gives 1 - 1 = 0 and passes,
  // while an x of 0.9 leaves 0.1 and fails.
  if (!in_box || 1.0f - glm::dot(port.location, glm::vec3(normal(*face))) > epsilon<float>) {
    return failure("{} port {} is not mounted on face {}", id, port.name, port.face);
  }
  return {};
}

/// Notes the port's name among those taken.
template <class Port>
bool has_own_name_and_direction(const Port& port, std::set<std::string_view>& names) {
  // The insertion reports false for a name already present, so the second of two equal names
  // fails. The set holds views into the part's own strings, which must outlive it.
  return schema::from_snake_case<PortDirection>(port.direction) && is_filled(port.name, max_label_bytes) &&
         names.insert(port.name).second;
}

bool lists_substances_once(const std::vector<std::string>& accepted) {
  std::set<matter::Substance> seen;
  return !accepted.empty() && all_of(accepted, [&](const std::string& name) {
    const std::optional<matter::Substance> substance = matter::substance_from_package_name(name);
    // Repeats are found by the parsed substance rather than by its spelling. An unknown name stops
    // the check before the value is read.
    return substance && seen.insert(*substance).second;
  });
}

Result<> validate_transport_ports(const PartDefinition& part) {
  std::set<std::string_view> names;
  for (const PartTransportPortDefinition& port : part.transport_ports) {
    // The mount is checked first because its message names the face, which the general one below
    // does not.
    QM_TRY(validate_port_mount(part.id, port));
    if (!has_own_name_and_direction(port, names) || !lists_substances_once(port.accepted)) {
      return failure("{} has invalid transport port {}", part.id, port.name);
    }
  }
  return {};
}

Result<> validate_logic_ports(const PartDefinition& part) {
  std::set<std::string_view> names;
  std::set<std::uint8_t> indices;
  for (const PartLogicPortDefinition& port : part.logic_ports) {
    QM_TRY(validate_port_mount(part.id, port));
    // The index must be unique because logic_ports builds a port's key from the anchor and this
    // index alone, so two equal ones would share a key. Names are compared among logic ports only,
    // and a transport port may have the same one.
    if (!has_own_name_and_direction(port, names) || !indices.insert(port.index).second ||
        !schema::from_snake_case<LogicType>(port.kind)) {
      return failure("{} has invalid logic port {}", part.id, port.name);
    }
  }
  return {};
}

}  // namespace

Result<> validate(const PartDefinition& part) {
  QM_TRY(validate_id(part.id));
  if (!has_physical_data(part)) return failure("{} has invalid physical data", part.id);
  if (part.cost_credits == 0) return failure("{} must define a positive cost_credits", part.id);
  if (!is_mesh(part.render_geometry) || !is_painted(part.render_geometry)) {
    return failure("{} has invalid model geometry", part.id);
  }
  if (!is_mesh(part.collision_geometry)) return failure("{} has invalid collision geometry", part.id);
  if (!mesh::is_fraction(part.displacement_fraction) || !mesh::is_color(part.preview_color)) {
    return failure("{} has invalid material/volume data", part.id);
  }
  if (!keeps_to_lengths(part)) return failure("{} missing required text", part.id);
  for (const mesh::LightEmitterDefinition& light : part.light_emitters) QM_TRY(light.validate(part.id));
  QM_TRY(validate_parameters(part));
  QM_TRY(validate_transport_ports(part));
  QM_TRY(validate_logic_ports(part));
  return validate_adapter_interface(part);
}

}  // namespace engine::parts
