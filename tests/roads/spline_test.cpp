/*
 * Checks the curve beneath a road, from knots to metres. The first tests build small splines whose
 * length, frame and nearest point are plain to see. A larger one compares the tree search with a
 * brute scan of random points, down to the exact float. The last checks how engineered_knots turns
 * ground points into knots with limited grade and smooth handles.
 */
#include "kit/results.hpp"
#include "kit/vectors.hpp"
#include "road_fixtures/sample_roads.hpp"
#include "roads/alignment.hpp"
#include "support/split_mix.hpp"

namespace {

using namespace engine::roads;
using kit::is_near;
using kit::outcome_of;

SplineCache cache_of(SplineDefinition spline) { return kit::value_of(SplineCache::build(std::move(spline))); }

TEST(Spline, IsMeasuredInMetresAndCarriesAFrame) {
  // Without handles the parameter runs unevenly, and the derivative vanishes at both ends.
  SplineDefinition east{{{{0, 0, 0}}, {{100, 0, 0}}}};
  const SplineCache open = cache_of(east);
  // An open spline holds its ends, so distances outside 0 to 100 m, infinite ones included, are
  // clamped.
  const std::pair<float, float> places[] = {
      {-5, 0}, {-infinity<float>, 0}, {30, 30}, {105, 100}, {infinity<float>, 100}};
  for (const auto& [distance_m, x] : places) {
    const SplineSample sample = open.evaluate_distance(distance_m);
    EXPECT_THAT(sample.position, is_near({x, 0, 0}, 0.05f));
    EXPECT_THAT(sample.right, is_near({0, 0, -1}));
    EXPECT_THAT(sample.up, is_near({0, 1, 0}));
  }

  // Closing adds the 100 m back to the first knot, so -5 wraps round to 195. The quarter turn of
  // roll carries right onto the former up.
  east.closed = true;
  east.knots[0].roll_rad = east.knots[1].roll_rad = pi<float> / 2;
  const SplineCache loop = cache_of(east);
  EXPECT_NEAR(loop.evaluate_distance(-5).distance_m, 195, 1e-3);
  EXPECT_THAT(loop.evaluate_distance(50).right, is_near({0, 1, 0}));
  // A vertical curve has no horizontal heading to take right from, yet must still yield a frame.
  EXPECT_THAT(cache_of({{{{0, 0, 0}}, {{0, 9, 0}}}}).evaluate_distance(3).right, is_near({1, 0, 0}));
}

TEST(Spline, RefusesWhatHasNoLength) {
  EXPECT_EQ(outcome_of(SplineCache::build({{{}}})), "a spline requires at least two knots");
  EXPECT_EQ(outcome_of(SplineCache::build({{{}, {.roll_rad = NAN}}})), "spline knot 1 contains a non-finite value");
  // Curve 0 has length, as its knots are 1 m apart; curve 1 joins two knots at the origin.
  EXPECT_EQ(outcome_of(SplineCache::build({{{{1, 0, 0}}, {}, {}}})), "spline curve 1 has invalid or zero length");
}

TEST(Spline, ProjectsOntoTheEarlierOfTwoEquallyNearCurves) {
  const SplineCache hairpin = cache_of({{{{0, 0, 0}}, {{0, 0, 64}}, {{16, 0, 64}}, {{16, 0, 0}}}});
  // The point is 8 m from both long sides, at 32 m and at 112 m along. The offset is positive
  // because +x is to the right when heading along +z.
  const SplineProjection projection = hairpin.nearest_point_xz(8, 32);
  EXPECT_NEAR(projection.sample.distance_m, 32, 1e-3);
  EXPECT_EQ(projection.horizontal_distance_m, 8);
  EXPECT_EQ(projection.lateral_offset_m, 8);
  EXPECT_EQ(hairpin.nearest_point_xz(NAN, 0).horizontal_distance_m, infinity<float>);
}

/// The position that a scan of every curve finds.
glm::vec3 nearest_by_scan(const SplineDefinition& spline, const glm::vec2& point) {
  std::size_t best_curve = 0;
  float best_t = 0, best_m2 = infinity<float>;
  // Tries 17 places between low and high and returns their spacing. The strict comparison keeps
  // the earlier place on a tie. Each later pass looks one spacing to either side of the best,
  // which makes the step eight times finer: 1/16, 1/128, 1/1024, 1/8192.
  const auto scan = [&](std::size_t curve, float low, float high) {
    for (int step = 0; step <= 16; ++step) {
      const float t = std::min(low + static_cast<float>(step) * (high - low) / 16, 1.0f);
      const float distance_m2 = length_squared(xz(spline.curve(curve).point(t)) - point);
      if (distance_m2 < best_m2) std::tie(best_curve, best_t, best_m2) = std::tuple(curve, t, distance_m2);
    }
    return (high - low) / 16;
  };
  for (std::size_t curve = 0; curve < spline.curve_count(); ++curve) scan(curve, 0, 1);
  float reach = 1 / 16.0f;
  for (int pass = 0; pass < 3; ++pass)
    reach = scan(best_curve, std::max(0.0f, best_t - reach), std::min(1.0f, best_t + reach));
  return spline.curve(best_curve).point(best_t);
}

TEST(Spline, TreeFindsWhatAScanOfEveryCurveFinds) {
  SplitMix64 random;
  const auto anywhere = [&] { return static_cast<float>(random.next() % 200'000) / 100 + 20'000; };
  std::vector<glm::vec3> tangle(37);
  for (glm::vec3& point : tangle) point = {anywhere(), 0, anywhere()};
  const SplineCache spline = cache_of({engineered_knots(tangle, 0.1f)});

  for (std::size_t query = 0; query < 2'000; ++query) {
    // The first queries fall on the points the knots were made from, where neighbouring curves
    // meet and ties are likely.
    const glm::vec2 point = query < tangle.size() ? xz(tangle[query]) : glm::vec2{anywhere(), anywhere()};
    const glm::vec3 expected = nearest_by_scan(spline.definition(), point);
    ASSERT_EQ(spline.nearest_point_xz(point.x, point.y).sample.position, expected);
    ASSERT_TRUE(spline.may_enter({xz(expected), xz(expected)}));
  }
}

TEST(Alignment, KeepsTheGradeAsFarAsCutAndFillAllow) {
  const auto heights_over = [](std::vector<float> ground) {
    std::vector<glm::vec3> points;
    for (const float height : ground) points.emplace_back(10 * points.size(), height, 0);
    std::vector<float> heights;
    for (const SplineKnot& knot : engineered_knots(points, 0.1f)) heights.push_back(knot.position.y);
    return heights;
  };
  using testing::ElementsAre;
  EXPECT_THAT(heights_over({5}), ElementsAre());
  EXPECT_THAT(heights_over({0, 0, 5, 0, 0}), ElementsAre(0, 0, 1, 0, 0));
  // Points are 10 m apart, so a grade of 0.1 allows 1 m per step. The cliff is steeper than that,
  // so the third point is filled by its limit of 4 m and the fourth cut by its limit of 6 m, to
  // 24. Their neighbours follow at 3 and 25, and both ends keep their ground height.
  EXPECT_THAT(heights_over({0, 0, 0, 30, 30, 30}), ElementsAre(0, 3, 4, 24, 25, 30));

  const auto knots = engineered_knots(std::vector<glm::vec3>{{0, 0, 0}, {6, 0, 0}, {12, 0, 6}}, 0.1f);
  // Handles are relative to their knot: a sixth of the way between the neighbours, (12, 0, 6) / 6
  // = (2, 0, 1), negated for the incoming one. An end knot stands in for its missing neighbour.
  EXPECT_EQ(knots[0].out_handle, glm::vec3(1, 0, 0));
  EXPECT_EQ(knots[1].in_handle, glm::vec3(-2, 0, -1));
}

}  // namespace
