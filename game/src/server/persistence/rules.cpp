/*
 * Small checks that return either success or a failure naming the label. The stricter number rules
 * call the looser ones first, from share to non-negative to finite, so the message names the most
 * basic rule that is broken.
 */
#include "server/persistence/rules.hpp"

#include "admission/grant_error.hpp"
#include "planet/local_frame.hpp"
#include "support/text.hpp"

namespace game::server::persistence {

Result<> finite_f64(std::string_view label, double value) {
  if (!std::isfinite(value)) return failure("{} is not finite", label);
  return {};
}

// Widening a float to double is exact and keeps NaN and infinity, so one test serves both types.
Result<> finite_f32(std::string_view label, float value) { return finite_f64(label, value); }

Result<> finite_array(std::string_view label, const glm::vec3& values) {
  for (const float value : {values.x, values.y, values.z}) QM_TRY(finite_f32(label, value));
  return {};
}

Result<> finite_positive_f32(std::string_view label, float value) {
  QM_TRY(finite_f32(label, value));
  // NaN compares false with everything and would slip through this test, so finiteness has to be
  // settled first.
  if (value <= 0.0f) return failure("{} is not positive", label);
  return {};
}

Result<> finite_nonnegative_f32(std::string_view label, float value) {
  QM_TRY(finite_f32(label, value));
  if (value < 0.0f) return failure("{} is negative", label);
  return {};
}

Result<> finite_share_f32(std::string_view label, float value) {
  QM_TRY(finite_nonnegative_f32(label, value));
  if (value > 1.0f) return failure("{} exceeds one", label);
  return {};
}

Result<> bounded_len(std::string_view label, std::size_t count) {
  if (count > max_list_size) return failure("{} contains {} entries; limit is {}", label, count, max_list_size);
  return {};
}

Result<> validate_nonempty_string(std::string_view label, std::string_view value) {
  constexpr std::size_t max_size = 4096;
  // The size counts bytes, not characters, so 4,096 bytes hold fewer characters once some of them
  // are not ASCII.
  if (value.empty() || value.size() > max_size || !text::is_utf8(value) || text::has_control_characters(value)) {
    return failure("invalid {}", label);
  }
  return {};
}

Result<> validate_account_subject(std::string_view label, std::string_view subject) {
  const auto checked = admission::check_account_subject(subject);
  if (!checked) return failure("invalid {}: {}", label, checked.error());
  return {};
}

Result<> validate_planet_position(std::string_view label, const planet::PlanetFixedPosition& position) {
  // The frame is built only to learn whether the position allows one. validate_local_frame relies
  // on this when it builds the same frame again without a check.
  const auto frame = planet::PlanetLocalFrame::at(position);
  if (!frame) return failure("invalid {}: {}", label, frame.error());
  return {};
}

}  // namespace game::server::persistence
