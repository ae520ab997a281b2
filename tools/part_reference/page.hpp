#pragma once

#include <string>

#include "support/result.hpp"

/// The page of docs that a designer reads to build with the built-in parts.
namespace part_reference {

/// Every built-in part, from the packages that the server loads, and the table of rotations. Fails for a working
/// part with a logic port whose value the page cannot explain.
Result<std::string> page();

}  // namespace part_reference
