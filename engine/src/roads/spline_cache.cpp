/*
 * Answers questions in metres about a spline whose curves are defined by a parameter. Building
 * measures the curves into tables of cumulative chord lengths and adds up their lengths into
 * running starts. `place_at` searches those to get from a distance to a curve and parameter, and
 * `distance_at` goes the other way. The nearest point comes from coarse samples of the curves that
 * the tree offers, after which only the winner is refined. The tables are complete once `build`
 * succeeds, and the queries only read them.
 */
#include "roads/spline_cache.hpp"

#include <algorithm>
#include <tuple>

namespace engine::roads {
namespace {

constexpr int search_steps = 16;
constexpr int refinement_passes = 3;

/// Sample loops run a few lanes past their end, to a multiple of four, which lets the compiler vectorise them whole.
constexpr int lanes_for(int steps) { return (steps + 4) / 4 * 4; }

float table_parameter(int entry) { return static_cast<float>(entry) / CurveCache::steps; }

/// The point of a table's entry 1, whose weights are written out. The first is one bit off what `blend` computes.
glm::vec3 first_step_of(const CubicBezier& bezier) {
  return bezier.p0 * 0.90329623f + bezier.p1 * 0.09344444f + bezier.p2 * 0.0032222222f + bezier.p3 * 3.7037044e-5f;
}

CurveCache measure(const CubicBezier& bezier) {
  // 30 steps give 32 lanes, enough for the 31 entries of the table.
  constexpr int lanes = lanes_for(CurveCache::steps);
  // The extra slot keeps `step + 1` within bounds for the last lane. It stays zero, so the chord
  // that reads it means nothing, and the sum below stops before it.
  std::array<float, lanes + 1> x{}, y{}, z{};
  for (int entry = 0; entry < lanes; ++entry) {
    x[entry] = bezier.coordinate(0, table_parameter(entry));
    y[entry] = bezier.coordinate(1, table_parameter(entry));
    z[entry] = bezier.coordinate(2, table_parameter(entry));
  }
  const glm::vec3 first_step = first_step_of(bezier);
  // This replaces entry 1 before the chords are taken, so the first two chords both use it.
  std::tie(x[1], y[1], z[1]) = std::tie(first_step.x, first_step.y, first_step.z);

  std::array<float, lanes> chords_m;
  for (int step = 0; step < lanes; ++step) {
    chords_m[step] =
        std::sqrt(squared(x[step + 1] - x[step]) + squared(y[step + 1] - y[step]) + squared(z[step + 1] - z[step]));
  }

  CurveCache cache;
  // Entry 0 stays 0 and chords are never negative, so the table never decreases, which the search
  // in `parameter_at` relies on.
  for (int step = 0; step < CurveCache::steps; ++step) {
    cache.arc_lengths_m[step + 1] = cache.arc_lengths_m[step] + chords_m[step];
  }
  return cache;
}

// Starts at infinity, so that any finite sample beats it.
struct Candidate {
  float t = 0.0f;
  float distance_m2 = infinity<float>;
};

/// The first nearest of the evenly spaced parameters from `low` to `high`.
Candidate nearest_sample(const CubicBezier& bezier, const glm::vec2& point, float low, float high) {
  // 16 steps give 20 lanes, of which 17 are samples and 3 are padding.
  constexpr int lanes = lanes_for(search_steps);
  const float step = (high - low) / search_steps;
  std::array<float, lanes> parameters, distances_m2;
  for (int index = 0; index < lanes; ++index) {
    // The cap holds the padding lanes, and any rounding at the last sample, to the end of the
    // curve.
    const float t = std::min(low + static_cast<float>(index) * step, 1.0f);
    parameters[index] = t;
    distances_m2[index] = squared(bezier.coordinate(0, t) - point.x) + squared(bezier.coordinate(2, t) - point.y);
  }

  // Squares sort as their bits do, so one integer holds both the distance and the tie-break.
  std::uint64_t least = UINT64_MAX;
#pragma GCC unroll 17
  for (std::uint32_t index = 0; index <= search_steps; ++index) {
    // The distance fills the upper 32 bits and the index the lower. If samples 3 and 5 are equally
    // near, their keys differ only in the index and 3 wins.
    least = std::min(least, std::uint64_t{std::bit_cast<std::uint32_t>(distances_m2[index])} << 32 | index);
  }
  // The cast keeps the lower 32 bits, which are the index.
  const auto nearest = static_cast<std::uint32_t>(least);
  return {parameters[nearest], distances_m2[nearest]};
}

// Searches again around the best sample, one step to either side. Away from the curve's ends the
// spacing shrinks eightfold per pass: 1/16, 1/128, 1/1024 and finally 1/8192.
Candidate refined(const CubicBezier& bezier, const glm::vec2& point, Candidate best) {
  float reach = 1.0f / search_steps;
  for (int pass = 0; pass < refinement_passes; ++pass) {
    const float low = std::max(0.0f, best.t - reach);
    const float high = std::min(1.0f, best.t + reach);
    const Candidate candidate = nearest_sample(bezier, point, low, high);
    // Only a nearer sample replaces the best, so refining never makes the answer worse.
    if (candidate.distance_m2 < best.distance_m2) best = candidate;
    reach = (high - low) / search_steps;
  }
  return best;
}

}  // namespace

// Finds the two table entries around the length and interpolates between them. On an even curve of
// 60 m, 31 m gives the guess 16, whose entries 15 and 16 lie at 30 m and 32 m, so the parameter is
// 15.5 / 30. The curve's length must not be zero.
float CurveCache::parameter_at(float arc_length_m) const {
  // Roads run at a nearly even pace, so the first entry that is long enough lies at or next to this guess.
  int upper = std::min(static_cast<int>(arc_length_m / length_m() * steps) + 1, steps);
  while (upper > 1 && arc_lengths_m[upper - 1] >= arc_length_m) --upper;
  while (upper < steps && arc_lengths_m[upper] < arc_length_m) ++upper;

  // `upper` is at least 1 here, so the entry below it exists.
  const float lower_m = arc_lengths_m[upper - 1], upper_m = arc_lengths_m[upper];
  const float lower_t = table_parameter(upper - 1);
  // Two equal entries would mean a division by zero, so the start of the step is returned.
  if (upper_m <= lower_m) return lower_t;
  return lower_t + (table_parameter(upper) - lower_t) * ((arc_length_m - lower_m) / (upper_m - lower_m));
}

Result<SplineCache> SplineCache::build(SplineDefinition definition) {
  // This comes first because `curve_count` and the cache's constructor both rely on a valid
  // definition.
  QM_TRY(definition.validate());
  const std::size_t curve_count = definition.curve_count();

  SplineCache cache(std::move(definition));
  cache.curves_.reserve(curve_count);
  // One more than there are curves: lengths of 10 m and 20 m give the starts 0, 10 and 30.
  cache.curve_starts_m_.reserve(curve_count + 1);
  cache.curve_starts_m_.push_back(0.0f);
  for (std::size_t curve = 0; curve < curve_count; ++curve) {
    const float length_m = cache.curves_.emplace_back(measure(cache.definition_.curve(curve))).length_m();
    // `parameter_at` divides by this length, so a curve whose knots and handles all coincide is
    // refused here.
    if (!std::isfinite(length_m) || length_m <= epsilon<float>) {
      return failure("spline curve {} has invalid or zero length", curve);
    }
    cache.curve_starts_m_.push_back(cache.total_length_m() + length_m);
    if (!std::isfinite(cache.total_length_m())) return failure("spline total length is not finite");
  }
  return cache;
}

// On a closed spline of 100 m, 105 m becomes 5 m, and a value that is not finite becomes 0. On an
// open one, infinities end up at the nearer end.
float SplineCache::distance_on_spline(float distance_m) const {
  if (definition_.closed) return std::isfinite(distance_m) ? euclidean_remainder(distance_m, total_length_m()) : 0.0f;
  // A clamp would let NaN through, so its sign bit picks one of the ends.
  if (std::isnan(distance_m)) return std::signbit(distance_m) ? 0.0f : total_length_m();
  return std::clamp(distance_m, 0.0f, total_length_m());
}

SplineCache::Place SplineCache::place_at(float distance_m, std::size_t guessed_curve) const {
  const float along_m = distance_on_spline(distance_m);
  // The guess holds from its start up to but not including the next start, which matches what the
  // search below would find.
  const bool guessed = guessed_curve < curves_.size() && curve_starts_m_[guessed_curve] <= along_m &&
                       along_m < curve_starts_m_[guessed_curve + 1];
  // Counts the starts at or before the distance, one more than the curve's index. With starts 0,
  // 10 and 30, a distance of 10 gives 2 and so curve 1, while 30 gives 3, which the clamp below
  // brings back to curve 1.
  const std::size_t started =
      guessed ? guessed_curve + 1 : std::ranges::upper_bound(curve_starts_m_, along_m) - curve_starts_m_.begin();
  const std::size_t curve = std::clamp<std::size_t>(started, 1, curves_.size()) - 1;
  // Rounding in the running starts can put the difference slightly outside the curve, and
  // `parameter_at` needs it within.
  const float into_curve_m = std::clamp(along_m - curve_starts_m_[curve], 0.0f, curves_[curve].length_m());
  return {curve, curves_[curve].parameter_at(into_curve_m), along_m};
}

// The inverse of `parameter_at`, for `t` from 0 to 1. At 1 the entry is already the last, so the
// `min` keeps the index in the table and the step adds nothing.
float SplineCache::distance_at(std::size_t curve, float t) const {
  const auto& lengths_m = curves_[curve].arc_lengths_m;
  const float position = t * CurveCache::steps;
  const auto entry = static_cast<int>(position);
  const float step_m = lengths_m[std::min(entry + 1, CurveCache::steps)] - lengths_m[entry];
  return curve_starts_m_[curve] + lengths_m[entry] + step_m * (position - static_cast<float>(entry));
}

SplineSample SplineCache::evaluate(const Place& place) const {
  return evaluate_curve(definition_, place.curve, place.t, place.distance_m);
}

glm::vec3 SplineCache::position_at(const Place& place) const {
  // `evaluate_curve` clamps the parameter in the same way, so the two positions agree.
  return definition_.curve(place.curve).point(std::clamp(place.t, 0.0f, 1.0f));
}

SplineCache::Nearest SplineCache::nearest_to(const glm::vec2& point) const {
  std::size_t nearest_curve = 0;
  Candidate nearest;
  tree_.search(point, [&](std::size_t curve) {
    const Candidate candidate = nearest_sample(definition_.curve(curve), point, 0.0f, 1.0f);
    // The curve index settles ties, so the order in which the tree offers the curves does not
    // matter. At the knot between curves 2 and 3 both are equally near, and 2 wins.
    if (std::pair(candidate.distance_m2, curve) < std::pair(nearest.distance_m2, nearest_curve)) {
      nearest = candidate;
      nearest_curve = curve;
    }
    return nearest.distance_m2;
  });
  nearest = refined(definition_.curve(nearest_curve), point, nearest);
  return {nearest_curve, nearest.t, nearest.distance_m2};
}

SplineProjection SplineCache::nearest_point_xz(float x, float z) const {
  const glm::vec2 point(x, z);
  // A point that is not finite gets the start of the spline at an infinite distance.
  if (!is_finite(point)) return {evaluate_distance(0.0f), infinity<float>, 0.0f};

  const Nearest nearest = nearest_to(point);
  const SplineSample sample =
      evaluate_curve(definition_, nearest.curve, nearest.t, distance_at(nearest.curve, nearest.t));
  // The two measures differ past an open end: a point 3 m straight ahead of it has a horizontal
  // distance of 3 and an offset of 0.
  return {sample, std::sqrt(nearest.distance_m2), glm::dot(point - xz(sample.position), xz(sample.right))};
}

float SplineCache::nearest_distance_xz(float x, float z) const {
  const glm::vec2 point(x, z);
  if (!is_finite(point)) return place_at(0.0f).distance_m;
  const Nearest nearest = nearest_to(point);
  return distance_at(nearest.curve, nearest.t);
}

}  // namespace engine::roads
