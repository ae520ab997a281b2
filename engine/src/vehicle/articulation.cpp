/*
 * Corrects joints directly and turns springs into forces. solve_joints goes over the constraints
 * in passes and rewrites the positions, rotations and velocities of the bodies in place, so each
 * joint works on what the joints before it left behind. add_spring_loads changes no body and only
 * adds to the loads. A JointState refers to its bodies instead of copying them, so its axis, gap
 * and angle shift with the corrections, and the order of steps within a solve matters. Body
 * indices must lie within the spans, since nothing here checks them.
 */
#include "vehicle/articulation.hpp"

#include <algorithm>
#include <vector>

#include "support/functional.hpp"

namespace engine::vehicle {
namespace {

constexpr int solver_passes = 6;
// Velocity errors are removed whole, these only in part. A lone error that nothing else disturbs
// shrinks to 0.15 of itself per pass, to about 0.00001 after six.
constexpr float closed_share = 0.85f;  ///< of an error in position or angle, at each visit
constexpr float negligible_square = 1e-12f;
constexpr float min_spring_length_m = 1e-5f;

glm::vec3 vector_part(const glm::quat& rotation) { return {rotation.x, rotation.y, rotation.z}; }

glm::quat relative_rotation(const JointState& joint) { return glm::conjugate(joint.a.rotation) * joint.b.rotation; }

/// The part of a rotation that turns about an axis.
glm::quat twist_about(const glm::vec3& axis, const glm::quat& rotation) {
  // Dropping the vector part across the axis leaves the twist, not yet of unit length. After a
  // half turn about a perpendicular axis there is nothing left to normalize, hence the test.
  const glm::quat twist(rotation.w, glm::dot(axis, vector_part(rotation)) * axis);
  return glm::dot(twist, twist) > negligible_square ? glm::normalize(twist) : glm::quat();
}

/// How two bodies split a correction. Both shares are zero where neither can give way.
struct Shares {
  float a = 0.0f;
  float b = 0.0f;

  static Shares of(float inverse_a, float inverse_b) {
    const float sum = inverse_a + inverse_b;
    // Masses of 1 and 3 kg have inverses 1 and 1/3, so the shares are 0.75 and 0.25. Testing the
    // sum keeps two immovable bodies from dividing zero by zero.
    return sum > 0.0f ? Shares{inverse_a / sum, inverse_b / sum} : Shares{};
  }

