#pragma once

#include <string_view>

#include "parts/definition.hpp"
#include "parts/package/members.hpp"

namespace engine::parts {

inline constexpr std::string_view manifest_path = "part.json";

/// The definition that a package holds. This checks the package's form; registering checks the part's values.
Result<PartDefinition> decode_package(const PackageMembers& members);

}  // namespace engine::parts
