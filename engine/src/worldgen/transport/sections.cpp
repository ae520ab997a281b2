/*
 * Walks a road's points in order and cuts the road into consecutive sections, opening one whenever
 * a point belongs to another country than the last. The country entered last is carried along the
 * walk, and it is handed on to the next section so that the standard and the treaty at the border
 * take both sides into account. Neighbouring sections share the point at which the owner changes.
 */
#include "worldgen/transport/sections.hpp"

#include <algorithm>
#include <bit>

#include "worldgen/hashing.hpp"

namespace engine::worldgen::transport {
namespace {

constexpr std::uint64_t treaty_salt = 0x545245415459;  // "TREATY"

// The ids are put in order first, so a border has one treaty whichever way it is crossed. Without
// the rotation, the ids 4 and 5 would mix to the same treaty as 0 and 1, since both pairs XOR to
// 1.
std::uint64_t treaty_between(CountryId first, CountryId second) {
  const auto [lower, higher] = std::minmax(first.value, second.value);
  return mix64(lower ^ treaty_salt ^ std::rotl(higher, 23));
}

// Chooses field by field, so the result may equal neither input: 30 m/s with 3.5 m lanes and 25
// m/s with 3.75 m lanes give 25 m/s with 3.75 m lanes.
RoadClassStandard more_cautious(const RoadClassStandard& a, const RoadClassStandard& b) {
  return {.design_speed_m_s = min_number(a.design_speed_m_s, b.design_speed_m_s),
          .lane_width_m = max_number(a.lane_width_m, b.lane_width_m),
          .shoulder_width_m = max_number(a.shoulder_width_m, b.shoulder_width_m),
          .max_grade = min_number(a.max_grade, b.max_grade),
          .short_length_m = max_number(a.short_length_m, b.short_length_m),
          .long_length_m = max_number(a.long_length_m, b.long_length_m),
          .class_fraction = max_number(a.class_fraction, b.class_fraction)};
}

/// A country's section, without its extent. `left` is the country on the other side of the border at its start, if any.
PlanetNationalRoadSection national_section(const PlanetCountryRecord& country, const PlanetCountryRecord* left,
                                           std::uint8_t road_class) {
  const RoadDoctrine& doctrine = country.road_doctrine;
  PlanetNationalRoadSection section{.country = country.id,
                                    .standard = doctrine.standard(road_class),
                                    .traffic_flag = doctrine.traffic_flag,
                                    .marking_style = doctrine.marking_style,
                                    .secondary_style = doctrine.secondary_style};
  // The left side is read from its doctrine and not from its finished section, so caution from one
  // border does not carry over to the next.
  if (left) {
    section.treaty_id = treaty_between(left->id, country.id);
    section.standard = more_cautious(left->road_doctrine.standard(road_class), section.standard);
    section.traffic_flag_changes = left->road_doctrine.traffic_flag != doctrine.traffic_flag;
  }
  return section;
}

}  // namespace

std::vector<PlanetNationalRoadSection> national_sections(std::span<const planet::GeodeticCoord> polyline,
                                                         std::uint8_t road_class,
                                                         const PlanetCountryRegistry& countries) {
  // Sections store 16-bit indices, and 65,536 points end at 65,535, which still fits. The empty
  // road is tested first because size() - 1 would wrap around.
  ensure(polyline.empty() || std::in_range<std::uint16_t>(polyline.size() - 1), "a road has at most 65,536 points");
  std::vector<PlanetNationalRoadSection> sections;
  const PlanetCountryRecord* current = nullptr;
  for (std::size_t index = 0; index < polyline.size(); ++index) {
    const auto point = static_cast<std::uint16_t>(index);
    // Done before the owner is known, so the open section also covers unclaimed points and the
    // crossing itself. Owners A, A, none, B give A the points 0 to 3 and B 3 to 3.
    if (current) sections.back().end_index = point;
    const std::optional<CountryId> owner = countries.field.owner_at(polyline[index]);
    // Unclaimed ground leaves the current country in place, so a road that returns to it after a
    // gap continues the same section.
    if (!owner || (current && current->id == owner)) continue;

    const PlanetCountryRecord* entered = countries.country(*owner);
    ensure(entered != nullptr, "territory owner has country record");
    PlanetNationalRoadSection& section = sections.emplace_back(national_section(*entered, current, road_class));
    section.start_index = current ? point : 0;
    section.end_index = point;
    current = entered;
  }
  return sections;
}

}  // namespace engine::worldgen::transport
