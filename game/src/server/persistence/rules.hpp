#pragma once

#include <cstddef>
#include <string_view>

#include "planet/coordinates.hpp"
#include "server/persistence/engine_names.hpp"
#include "support/result.hpp"
#include "support/vectors.hpp"

// The small rules that validation is made of. Each takes the label by which its message names the value.
namespace game::server::persistence {

inline constexpr std::size_t max_list_size = 100'000;

Result<> finite_f32(std::string_view label, float value);
Result<> finite_f64(std::string_view label, double value);
Result<> finite_array(std::string_view label, const glm::vec3& values);
Result<> finite_positive_f32(std::string_view label, float value);
Result<> finite_nonnegative_f32(std::string_view label, float value);

/// Finite, and from 0 to 1.
Result<> finite_share_f32(std::string_view label, float value);

Result<> bounded_len(std::string_view label, std::size_t count);

/// 1 to 4,096 bytes without control characters.
Result<> validate_nonempty_string(std::string_view label, std::string_view value);

Result<> validate_account_subject(std::string_view label, std::string_view subject);
Result<> validate_planet_position(std::string_view label, const planet::PlanetFixedPosition& position);

}  // namespace game::server::persistence
