/*
 * Reads point lights from JSON and holds the outcome of their validation against the expected
 * message. The cases differ only in the members added to a common base.
 */
#include "mesh/light_emitter.hpp"

#include <gmock/gmock.h>

#include "kit/results.hpp"
#include "support/json.hpp"

namespace {

using namespace engine::mesh;

TEST(LightEmitter, NeedsASoundShapeOneColorAndTheUnitOfItsKind) {
  constexpr std::string_view bad_shape = "core:lamp has an invalid light emitter";
  constexpr std::string_view bad_output = "core:lamp must declare exactly one valid color";
  // The cases with a bad shape lack a color too, so their message also shows that the shape is
  // judged before the output. A radius of 5 passes and 5.1 does not.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {R"("color_temperature_k":1000,"luminous_flux_lm":1,"emissive_radius_m":5)", "ok"},
      {R"("color_linear_rgb":[0,0,0.1],"luminous_flux_lm":1)", "ok"},
      {R"("emissive_radius_m":5.1)", bad_shape},
      {R"("outer_cone_degrees":90)", bad_shape},
      {R"("inner_cone_degrees":36)", bad_shape},
      {R"("color_temperature_k":999,"luminous_flux_lm":1)", bad_output},
      {R"("color_linear_rgb":[0,0,0],"luminous_flux_lm":1)", bad_output},
      {R"("color_temperature_k":2000,"color_linear_rgb":[1,1,1],"luminous_flux_lm":1)", bad_output},
      {R"("color_temperature_k":2000,"luminous_intensity_cd":1)", bad_output},
  };
  for (const auto& [members, outcome] : cases) {
    // The direction is 0.995 long, so the cases that end in "ok" also show that a small deviation
    // from unit length is accepted.
    const auto light = kit::value_of(json::read<LightEmitterDefinition>(fmt::format(
        R"({{"kind":"point","local_position_m":[0,0,0],"local_direction":[0,0,0.995],"range_m":5,{}}})", members)));
    EXPECT_THAT(kit::outcome_of(light.validate("core:lamp")), testing::StartsWith(std::string(outcome))) << members;
  }
}

}  // namespace