  /// Takes `difference` off the second value's lead over the first.
  void close(glm::vec3& of_a, glm::vec3& of_b, const glm::vec3& difference) const {
    of_a += difference * a;
    of_b -= difference * b;
  }
};

Shares turning_shares(const JointState& joint, const glm::vec3& direction) {
  return Shares::of(joint.a.inverse_inertia_about(direction), joint.b.inverse_inertia_about(direction));
}

glm::vec3 relative_spin(const JointState& joint) { return joint.b.angular_velocity - joint.a.angular_velocity; }
glm::vec3 relative_velocity(const JointState& joint) { return joint.b.linear_velocity - joint.a.linear_velocity; }

void remove_motion(const JointState& joint, const glm::vec3& gap, const glm::vec3& velocity) {
  const Shares shares = Shares::of(joint.a.inverse_mass, joint.b.inverse_mass);
  shares.close(joint.a.position, joint.b.position, closed_share * gap);
  shares.close(joint.a.linear_velocity, joint.b.linear_velocity, velocity);
}

void remove_spin(const JointState& joint, const glm::vec3& spin) {
  const float rate = glm::length(spin);
  // A vanishing spin has no direction, and dividing by its rate would spoil the velocities.
  if (rate > epsilon<float>)
    turning_shares(joint, spin / rate).close(joint.a.angular_velocity, joint.b.angular_velocity, spin);
}

/// Turns the bodies toward each other, where the second is `angle_rad` too far around a direction.
void remove_angle(const JointState& joint, const glm::vec3& direction, float angle_rad) {
  const Shares shares = turning_shares(joint, direction);
  joint.a.turn(direction, closed_share * angle_rad * shares.a);
  joint.b.turn(direction, -closed_share * angle_rad * shares.b);
}

/// `rotation` is the second body's error as seen from the first.
void remove_rotation(const JointState& joint, const glm::quat& rotation) {
  // The length is the sine of half the angle and w is its cosine: 0.259 and 0.966 give 0.524 rad.
  const float half_sine = glm::length(vector_part(rotation));
  const float angle_rad = 2.0f * std::atan2(half_sine, rotation.w);
  // Must come before the division by half_sine. The axis found there is in the first body's frame,
  // so that body's rotation takes it to the world.
  if (half_sine < 1e-8f || squared(angle_rad) <= negligible_square) return;
  remove_angle(joint, glm::normalize(joint.a.rotation * (vector_part(rotation) / half_sine)), angle_rad);
}

// Motion back into the range is left alone: with a maximum of 0.5, a position of 0.5 presses at
// speed 0.2 but not at -0.2.
bool presses_on_stop(float position, float speed, float minimum, float maximum) {
  return (position <= minimum && speed < 0.0f) || (position >= maximum && speed > 0.0f);
}

/// Holds the anchors together and leaves only the spin about the axis.
void pin(const JointState& joint) {
  remove_motion(joint, joint.gap(), relative_velocity(joint));
  const glm::vec3 axis = joint.axis();
  remove_spin(joint, relative_spin(joint) - glm::dot(relative_spin(joint), axis) * axis);
}

void solve(const JointState& joint, const Fixed&) {
  pin(joint);
  // The pin spares the spin about the axis, which a fixed joint must lose too.
  remove_spin(joint, relative_spin(joint));
  remove_rotation(joint, relative_rotation(joint));
}

void solve(const JointState& joint, const Revolute& hinge) {
  pin(joint);
  const glm::quat relative = relative_rotation(joint);
  // Taking the twist out of the relative rotation leaves only the tilt of the hinge, so its free
  // angle is not corrected away.
  remove_rotation(joint, glm::normalize(relative * glm::conjugate(twist_about(joint.constraint.axis, relative))));

  // Axis and angle are read only now, because the tilt correction has turned the bodies.
  const glm::vec3 axis = joint.axis();
  const float angle_rad = joint.angle_rad();
  // Zero within the limits. With a maximum of 0.5, an angle of 0.7 gives an excess of 0.2.
  const float excess_rad = angle_rad - std::clamp(angle_rad, hinge.minimum_angle_rad, hinge.maximum_angle_rad);
  if (std::abs(excess_rad) > epsilon<float>) remove_angle(joint, axis, excess_rad);
  const float rate = glm::dot(relative_spin(joint), axis);
  if (presses_on_stop(angle_rad, rate, hinge.minimum_angle_rad, hinge.maximum_angle_rad))
    remove_spin(joint, rate * axis);
}

void solve(const JointState& joint, const Prismatic& slider) {
  const glm::vec3 axis = joint.axis();
  const glm::vec3 gap = joint.gap();
  const float offset_m = glm::dot(gap, axis);
  const float speed_m_s = glm::dot(relative_velocity(joint), axis);
  // Along the axis only travel beyond the range is an error: with a maximum of 0.5 m, an offset of
  // 0.6 m leaves 0.1 m to close.
  const float free_m = std::clamp(offset_m, slider.minimum_offset_m, slider.maximum_offset_m);
  const float free_m_s =
      presses_on_stop(offset_m, speed_m_s, slider.minimum_offset_m, slider.maximum_offset_m) ? 0.0f : speed_m_s;
  remove_motion(joint, gap - free_m * axis, relative_velocity(joint) - free_m_s * axis);
  remove_spin(joint, relative_spin(joint));
  remove_rotation(joint, relative_rotation(joint));
}

// Lets the match in solve_joints accept a spring, which acts through add_spring_loads instead.
void solve(const JointState&, const Spring&) {}

std::vector<float> count_springs(std::span<const AssemblyConstraint> constraints, std::size_t body_count) {
  std::vector<float> springs(body_count);
  for (const AssemblyConstraint& constraint : constraints) {
    if (!std::holds_alternative<Spring>(constraint.kind)) continue;
    ++springs[constraint.body_a];
    ++springs[constraint.body_b];
  }
  return springs;
}

}  // namespace

glm::vec3 JointState::anchor_velocity() const {
  return (b.linear_velocity + glm::cross(b.angular_velocity, arm_b())) -
         (a.linear_velocity + glm::cross(a.angular_velocity, arm_a()));
}

float JointState::angle_rad() const {
  const glm::quat twist = twist_about(constraint.axis, relative_rotation(*this));
  // The doubled half angle can lie anywhere from -2 pi to 2 pi, so it is wrapped to one turn
  // first: 3.5 stays 3.5 and then becomes -2.78.
  const float angle_rad =
      euclidean_remainder(2.0f * std::atan2(glm::dot(constraint.axis, vector_part(twist)), twist.w), tau<float>);
  return angle_rad > pi<float> ? angle_rad - tau<float> : angle_rad;
}

void solve_joints(std::span<const AssemblyConstraint> constraints, std::span<RigidBodyState> bodies) {
  for (int pass = 0; pass < solver_passes; ++pass) {
    for (const AssemblyConstraint& constraint : constraints) {
      match(constraint.kind, [&](const auto& kind) { solve(JointState(constraint, bodies), kind); });
    }
  }
}

void add_spring_loads(std::span<const AssemblyConstraint> constraints, std::span<RigidBodyState> bodies, float dt_s,
                      std::span<Load> loads) {
  if (constraints.empty()) return;
  const std::vector<float> springs_on = count_springs(constraints, bodies.size());
  for (const AssemblyConstraint& constraint : constraints) {
    const Spring* spring = std::get_if<Spring>(&constraint.kind);
    if (!spring) continue;
    const JointState joint(constraint, bodies);
    const float length_m = glm::length(joint.gap());
    if (length_m <= min_spring_length_m) continue;

    // The pull is cut back so that one step cannot overshoot. Each spring may count on only its share of a body's mass.
    const glm::vec3 along = joint.gap() / length_m;
    // Multiplying by the count treats a body with two springs as half as heavy for each, so their
    // joint pull stays within bounds.
    const float inverse_mass = springs_on[constraint.body_a] * joint.a.inverse_mass_at(joint.arm_a(), along) +
                               springs_on[constraint.body_b] * joint.b.inverse_mass_at(joint.arm_b(), along);
    // With a step of 0.01 s, 10000 N/m, 100 N s/m and an inverse mass of 0.2, this is 1 + (1 + 1)
    // * 0.2 = 1.4, which cuts 1000 N to 714 N.
    const float softening = 1.0f + (dt_s * spring->stiffness_n_m * dt_s + dt_s * spring->damping_n_s_m) * inverse_mass;
    // Positive draws the bodies together. A spring shorter than its rest length pushes, and
    // anchors that move apart add to the pull.
    const float pull_n = ((length_m - spring->rest_length_m) * spring->stiffness_n_m +
                          glm::dot(joint.anchor_velocity(), along) * spring->damping_n_s_m) /
                         softening;
    loads[constraint.body_a].add(pull_n * along, joint.arm_a());
    loads[constraint.body_b].add(-pull_n * along, joint.arm_b());
  }
}

}  // namespace engine::vehicle
