#pragma once

#include "parts/definition.hpp"
#include "support/result.hpp"

namespace engine::parts {

/// The rules for entering the catalog. The message is that of the first one broken, and starts with the part's id.
Result<> validate(const PartDefinition& part);

/// The last of those rules: the ports and parameters that the part's adapter cannot do without.
Result<> validate_adapter_interface(const PartDefinition& part);

}  // namespace engine::parts
