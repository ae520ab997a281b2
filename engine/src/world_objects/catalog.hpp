#pragma once

#include <span>
#include <string_view>

#include "world_objects/definition.hpp"

namespace engine::world_objects {

/// The built-in scenery, loaded on first use and kept for the life of the process.
std::span<const WorldObjectDefinition> catalog();

/// Null for an id that the catalog lacks.
const WorldObjectDefinition* find_definition(std::string_view id);

}  // namespace engine::world_objects
