/*
 * Turns the catalog's collision meshes into solids and places them in the world. `solid_of` copies
 * a mesh's triangles and `find_convex_pieces` marks those that form convex pieces. This happens
 * once for the whole catalog, on first use. A `PlacedObject` points to the shared solid and adds
 * its own position, rotation and scale, so the solid's corners stay in the mesh's own coordinates.
 */
#include "world_collision/placed_object.hpp"

#include <algorithm>
#include <map>
#include <numeric>
#include <span>

#include "world_objects/catalog.hpp"

namespace engine::world_collision {
namespace {

/// A corner this far in front of a face of its piece still counts as on it.
constexpr float flatness_tolerance_m = 1e-4f;

/// Numbers the places of the faces' corners, one number for corners that lie at the same place.
std::vector<std::array<std::uint32_t, 3>> corner_places(std::span<const ObjectSolid::Face> faces,
                                                        std::vector<glm::vec3>& places) {
  // Places are compared exactly. Corners that differ in the last digit get two numbers, and their
  // faces do not hang together through them.
  std::map<std::array<float, 3>, std::uint32_t> numbers;
  std::vector<std::array<std::uint32_t, 3>> corners(faces.size());
  for (std::size_t face = 0; face < faces.size(); ++face) {
    for (std::size_t corner = 0; corner < 3; ++corner) {
      const glm::vec3& place = faces[face].corners[corner];
      // The size before the push is the index that the new place will have, so a number always
      // leads back to its place.
      const auto [found, is_new] =
          numbers.try_emplace({place.x, place.y, place.z}, static_cast<std::uint32_t>(places.size()));
      if (is_new) places.push_back(place);
      corners[face][corner] = found->second;
    }
  }
  return corners;
}

/// The faces that hang together by their corners, numbered in the order of their first faces.
std::vector<std::uint32_t> connected_pieces(std::span<const std::array<std::uint32_t, 3>> corners,
                                            std::size_t place_count) {
  std::vector<std::uint32_t> parent(place_count);
  std::iota(parent.begin(), parent.end(), 0u);
  // Follows the parents to the place that stands for the whole piece, and shortens the chain on
  // the way so that later searches are quick.
  const auto root = [&](std::uint32_t place) {
    while (parent[place] != place) place = parent[place] = parent[parent[place]];
    return place;
  };
  // Joining the corners of each face is enough, as faces with a common place end up under one
  // root. Faces (0, 1, 2), (2, 3, 4) and (5, 6, 7) give the pieces 0, 0 and 1.
  for (const auto& [a, b, c] : corners) {
    parent[root(b)] = root(a);
    parent[root(c)] = root(a);
  }
  std::vector<std::uint32_t> piece_of_root(place_count, ObjectSolid::no_piece), pieces;
  std::uint32_t count = 0;
  for (const auto& face : corners) {
    std::uint32_t& piece = piece_of_root[root(face[0])];
    if (piece == ObjectSolid::no_piece) piece = count++;
    pieces.push_back(piece);
  }
  return pieces;
}

/// Gives each face the number of its piece, for the pieces whose corners lie on or behind all of their faces.
void find_convex_pieces(ObjectSolid& solid) {
  std::vector<glm::vec3> places;
  const std::vector<std::array<std::uint32_t, 3>> corners = corner_places(solid.faces, places);
  const std::vector<std::uint32_t> pieces = connected_pieces(corners, places.size());
  // Relies on the pieces being numbered from 0 without gaps. A mesh without faces has none.
  const std::uint32_t count = pieces.empty() ? 0 : *std::ranges::max_element(pieces) + 1;

  std::vector<std::vector<std::uint32_t>> places_of(count);
  for (std::size_t face = 0; face < corners.size(); ++face) {
    for (const std::uint32_t place : corners[face]) places_of[pieces[face]].push_back(place);
  }
  std::vector<bool> is_convex(count, true);
  for (std::size_t face = 0; face < solid.faces.size(); ++face) {
    const auto& [a, b, c] = solid.faces[face].corners;
    // The normal must point outward, so the order of the corners matters: a closed block wound the
    // other way has corners in front of its faces and fails. A face without area has a zero normal
    // and rules nothing out.
    const glm::vec3 normal = normalize_or_zero(glm::cross(b - a, c - a));
    for (const std::uint32_t place : places_of[pieces[face]]) {
      // One corner in front of one face is enough, as at the notch of an L-shaped block.
      if (glm::dot(places[place] - a, normal) > flatness_tolerance_m) is_convex[pieces[face]] = false;
    }
  }
  for (std::size_t face = 0; face < solid.faces.size(); ++face) {
    if (is_convex[pieces[face]]) solid.faces[face].piece = pieces[face];
  }
  // Pieces that are not convex count too, because the numbers are not closed up. If piece 1 of 0,
  // 1 and 2 fails, faces still carry 2, and an array by piece needs 3 entries.
  solid.piece_count = count;
}

ObjectSolid solid_of(const world_objects::WorldObjectMesh& mesh) {
  ObjectSolid solid;
  Aabb whole;
  // Three indices make a face, so their number must be a multiple of 3.
  for (std::size_t first = 0; first < mesh.indices.size(); first += 3) {
    ObjectSolid::Face& face = solid.faces.emplace_back();
    Aabb bounds;
    for (std::size_t corner = 0; corner < 3; ++corner) {
      face.corners[corner] = mesh.vertices[mesh.indices[first + corner]].position;
      bounds.enclose(face.corners[corner]);
    }
    face.extent = Extent::of(bounds);
    whole.enclose(bounds);
  }
  solid.extent = Extent::of(whole);
  find_convex_pieces(solid);
  return solid;
}

const ObjectSolid& solid_of(const world_objects::WorldObjectDefinition& entry) {
  // The solids stand in the catalog's order and live until the program ends, so a `PlacedObject`
  // can hold a pointer to one.
  static const std::vector<ObjectSolid> solids = [] {
    std::vector<ObjectSolid> all;
    for (const auto& definition : world_objects::catalog()) all.push_back(solid_of(definition.collision_mesh));
    return all;
  }();
  // The index is the entry's distance from the catalog's first, so `entry` must be the catalog's
  // own element and not a copy.
  return solids[&entry - world_objects::catalog().data()];
}

}  // namespace

std::optional<PlacedObject> PlacedObject::resolve(const world_objects::WorldObjectInstance& instance) {
  const auto* definition = world_objects::find_definition(instance.object_id);
  if (!definition) return std::nullopt;
  return PlacedObject(solid_of(*definition), instance);
}

PlacedObject::PlacedObject(const ObjectSolid& solid, const world_objects::WorldObjectInstance& instance)
    : solid_(&solid), position_(instance.local_position), rotation_(instance.rotation()), scale_(instance.scale) {
  // The farthest that a corner lies from the vertical axis, scaled but not turned, which a turn
  // about that axis leaves as it is. At a scale of 2 the corner (3, 5, 4) reaches 10 m.
  float reach_m2 = 0.0f;
  for (const ObjectSolid::Face& face : solid.faces) {
    for (const glm::vec3& corner : face.corners) reach_m2 = std::max(reach_m2, length_squared(xz(corner * scale_)));
  }
  reach_m_ = std::sqrt(reach_m2);
}

Aabb PlacedObject::bounds() const {
  const auto [centre, half_size] = solid_->extent.placed(transform(), position_);
  return {centre - half_size, centre + half_size};
}

glm::mat3 PlacedObject::transform() const {
  const glm::mat3 turn = glm::mat3_cast(rotation_);
  // Scaling the columns of the rotation applies the scale first, along the object's own axes. The
  // position is not part of the matrix and has to be added separately.
  return {turn[0] * scale_.x, turn[1] * scale_.y, turn[2] * scale_.z};
}

}  // namespace engine::world_collision
