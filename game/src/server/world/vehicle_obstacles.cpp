/*
 * Finds the faces of running vehicles near a character and reduces them to a deck to stand on or a
 * push out of contact. The constructor records a bounding sphere for each vehicle, and each query
 * then narrows down from that sphere to parts, shape bounds and triangles. Faces reach the visitor
 * in the caller's frame. The obstacles point into the build frames, which must therefore outlive
 * them and stay in place.
 */
#include "server/world/vehicle_obstacles.hpp"

namespace game::server {
namespace {

using world_collision::CollisionTriangle;

/// Steeper faces are walls.
constexpr float least_deck_normal_y = 0.35f;

/// Covers the rounding of a box that is carried into another frame.
constexpr float cull_margin_m = 0.01f;

/// The height of a face straight above or below a point.
std::optional<float> height_at(const CollisionTriangle& face, const glm::vec3& point) {
  using world_collision::edge_tolerance;
  // Solves for the point's place in the triangle as seen from above, so its own height plays no
  // part. With a = (0, 0, 0), b = (2, 1, 0), c = (0, 0, 2) and a point at x = 1, z = 0.5, the
  // determinant is 4, u is 0.5, v is 0.25 and the height is 0.5.
  const glm::vec3 ab = face.b - face.a, ac = face.c - face.a, ap = point - face.a;
  const float determinant = ab.x * ac.z - ab.z * ac.x;
  // Seen from above, an upright face is only a line: it has no single height, and the division
  // would blow up.
  if (std::abs(determinant) < world_collision::least_determinant) return std::nullopt;
  const float u = (ap.x * ac.z - ap.z * ac.x) / determinant;
  const float v = (ab.x * ap.z - ab.z * ap.x) / determinant;
  // The tolerance keeps a point on the seam between two faces from slipping past both.
  if (u < -edge_tolerance || v < -edge_tolerance || u + v > 1.0f + edge_tolerance) return std::nullopt;
  return face.a.y + u * ab.y + v * ac.y;
}

}  // namespace

VehicleObstacles::VehicleObstacles(const BuildFrames& frames) {
  for (const auto& [id, frame] : frames) {
    // The queries dereference the simulation without a check, and rely on this.
    if (!frame.simulation) continue;
    const Aabb bounds = frame.simulation->bounds();
    // A sphere fits however the frames are turned against each other. A box of 6 by 2 by 3 m has a
    // diagonal of 7 m, which gives a radius of 3.51 m with the margin.
    obstacles_.push_back({&frame, frame.region.frame.local_f32_to_fixed((bounds.min + bounds.max) / 2.0f),
                          glm::distance(bounds.min, bounds.max) / 2.0f + cull_margin_m});
  }
}

template <class Visit>
void VehicleObstacles::for_each_face(const planet::PlanetLocalFrame& frame, const Aabb& box, Visit visit) const {
  for (const auto& [owner, centre, radius_m] : obstacles_) {
    const glm::vec3 local_centre = frame.fixed_to_local_f32(centre);
    if (!box.grown_by(radius_m).overlaps({local_centre, local_centre})) continue;

    const vehicle::VehicleAssemblySimulation& simulation = *owner->simulation;
    // The box is carried into the vehicle's frame once, so that only the shapes that pass the
    // tests need converting back.
    const Aabb near = FrameChange(frame, owner->region.frame).bounds(box).grown_by(cull_margin_m);
    const FrameChange back(owner->region.frame, frame);
    for (const vehicle::BodyColliders& body : simulation.colliders) {
      for (const vehicle::PartCollider& part : body.parts) {
        const glm::vec3 middle = simulation.bodies[part.body].world(part.extent.centre);
        // Half the diagonal covers the part in any orientation. Joint parts skip this test and are
        // judged by the bounds of their shape.
        if (!part.is_joint && !near.grown_by(glm::length(part.extent.half_size)).overlaps({middle, middle})) continue;
        // A copy, because its points are overwritten with those in the caller's frame.
        vehicle::VehicleCollisionShape shape = *simulation.part_collision_shape(part.block);
        if (!shape.bounds.overlaps(near)) continue;

        for (glm::vec3& point : shape.points) point = back.point(point);
        for (const auto& [a, b, c] : shape.triangles) {
          visit(*owner, part.body, CollisionTriangle{shape.points[a], shape.points[b], shape.points[c]});
        }
      }
    }
  }
}

std::optional<vehicle::CharacterSupport> VehicleObstacles::deck_at(const planet::PlanetLocalFrame& frame,
                                                                   const glm::vec3& point, float floor_m,
                                                                   float ceiling_m) const {
  std::optional<vehicle::CharacterSupport> deck;
  const Aabb column{{point.x, floor_m, point.z}, {point.x, ceiling_m, point.z}};
  for_each_face(frame, column, [&](const BuildFrame& owner, std::uint32_t body, const CollisionTriangle& face) {
    const glm::vec3 normal = face.normal();
    // For a unit normal the limit is a slope of about 70 degrees. Faces that point downward fail
    // it too.
    const std::optional<float> height = normal.y > least_deck_normal_y ? height_at(face, point) : std::nullopt;
    if (!height || *height < floor_m || *height > ceiling_m || (deck && *height <= deck->height)) return;

    const glm::vec3 stood_on = FrameChange(frame, owner.region.frame).point({point.x, *height, point.z});
    // The velocity is taken at the spot stood on, in the vehicle's own frame, and then only turned
    // into the caller's, because a velocity has no position to shift.
    const glm::vec3 velocity = owner.simulation->bodies[body].velocity_at(stood_on);
    deck = {owner.vehicle_id, *height, normal, FrameChange(owner.region.frame, frame).direction(velocity)};
  });
  return deck;
}

glm::vec3 VehicleObstacles::strongest_push(const planet::PlanetLocalFrame& frame,
                                           const world_collision::Capsule& capsule,
                                           const world_collision::CapsuleMove& move) const {
  glm::vec3 strongest;
  for_each_face(frame, capsule.bounds(), [&](const BuildFrame&, std::uint32_t, const CollisionTriangle& face) {
    const glm::vec3 push = world_collision::push_out_of_triangle(capsule, move, face);
    // Pushes are not added up, since neighbouring faces of one hull would count the same overlap
    // twice. The caller moves the capsule and asks again.
    if (length_squared(push) > length_squared(strongest)) strongest = push;
  });
  return strongest;
}

}  // namespace game::server
