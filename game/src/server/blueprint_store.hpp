#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "parts/blueprint.hpp"
#include "server/config.hpp"
#include "server/persistence/engine_names.hpp"
#include "support/platform/files.hpp"

namespace game::server {

/// The blueprint folders of all accounts under one root, and what they take up. The stores that write there keep it
/// up to date.
struct BlueprintShelf {
  platform::Path root;
  BlueprintLimits limits;
  std::size_t folders = 0;
  std::uint64_t bytes = 0;

  /// Counts what the disk holds, so that a restart goes on from there.
  static Result<BlueprintShelf> count(platform::Path root, BlueprintLimits limits);
};

/// One account's blueprints, a file for each. Failures are worded for the player.
class BlueprintStore {
 public:
  static constexpr std::size_t max_blueprints = 256;
  static constexpr std::size_t max_name_size = 80;

  BlueprintStore(BlueprintShelf& shelf, std::string_view account_subject);

  /// Replaces a blueprint of the same name, all at once. Fails, leaving every stored one as it was, where the account
  /// or the whole shelf has no room for it.
  Result<> save(const parts::VehicleBlueprint& blueprint) const;

  Result<parts::VehicleBlueprint> load(std::string_view name) const;

  /// Sorted.
  Result<std::vector<std::string>> names() const;

 private:
  Result<platform::Path> path_of(std::string_view name) const;

  BlueprintShelf* shelf_;
  platform::Path folder_;
};

}  // namespace game::server
