#pragma once

#include "mesh/surface_material.hpp"
#include "parts/geometry.hpp"
#include "support/bytes.hpp"
#include "support/result.hpp"

namespace engine::parts {

/// The triangles of a GLB file's scene. The file may be hostile: the work and the memory are bounded.
Result<PartGeometry> geometry_from_glb_with_overrides(ByteView file, const mesh::MaterialOverrides& overrides);

}  // namespace engine::parts
