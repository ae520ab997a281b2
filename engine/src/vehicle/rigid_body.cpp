/*
 * Combines masses into one mass, centre and inertia, for a single body with its cargo and for a
 * whole vehicle. Both sums find the common centre first, and then shift each part's inertia to it
 * by the parallel axis theorem.
 */
#include "vehicle/rigid_body.hpp"

namespace engine::vehicle {
namespace {

// Keeps the divisions by mass finite.
constexpr float min_mass_kg = 0.001f;

/// For each axis, the squared distance of a point from it.
glm::vec3 off_axis_squares(const glm::vec3& offset) {
  const glm::vec3 square = squared(offset);
  return {square.y + square.z, square.x + square.z, square.x + square.y};
}

}  // namespace

MassDistribution MassDistribution::with(std::span<const AttachedMassSample> samples) const {
  float total_kg = mass_kg;
  glm::vec3 moment = mass_kg * center;
  for (const AttachedMassSample& sample : samples) {
    total_kg += sample.mass_kg;
    moment += sample.mass_kg * sample.center;
  }

  MassDistribution sum{.mass_kg = max_number(total_kg, min_mass_kg)};
  sum.center = moment / sum.mass_kg;
  sum.inertia = inertia + mass_kg * off_axis_squares(center - sum.center);
  for (const AttachedMassSample& sample : samples) {
    // The second term is a solid box's own inertia: 12 kg sized 1 by 2 by 3 m gives 12 / 12 * (4 +
    // 9) = 13 about x.
    sum.inertia += sample.mass_kg * off_axis_squares(sample.center - sum.center) +
                   sample.mass_kg / 12.0f * off_axis_squares(sample.size);
  }
  return sum;
}

void RigidBodyState::set_mass(const MassDistribution& mass) {
  // `world` uses the old centre of mass, so this has to run before the next line replaces it.
  position = world(mass.center);
  center_of_mass = mass.center;
  inverse_mass = 1.0f / mass.mass_kg;
  inertia = mass.inertia;
  // An axis without inertia gets zero here, so impulses do not turn the body about it.
  for (int axis = 0; axis < 3; ++axis) inverse_inertia[axis] = inertia[axis] > 0.0f ? 1.0f / inertia[axis] : 0.0f;
}

MassProperties MassProperties::of(std::span<const RigidBodyState> bodies) {
  MassProperties whole;
  glm::vec3 moment;
  for (const RigidBodyState& body : bodies) {
    whole.mass_kg += body.mass_kg();
    moment += body.position / body.inverse_mass;
  }
  if (whole.mass_kg > 0.0f) whole.center_of_mass = moment / whole.mass_kg;

  for (const RigidBodyState& body : bodies) {
    const glm::mat3 axes = glm::mat3_cast(body.rotation);
    // Scaling the columns and multiplying by the transpose turns the diagonal inertia into
    // simulation axes.
    const glm::mat3 weighted_axes(axes[0] * body.inertia.x, axes[1] * body.inertia.y, axes[2] * body.inertia.z);
    const glm::vec3 offset = body.position - whole.center_of_mass;
    whole.inertia_tensor += weighted_axes * glm::transpose(axes) +
                            body.mass_kg() * (glm::mat3(length_squared(offset)) - glm::outerProduct(offset, offset));
  }
  return whole;
}

}  // namespace engine::vehicle
