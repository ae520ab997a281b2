#pragma once

#include <map>
#include <string>

#include "support/bytes.hpp"

namespace engine::parts {

/// The archives that the build made from assets/parts, by name.
std::map<std::string, Bytes> builtin_part_packages();

}  // namespace engine::parts
