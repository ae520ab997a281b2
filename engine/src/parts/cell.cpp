/*
 * Formats a cell's coordinates, as the link errors need them.
 */
#include "parts/cell.hpp"

#include <fmt/core.h>

namespace engine::parts {

std::string cell_text(const Cell& cell) { return fmt::format("[{}, {}, {}]", cell.x, cell.y, cell.z); }

}  // namespace engine::parts
