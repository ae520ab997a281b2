#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "parts/blueprint.hpp"
#include "server/persistence/engine_names.hpp"
#include "support/platform/files.hpp"

namespace game::server {

/// One account's blueprints, a file for each. Failures are worded for the player.
class BlueprintStore {
 public:
  static constexpr std::size_t max_blueprints = 256;
  static constexpr std::size_t max_name_size = 80;

  BlueprintStore(const platform::Path& root, std::string_view account_subject);

  /// Replaces a blueprint of the same name, all at once.
  Result<> save(const parts::VehicleBlueprint& blueprint) const;

  Result<parts::VehicleBlueprint> load(std::string_view name) const;

  /// Sorted.
  Result<std::vector<std::string>> names() const;

 private:
  Result<platform::Path> path_of(std::string_view name) const;

  platform::Path folder_;
};

}  // namespace game::server
