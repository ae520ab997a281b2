#pragma once

#include <string_view>

#include "shapes/model.hpp"
#include "support/bytes.hpp"
#include "support/result.hpp"

namespace tools::shapes {

/// A self-contained GLB of one scene, one node and one mesh, with a flat-shaded indexed primitive for each material.
Result<Bytes> write_glb(const Model& model);

/// The GLB container around a glTF document and its buffer. An empty buffer gets no chunk.
Bytes frame_glb(std::string_view document, ByteView buffer);

}  // namespace tools::shapes
