/*
 * Works out what a contract pays, how long it may take and how hard its sites are to reach. The
 * difficulty of both ends is averaged and feeds the reward, while distance and handling feed both
 * the reward and the deadline. Once a contract runs, its payout is the reward times a factor that
 * falls with active time.
 */
#include "contracts/economics.hpp"

#include <algorithm>

#include "contracts/rules.hpp"
#include "planet/sampling.hpp"

namespace engine::contracts {
namespace {

constexpr std::uint64_t mobilization_credits = 300;
constexpr std::uint64_t medical_urgency_credits = 300;
constexpr float credits_per_km = 65.0f;
constexpr float credits_per_tonne = 120.0f;
constexpr float hardest_access_credits = 450.0f;

constexpr float planned_speed_m_s = 15.0f;
constexpr float medical_slack = 1.25f;
constexpr float usual_slack = 2.0f;
constexpr float shortest_deadline_s = 900.0f;
constexpr float latest_payout_factor = 0.5f;

struct HandlingTerms {
  std::uint64_t credits;
  float time_s;
};

HandlingTerms terms_of(matter::CargoHandling handling) {
  constexpr HandlingTerms terms[] = {{50, 300.0f}, {150, 480.0f}, {200, 600.0f}};
  // The value of the enumerator is the index, so the rows must follow the order of the
  // enumeration, and a new kind of handling needs a row here.
  return terms[std::to_underlying(handling)];
}

std::uint64_t to_credits(float amount) { return saturating_cast<std::uint64_t>(std::round(amount)); }

float positive_or_zero(float value) { return std::max(finite_or_zero(value), 0.0f); }

// Adds nothing between 5 and 28 °C. Cold counts for up to 0.2, reached at -30 °C, and heat for up
// to 0.1, reached at 46 °C.
float climate_difficulty(const planet::PlanetFixedPosition& position) {
  const auto coord = position.to_geodetic();
  if (!coord) return 0.0f;
  const float temperature_c = planet::planet_sample_without_slope(coord->direction()).temperature_c;
  const float cold = 0.2f * unit_clamp((5.0f - temperature_c) / 35.0f);
  const float heat = 0.1f * unit_clamp((temperature_c - 28.0f) / 18.0f);
  return std::max(cold, heat);
}

}  // namespace

float planet_distance_m(const planet::PlanetFixedPosition& a, const planet::PlanetFixedPosition& b) {
  const auto from = a.to_geodetic();
  const auto to = b.to_geodetic();
  if (!from || !to) return infinity<float>;
  return static_cast<float>(planet::great_circle_distance_m(*from, *to).value_or(infinity<double>));
}

// Each part is rounded to whole credits by itself, before any sum. So 20 km give 1300, 2,000 kg
// give 240 and a difficulty of 0.5 gives 225.
RewardBreakdown reward_breakdown(ContractKind kind, float distance_km, float cargo_mass_kg,
                                 matter::CargoHandling handling, float access_difficulty) {
  return {
      .mobilization_credits = mobilization_credits,
      .distance_credits = to_credits(positive_or_zero(distance_km) * credits_per_km),
      .payload_credits = to_credits(positive_or_zero(cargo_mass_kg) / 1'000.0f * credits_per_tonne),
      .handling_credits = terms_of(handling).credits,
      .access_credits = to_credits(unit_clamp(finite_or_zero(access_difficulty)) * hardest_access_credits),
      .urgency_credits = kind == ContractKind::Medical ? medical_urgency_credits : 0,
  };
}

std::uint64_t RewardBreakdown::total_credits() const {
  std::uint64_t total = 0;
  // The sum runs over the fields listed in the schema, so a new kind of credit counts only once it
  // is listed there.
  schema::of<RewardBreakdown>.for_each_field(
      [&](const auto& field) { total = saturating_add(total, this->*field.member); });
  return total;
}

float soft_deadline_s(ContractKind kind, float distance_km, matter::CargoHandling handling) {
  const float travel_s = positive_or_zero(distance_km) * 1'000.0f / planned_speed_m_s;
  const float slack = kind == ContractKind::Medical ? medical_slack : usual_slack;
  // The slack stretches handling time as well as travel. For 30 km and 300 s of handling, (2000 +
  // 300) * 2 gives 4600 s, or 2875 s for a medical contract.
  return std::max((travel_s + terms_of(handling).time_s) * slack, shortest_deadline_s);
}

float site_access_difficulty(const ContractLocation& location) {
  return unit_clamp(rules_of(location.kind).base_difficulty + climate_difficulty(location.position));
}

float route_access_difficulty(const ContractLocation& pickup, const ContractLocation& destination) {
  return (site_access_difficulty(pickup) + site_access_difficulty(destination)) * 0.5f;
}

float Contract::payout_factor() const {
  // The deadline is the divisor below, so one that is zero, negative or not finite has to return
  // first.
  if (!std::isfinite(soft_deadline_s) || soft_deadline_s <= epsilon<float>) return 0.0f;
  if (!std::isfinite(elapsed_active_s) || elapsed_active_s < 0.0f) return 0.0f;
  if (elapsed_active_s <= soft_deadline_s) return 1.0f;
  // With a deadline of 1000 s, 1500 s of active time give 1 - 0.5 * 500 / 1000 = 0.75.
  return std::max(latest_payout_factor, 1.0f - 0.5f * (elapsed_active_s - soft_deadline_s) / soft_deadline_s);
}

std::uint64_t Contract::current_payout_credits() const {
  return to_credits(payout_factor() * static_cast<float>(reward_credits));
}

std::string format_duration(float seconds) {
  if (!std::isfinite(seconds)) return "--";
  // The sign is dropped and minutes are rounded up, so 61 s and -61 s both read "2m".
  const auto minutes = saturating_cast<std::uint64_t>(std::ceil(std::abs(seconds) / 60.0f));
  return minutes < 60 ? fmt::format("{}m", minutes) : fmt::format("{}h {:02}m", minutes / 60, minutes % 60);
}

}  // namespace engine::contracts
