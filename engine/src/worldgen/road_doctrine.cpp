/*
 * Derives a country's road standard from two keys, so that the same keys give the same doctrine.
 * The keys are mixed into one source, and each helper picks its values from it by number. One draw
 * sets a pace that scales all the road classes together, while another sets a regularity that
 * shapes both the street layouts and the alignment styles.
 */
#include "worldgen/road_doctrine.hpp"

#include <algorithm>
#include <bit>

#include "worldgen/hashing.hpp"

namespace engine::worldgen {
namespace {

constexpr std::uint64_t doctrine_salt = 0x524F4144504F4C59;  // "ROADPOLY"

/// A country's numbered draws. Some numbers serve twice, which ties two values together.
struct Draws {
  // Values are looked up by number and not taken in turn, so the order in which fields are filled
  // does not matter. Renumbering a draw changes the doctrine that a key yields.
  SplitMix64 source;

  float unit(int number) const { return unit24(source.output(number)); }
  float from(float low, float span, int number) const { return low + span * unit(number); }
  std::uint8_t one_of_three(int number) const { return source.output(number) % 3; }
};

// The last row leaves out its `class_fraction`, because `draw_classes` draws that per country.
constexpr std::array<RoadClassStandard, 4> average_classes{{
    {10.0f, 3.0f, 0.35f, 0.13f, 18.0f, 45.0f, 0.02f},
    {15.0f, 3.2f, 0.65f, 0.11f, 32.0f, 90.0f, 0.05f},
    {23.0f, 3.45f, 1.25f, 0.085f, 95.0f, 260.0f, 0.24f},
    {31.0f, 3.65f, 2.1f, 0.065f, 310.0f, 820.0f},
}};

/// Faster roads are wider, flatter and straighter.
std::array<RoadClassStandard, 4> draw_classes(const Draws& draws) {
  const float pace = draws.from(0.72f, 0.45999992f, 5);
  std::array classes = average_classes;
  for (RoadClassStandard& standard : classes) {
    standard.design_speed_m_s *= pace;
    // The clamps let widths vary less than speeds. At a pace of 1.18 the top class goes from 31 to
    // 36.6 m/s, but its lanes only from 3.65 to 3.94 m, while its grade falls from 0.065 to 0.055.
    standard.lane_width_m *= std::clamp(pace, 0.9f, 1.08f);
    standard.shoulder_width_m *= std::clamp(pace, 0.82f, 1.12f);
    standard.max_grade /= pace;
    standard.short_length_m *= pace;
    standard.long_length_m *= pace;
  }
  // Draw 6 also gives the last of the doctrine's `shares`, so the two are equal.
  classes.back().class_fraction = draws.from(0.12f, 0.82f, 6);
  return classes;
}

// The weights must have a total above 0, which the positive lows of the draws ensure.
template <std::size_t Count>
std::array<float, Count> summing_to_one(std::array<float, Count> weights) {
  float total = 0.0f;
  for (const float weight : weights) total += weight;
  for (float& weight : weights) weight /= total;
  return weights;
}

std::array<float, 6> draw_layout_weights(const Draws& draws, float regularity) {
  return summing_to_one(std::array{
      draws.from(0.3f, 0.90000004f, 8) * regularity,
      draws.from(0.2f, 0.8f, 9),
      draws.from(0.2f, 0.8f, 10),
      draws.from(0.15f, 0.85f, 11) * (1.2f - 0.35f * regularity),
      draws.from(0.05f, 0.75f, 12) * draws.from(0.25f, 0.7f, 4),
      draws.from(0.1f, 0.65f, 13),
  });
}

std::array<AlignmentStyle, 5> draw_styles(const Draws& draws, float regularity) {
  // A style takes three numbers in a row from `first_draw`. The first style needs only two, since
  // its `value_c` is the regularity itself, so the second starts at 32.
  constexpr struct {
    float low;
    float span;
    int first_draw;
  } terrain_weights[] = {
      {0.1f, 0.3f, 30}, {0.35f, 0.29999998f, 32}, {0.68f, 0.26f, 35}, {0.52f, 0.3f, 38}, {0.76f, 0.22000003f, 41},
  };

  std::array<float, 5> weights;
  for (std::uint8_t kind = 0; kind < weights.size(); ++kind) weights[kind] = draws.from(0.12f, 0.88f, 14 + kind);
  weights = summing_to_one(weights);

  std::array<AlignmentStyle, 5> styles;
  for (std::uint8_t kind = 0; kind < styles.size(); ++kind) {
    const auto [low, span, first_draw] = terrain_weights[kind];
    styles[kind] = {.weight = weights[kind],
                    .terrain_weight = draws.from(low, span, first_draw),
                    .value_b = draws.from(0.35f, 0.6f, first_draw + 1),
                    .value_c = kind == 0 ? regularity : draws.from(0.05f, regularity - 0.05f, first_draw + 2),
                    .kind = kind};
  }
  return styles;
}

}  // namespace

RoadDoctrine RoadDoctrine::generate(std::uint64_t country_key, std::uint64_t culture_hash) {
  // The rotation keeps two equal keys from cancelling each other out.
  const Draws draws{{mix64(country_key ^ doctrine_salt ^ std::rotl(culture_hash, 23))}};
  const float regularity = draws.from(0.18f, 0.74f, 7);
  return {
      .country_key = country_key,
      .culture_key = culture_hash,
      .classes = draw_classes(draws),
      .layout_weights = draw_layout_weights(draws, regularity),
      .layout_factor = draws.from(0.72f, 1.13f, 19),
      .factor_a = draws.from(0.78f, 1.47f, 20),
      .factor_b = draws.from(0.68f, 0.87f, 21),
      .grade_factor = draws.from(0.78f, 0.4f, 22),
      .factor_d = draws.from(0.78f, 0.44f, 23),
      .shares = {draws.from(0.08f, 0.86f, 24), draws.from(0.05f, 0.9f, 25), draws.from(0.05f, 0.9f, 26),
                 draws.from(0.12f, 0.82f, 6)},
      .biases = {draws.from(0.25f, 0.71f, 27), draws.from(0.25f, 0.7f, 4), draws.from(0.2f, 0.78f, 28),
                 draws.from(0.04f, 0.78f, 29)},
      .styles = draw_styles(draws, regularity),
      .marking_style = draws.one_of_three(2),
      .secondary_style = draws.one_of_three(3),
      .traffic_flag = draws.unit(1) >= 0.19f,
  };
}

}  // namespace engine::worldgen
