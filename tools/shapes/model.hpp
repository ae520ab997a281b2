#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/schema.hpp"
#include "support/vectors.hpp"

// The readable source of a built-in model: a few solids, each given by the box that it fills.
//
//   {"materials": [{"name": "hut", "roughness": 0.9}],
//    "shapes": [{"form": "box", "min": [-2, 0, -2], "max": [2, 3, 2], "color": [0.8, 0.7, 0.5]},
//               {"form": "gable", "min": [-2.2, 3, -2.2], "max": [2.2, 4, 2.2], "color": [0.5, 0.2, 0.1]}]}
namespace tools::shapes {

/// As they stand along the y axis.
enum class Form {
  Box,
  Cylinder,
  Cone,
  Ellipsoid,
  Pyramid,        ///< its tip is over the middle
  Gable,          ///< a roof whose ridge runs along x
  Wedge,          ///< a ramp that rises toward -z
  Corner,         ///< the tetrahedron at the box's lowest corner
  InverseCorner,  ///< the box without the tetrahedron at its highest corner
  Triangles,      ///< no solid: `points`, three to a triangle, counter-clockwise from outside
};

constexpr auto schema_of(schema::Of<Form>) {
  return schema::enumeration("box", "cylinder", "cone", "ellipsoid", "pyramid", "gable", "wedge", "corner",
                             "inverse_corner", "triangles");
}

enum class Axis { X, Y, Z };

constexpr auto schema_of(schema::Of<Axis>) { return schema::enumeration("x", "y", "z"); }

struct Shape {
  Form form = Form::Box;
  glm::vec3 min{-1.0f};
  glm::vec3 max{1.0f};
  Axis axis = Axis::Y;      ///< where the form's own y axis points
  std::uint32_t sides = 8;  ///< of a round form; a multiple of 4 touches every side of the box
  std::vector<glm::vec3> points;
  std::optional<glm::vec3> color;  ///< one coloured shape gives all of its material vertex colours, white by default
  std::optional<std::string> material;  ///< the model's first when left out
};

constexpr auto schema_of(schema::Of<Shape>) {
  using Self = Shape;
  return schema::strict_record("Shape", QM_FIELD(form), QM_FIELD(min).or_default(), QM_FIELD(max).or_default(),
                               QM_FIELD(axis).or_default(), QM_FIELD(sides).or_default(), QM_FIELD(points).or_default(),
                               QM_FIELD(color), QM_FIELD(material));
}

struct Material {
  std::string name;
  glm::vec3 base_color{1.0f};
  float metallic = 0.0f;
  float roughness = 0.7f;
  glm::vec3 emissive;
};

constexpr auto schema_of(schema::Of<Material>) {
  using Self = Material;
  return schema::strict_record("Material", QM_FIELD(name), QM_FIELD(base_color).or_default(),
                               QM_FIELD(metallic).or_default(), QM_FIELD(roughness).or_default(),
                               QM_FIELD(emissive).or_default());
}

struct Model {
  std::vector<Material> materials;
  std::vector<Shape> shapes;
};

constexpr auto schema_of(schema::Of<Model>) {
  using Self = Model;
  return schema::strict_record("Model", QM_FIELD(materials), QM_FIELD(shapes));
}

}  // namespace tools::shapes
