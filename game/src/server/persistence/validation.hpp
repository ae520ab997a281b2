#pragma once

#include <string_view>

#include "server/persistence/model.hpp"

// The parts of `SessionSave::validate` that the game asks about beforehand, so as never to hold what it cannot save.
namespace game::server::persistence {

Result<> validate_display_name(std::string_view name);
Result<> validate_grid(const parts::VehicleGrid& grid);
Result<> validate_simulation(const SavedSimulation& simulation);

}  // namespace game::server::persistence
