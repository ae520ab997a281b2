/*
 * Turns the snake_case name used by packages into a substance.
 */
#include "matter/substance.hpp"

#include "support/snake_case.hpp"

namespace engine::matter {

std::optional<Substance> substance_from_package_name(std::string_view name) {
  return schema::from_snake_case<Substance>(name);
}

}  // namespace engine::matter
