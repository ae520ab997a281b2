/*
 * Checks the conversions between geodetic coordinates, fixed positions, local frames and cube
 * tiles, with the error each gives for input that names no place. Expected values are worked out
 * by hand, and conversions are run both ways where possible.
 */
#include "planet/coordinates.hpp"

#include <gtest/gtest.h>

#include "kit/results.hpp"
#include "planet/local_frame.hpp"
#include "planet/tiles.hpp"
#include "support/json.hpp"

namespace engine::planet {
namespace {

using enum CoordinateError;
using enum CubeFace;
using kit::value_of;

constexpr double half_turn = pi<double>;

TEST(Coordinates, WrapLongitudesAndRefuseWhatIsNoPlace) {
  // Longitudes run from -π up to but not including π, so π itself becomes -π and -7 becomes 2π -
  // 7. A latitude of 1.6 is just beyond π/2.
  EXPECT_EQ(value_of(GeodeticCoord{half_turn / 2, half_turn}.validate()).longitude_rad, -half_turn);
  EXPECT_NEAR(value_of(GeodeticCoord{0.0, -7.0}.validate()).longitude_rad, tau<double> - 7.0, 1e-15);
  EXPECT_EQ(GeodeticCoord{std::nan("")}.validate().error(), NonFinite);
  EXPECT_EQ(GeodeticCoord{1.6}.validate().error(), LatitudeOutOfRange);
  EXPECT_EQ(GeodeticCoord{.altitude_m = -planet_radius_m}.validate().error(), AltitudeBelowPlanetCenter);
  EXPECT_EQ(PlanetFixedPosition{}.to_geodetic().error(), PositionAtPlanetCenter);
  EXPECT_EQ(PlanetLocalFrame::at({}).error(), InvalidDirection);
}

TEST(Coordinates, MeasureGreatCircles) {
  EXPECT_EQ(value_of(great_circle_distance_m({}, {0.0, half_turn, 900.0})), 20'015'086.79602057);
  // The shorter way crosses the date line, so the angle is 2π - 6.2 and not 6.2. The altitude of
  // 900 above does not count.
  EXPECT_NEAR(value_of(great_circle_distance_m({0.0, 3.1}, {0.0, -3.1})), (tau<double> - 6.2) * planet_radius_m, 1e-6);
  EXPECT_NEAR(value_of(initial_bearing_rad({}, {0.0, 0.1})), half_turn / 2, 1e-15);
  EXPECT_EQ(value_of(initial_bearing_rad({}, {-0.1, 0.0})), -half_turn);
}

TEST(LocalFrame, RunsEastUpAndNorthAndSurvivesJson) {
  const GeodeticCoord origin{0.7, -2.0, 120.0};
  const PlanetLocalFrame frame = value_of(PlanetLocalFrame::from_geodetic(origin));
  // The axes are east, up and north, so this point lies east and south of the origin. Its altitude
  // is 120 + 20, plus about 2 cm because the plane leaves the sphere over 500 m.
  const glm::vec3 local(300.0f, 20.0f, -400.0f);
  const PlanetFixedPosition position = frame.local_f32_to_fixed(local);
  EXPECT_EQ(frame.fixed_to_local_f32(position), local);

  const GeodeticCoord moved = value_of(position.to_geodetic());
  EXPECT_NEAR(moved.altitude_m, 140.0, 0.05);
  EXPECT_NEAR(value_of(initial_bearing_rad(origin, moved)), std::atan2(300.0, -400.0), 1e-6);
  EXPECT_EQ(value_of(json::read<PlanetLocalFrame>(json::write(frame))), frame);
}

TEST(Tiles, ContainTheirCentresOnEveryFace) {
  for (const CubeFace face : {PosX, NegX, PosY, NegY, PosZ, NegZ}) {
    const PlanetTileId tile{face, 12, 4095, 17};
    EXPECT_EQ(value_of(PlanetTileId::from_geodetic(tile.center_geodetic(), 12)), tile);
  }
  // When components are equal, X wins over Y and Y over Z, so a direction on an edge has one face.
  EXPECT_EQ(value_of(CubeFacePoint::from_direction({1.0, 1.0, 1.0})).face, PosX);
  EXPECT_EQ(value_of(CubeFacePoint::from_direction({0.0, 1.0, 1.0})).face, PosY);
  EXPECT_EQ(PlanetTileId::from_geodetic({}, 31).error(), TileLevelOutOfRange);
}

TEST(Tiles, StepAcrossFaceEdges) {
  EXPECT_EQ(value_of(PlanetTileId{PosX, 12, 4095, 100}.neighbor(1, 0)), (PlanetTileId{NegZ, 12, 0, 100}));
  EXPECT_EQ(value_of(PlanetTileId{PosX, 12, 0, 100}.neighbor(-1, 0)), (PlanetTileId{PosZ, 12, 4095, 100}));
  // Level 12 has tiles 0 to 4095 on each axis. On this edge the two axes swap, while the steps
  // above keep the second coordinate.
  EXPECT_EQ(value_of(PlanetTileId{PosX, 12, 100, 4095}.neighbor(0, 1)), (PlanetTileId{PosY, 12, 4095, 100}));
  EXPECT_EQ(value_of(PlanetTileId{}.neighbor(0, -1)), PlanetTileId{NegY});
  EXPECT_EQ(PlanetTileId{}.neighbor(1, 1).error(), InvalidNeighborOffset);
  // The smallest integer has no positive counterpart, so taking its absolute value would overflow.
  EXPECT_EQ(PlanetTileId{}.neighbor(INT32_MIN, 0).error(), InvalidNeighborOffset);
}

}  // namespace
}  // namespace engine::planet
