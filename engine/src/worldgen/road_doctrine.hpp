#pragma once

#include <array>
#include <cstdint>

#include "support/schema.hpp"

namespace engine::worldgen {

/// How a country builds one class of road.
struct RoadClassStandard {
  float design_speed_m_s = 0.0f;
  float lane_width_m = 0.0f;
  float shoulder_width_m = 0.0f;
  float max_grade = 0.0f;  ///< rise over run
  float short_length_m = 0.0f;
  float long_length_m = 0.0f;
  float class_fraction = 0.0f;

  bool operator==(const RoadClassStandard&) const = default;
};

constexpr auto schema_of(schema::Of<RoadClassStandard>) {
  using Self = RoadClassStandard;
  return schema::record("RoadClassStandard", QM_FIELD(design_speed_m_s), QM_FIELD(lane_width_m),
                        QM_FIELD(shoulder_width_m), QM_FIELD(max_grade), QM_FIELD(short_length_m),
                        QM_FIELD(long_length_m), QM_FIELD(class_fraction));
}

/// One way of laying a road through the land, and how often a country takes it.
struct AlignmentStyle {
  float weight = 0.0f;
  float terrain_weight = 0.0f;
  float value_b = 0.0f;
  float value_c = 0.0f;
  std::uint8_t kind = 0;  ///< its place among the styles

  bool operator==(const AlignmentStyle&) const = default;
};

constexpr auto schema_of(schema::Of<AlignmentStyle>) {
  using Self = AlignmentStyle;
  return schema::record("AlignmentStyle", QM_FIELD(weight), QM_FIELD(terrain_weight), QM_FIELD(value_b),
                        QM_FIELD(value_c), QM_FIELD(kind));
}

/// A country's standard for roads and streets. The factors other than `grade_factor`, the shares and the biases are
/// part of its character, but nothing is built from them.
struct RoadDoctrine {
  std::uint64_t country_key = 0;
  std::uint64_t culture_key = 0;
  std::array<RoadClassStandard, 4> classes;  ///< from lanes to highways
  std::array<float, 6> layout_weights{};     ///< of the city street layouts; they sum to 1
  float layout_factor = 0.0f;
  float factor_a = 0.0f;
  float factor_b = 0.0f;
  float grade_factor = 0.0f;  ///< scales a class's maximum grade while a corridor is sought
  float factor_d = 0.0f;
  std::array<float, 4> shares{};
  std::array<float, 4> biases{};
  std::array<AlignmentStyle, 5> styles;
  std::uint8_t marking_style = 0;    ///< 0 to 2
  std::uint8_t secondary_style = 0;  ///< 0 to 2
  bool traffic_flag = false;

  static RoadDoctrine generate(std::uint64_t country_key, std::uint64_t culture_hash);

  /// The lowest class stands in for any that is unknown.
  const RoadClassStandard& standard(std::uint8_t road_class) const {
    return classes[road_class < classes.size() ? road_class : 0];
  }

  bool operator==(const RoadDoctrine&) const = default;
};

constexpr auto schema_of(schema::Of<RoadDoctrine>) {
  using Self = RoadDoctrine;
  return schema::record("RoadDoctrine", QM_FIELD(country_key), QM_FIELD(culture_key), QM_FIELD(classes),
                        QM_FIELD(layout_weights), QM_FIELD(layout_factor), QM_FIELD(factor_a), QM_FIELD(factor_b),
                        QM_FIELD(grade_factor), QM_FIELD(factor_d), QM_FIELD(shares), QM_FIELD(biases),
                        QM_FIELD(styles), QM_FIELD(marking_style), QM_FIELD(secondary_style), QM_FIELD(traffic_flag));
}

}  // namespace engine::worldgen
