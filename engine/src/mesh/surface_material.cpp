/*
 * Range checks for materials and for overrides, where a value that is absent passes.
 */
#include "mesh/surface_material.hpp"

namespace engine::mesh {

bool SurfaceMaterial::validate() const {
  // Infinity would pass the comparisons with zero, so finiteness is tested as well.
  const bool emits_sensibly = is_finite(emissive) && emissive.x >= 0.0f && emissive.y >= 0.0f && emissive.z >= 0.0f;
  return is_color(base_color) && emits_sensibly && is_fraction(metallic) && is_fraction(roughness) &&
         is_fraction(transmission) && is_fraction(retroreflectivity);
}

bool SurfaceMaterialOverride::validate() const {
  for (const std::optional<float>& value : {metallic, roughness, transmission, retroreflectivity}) {
    if (value && !is_fraction(*value)) return false;
  }
  return true;
}

}  // namespace engine::mesh
