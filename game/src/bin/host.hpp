#pragma once

#include <string_view>

#include "options.hpp"

namespace game::bin {

/// Runs the server from start-up to its final save. Fails if it cannot start, if the simulation stops by itself, or if
/// the final save is not written.
Result<> host(const Options& options);

/// Writes a line for the operator to standard output, at once.
void print_line(std::string_view line);

}  // namespace game::bin
