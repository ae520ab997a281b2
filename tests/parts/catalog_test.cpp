/*
 * Tests the part catalog: its built-in parts, the rules for registering new ones, and the
 * placeholders that stand in for parts that are not installed. resolve() gives an id a kind
 * whether or not its part is known, and register_part() later fills that same kind. Names that
 * come from clients are charged to a PlaceholderAllowance, either directly through
 * resolve_for_client() or, while JSON is being read, through a ReadingNetworkInput in scope.
 */
#include "parts/catalog.hpp"

#include <functional>
#include <set>

#include <gmock/gmock.h>

#include "kit/results.hpp"
#include "parts/grid.hpp"
#include "support/json.hpp"
#include "support/pool.hpp"

namespace {

using namespace engine::parts;
using kit::outcome_of;
using kit::value_of;
using testing::StartsWith;

// Starts from a valid built-in definition, so a test can break one thing and know which rule
// answers. The new id needs a namespace, as register_part refuses one without.
PartDefinition copy_of(std::string_view built_in, std::string id = "mod:x") {
  PartDefinition part = BlockKind::from_canonical_id(fmt::format("core:{}", built_in)).definition();
  part.id = std::move(id);
  return part;
}

TEST(Catalog, HoldsTheBuiltInParts) {
  const auto core = PartCatalog::core();
  const std::vector<BlockKind> kinds = core->kinds();
  ASSERT_EQ(kinds.size(), 100);
  // The kinds are not in order of id: core:wing exists and would sort after core:pyramid_1x2.
  EXPECT_EQ(core->definition(kinds.front()).id, "core:beacon");
  EXPECT_EQ(core->definition(kinds.back()).id, "core:pyramid_1x2");
  // Pins the number that belongs to an id; a change in how it is derived shows here.
  EXPECT_EQ(core->resolve("core:engine").value, 0xBC3ABC270DB0FD86);

  std::map<std::string, int> tally;
  std::set<Adapter> adapters;
  for (const BlockKind kind : kinds) {
    const PartDefinition& part = core->definition(kind);
    adapters.insert(part.adapter);
    // A bool adds 0 or 1, and operator[] starts a missing key at 0.
    tally["functional"] += part.status == PartStatus::Functional;
    tally["sealing"] += part.seals_hull;
    tally["piped"] += !part.transport_ports.empty();
    tally["wired"] += !part.logic_ports.empty();
    for (const glm::vec3& vertex : part.render_geometry.vertices) {
      // Clamping leaves a vertex unchanged only if each coordinate lies within -1 to 1.
      ASSERT_EQ(glm::clamp(vertex, -1.0f, 1.0f), vertex) << part.id;
    }
    // Pipes attach by face, so two ports on one face would share a network.
    std::set<std::string> faces;
    // insert() reports false in second when the face is already in the set.
    for (const auto& port : part.transport_ports) EXPECT_TRUE(faces.insert(port.face).second) << part.id;
    if (is_wheel(part.adapter)) {
      // Half the wheel's height may exceed its contact radius by less than 0.15 m. With cells of
      // 0.5 m, a wheel one cell high has a half height of 0.25 m and needs a radius above 0.1 m.
      // The dereference relies on wheels defining the parameter.
      EXPECT_LT(static_cast<float>(part.size_cells.y) * cell_size_m / 2, *part.parameter("contact_radius_m") + 0.15f);
    }
  }
  EXPECT_EQ(tally, (std::map<std::string, int>{{"functional", 70}, {"sealing", 22}, {"piped", 31}, {"wired", 43}}));
  // Equal sizes mean that each adapter value is used by at least one built-in part.
  EXPECT_EQ(adapters.size(), schema::values_of<Adapter>.size());
  EXPECT_EQ(core->definition(core->resolve("core:pidcontroller")).adapter, Adapter::PidController);
  EXPECT_EQ(core->definition(core->resolve("core:wing")).adapter, Adapter::Wing);
}

TEST(Catalog, TheCubeFacesOutward) {
  const PartGeometry cube = cube_geometry();
  for (const auto& [a, b, c] : cube.faces) {
    // The triple product is positive when the corners run counterclockwise seen from outside. For
    // (1,-1,-1), (1,1,-1), (1,1,1) the cross product is (2,-2,0) and the result 2 + 2 = 4;
    // swapping two corners gives -4.
    EXPECT_EQ(glm::dot(cube.vertices[a], glm::cross(cube.vertices[b], cube.vertices[c])), 4.0f);
  }
}

TEST(Catalog, APackageTakesOverItsPlaceholderOnce) {
  PartCatalog parts;
  // Sixty-four calls for one unknown id go through the pool, and however they overlap they must
  // agree on a single kind.
  const std::vector<BlockKind> kinds = pool::map(64, [&](std::size_t) { return parts.resolve("mod:x"); });
  const BlockKind kind = kinds.front();
  EXPECT_THAT(kinds, testing::Each(kind));
  // The reference is held across the registration on purpose: it must stay valid and still show
  // the old placeholder afterwards, while a new lookup finds the installed part.
  const PartDefinition& placeholder = parts.definition(kind);
  EXPECT_TRUE(parts.kinds().empty());

  EXPECT_EQ(value_of(parts.register_part(copy_of("wheel"))), kind);
  EXPECT_TRUE(parts.definition(kind).installed);
  EXPECT_EQ(placeholder.name, "MISSING PART");
  // The id alone decides what is a duplicate; the part behind it is a different one here.
  EXPECT_EQ(outcome_of(parts.register_part(copy_of("seat"))), "duplicate canonical ID mod:x");
  EXPECT_EQ(parts.kinds(), std::vector{kind});
  // A kind that was never handed out gets a fallback definition rather than an error.
  EXPECT_EQ(parts.definition({kind.value + 1}).id, "unknown:missing");
}

TEST(Catalog, GivesEachConnectionOnlySoManyPlaceholdersAndAllOfThemOnlySoMany) {
  constexpr std::size_t per_connection = PlaceholderAllowance::per_connection;
  PartCatalog parts;
  // Just enough connections to fill the shared limit. Indices 0 to 255 charge the first and 256
  // starts the second, which stays within the vector only while the shared limit is a multiple of
  // per_connection.
  std::vector<PlaceholderAllowance> connections(max_client_placeholders / per_connection);
  for (std::size_t index = 0; index < max_client_placeholders; ++index) {
    ASSERT_TRUE(parts.resolve_for_client(fmt::format("junk:{}", index), connections[index / per_connection]));
  }
  // Both limits are used up by now, and the connection's own is the one reported.
  EXPECT_EQ(outcome_of(parts.resolve_for_client("junk:more", connections[0])),
            "a connection may name at most 256 parts that this server lacks");
  PlaceholderAllowance late;
  // This allowance is untouched, so the refusal can come only from the shared limit.
  EXPECT_EQ(outcome_of(parts.resolve_for_client("mod:winch", late)),
            "the server has no room for more parts that it lacks");
  // A placeholder that already exists costs nothing, even when there is no room for new ones.
  EXPECT_TRUE(parts.resolve_for_client("junk:0", late));
  EXPECT_EQ(late.used, 0);
  // Plain resolve() is not bound by the client limits, so a save can still name absent parts.
  EXPECT_EQ(parts.definition(parts.resolve("from:a-save")).id, "from:a-save");
}

TEST(Catalog, ReadsAPartThatAClientMayNotBringInAsRefused) {
  // One byte over the limit of 128.
  const std::string overlong = fmt::format(R"([[0,0,0],"{}",0])", std::string(129, 'x'));
  {
    // The allowance starts out spent. The reads below take no such argument but are governed by
    // the ReadingNetworkInput in scope, so the closing brace ends its effect.
    PlaceholderAllowance allowance{.used = PlaceholderAllowance::per_connection};
    ReadingNetworkInput untrusted(allowance);
    EXPECT_THAT(outcome_of(json::read<PlacedBlock>(overlong)), StartsWith("part id exceeds 128 bytes at line 1"));
    EXPECT_TRUE(json::read<PlacedBlock>(R"([[0,0,0],"core:seat",0])"));
    EXPECT_FALSE(untrusted.refusal());
    // The read itself succeeds with an empty kind, and the reason is kept in refusal(). A failed
    // read, like the overlong id above, leaves no refusal.
    EXPECT_EQ(value_of(json::read<PlacedBlock>(R"([[0,0,0],"mod:winch",0])")).kind, BlockKind{});
    EXPECT_EQ(untrusted.refusal(), R"(Command refused: part "mod:winch" is unknown here, and a connection may name )"
                                   "at most 256 parts that this server lacks");
  }
  EXPECT_TRUE(json::read<PlacedBlock>(overlong));
  EXPECT_EQ(value_of(json::read<PlacedBlock>(R"([[0,0,0],"mod:winch",0])")).kind.canonical_id(), "mod:winch");
}

TEST(Catalog, RefusesAPartWithTheFirstRuleThatItBreaks) {
  using Part = PartDefinition;
  // Each case names the built-in part to copy, the change that spoils it and the message expected.
  // The last strips a wheel's simulation down to its adapter and must still register.
  const std::tuple<std::string_view, std::function<void(Part&)>, std::string_view> cases[] = {
      {"seat", [](Part& part) { part.id = "x"; }, "x must be namespaced"},
      {"seat", [](Part& part) { part.id = "mod:"; }, "mod: is invalid"},
      {"seat", [](Part& part) { part.id = "Mod:x"; }, "Mod:x is invalid"},
      {"seat", [](Part& part) { part.size_cells.z = 33; }, "mod:x has invalid physical data"},
      {"seat", [](Part& part) { part.cost_credits = 0; }, "mod:x must define a positive cost_credits"},
      {"seat", [](Part& part) { part.render_geometry.face_colors.pop_back(); }, "mod:x has invalid model geometry"},
      {"seat", [](Part& part) { part.collision_geometry.faces[3][1] = 8; }, "mod:x has invalid collision geometry"},
      {"seat", [](Part& part) { part.displacement_fraction = NAN; }, "mod:x has invalid material/volume data"},
      {"seat", [](Part& part) { part.short_name.clear(); }, "mod:x missing required text"},
      {"light", [](Part& part) { part.light_emitters[0].range_m = 0; }, "mod:x has an invalid light emitter"},
      {"seat", [](Part& part) { part.simulation.parameters["k"] = INFINITY; }, "mod:x has non-finite parameter"},
      {"seat",
       [](Part& part) {
         part.simulation.configuration["k"] = {0.5f, 1, 2, "m"};
       },
       "mod:x has invalid configurable parameter k"},
      {"wheel", [](Part& part) { part.transport_ports[0].face = "top"; },
       "mod:x port mechanical input has invalid face top"},
      {"seat", [](Part& part) { part.logic_ports[0].location.z = -0.99f; },
       "mod:x port throttle is not mounted on face neg_z"},
      {"engine",
       [](Part& part) {
         // Each substance may be accepted only once per port.
         part.transport_ports[0].accepted = {"diesel", "diesel"};
       },
       "mod:x has invalid transport port fuel"},
      {"seat", [](Part& part) { part.logic_ports[1].index = 0; }, "mod:x has invalid logic port steering"},
      {"gps", [](Part& part) { part.logic_ports.pop_back(); }, "mod:x has an invalid GPS interface"},
      {"beacon", [](Part& part) { part.simulation.parameters.clear(); }, "mod:x has invalid rated_power_w"},
      {"beacon", [](Part& part) { part.simulation.parameters["duty_cycle"] = 1.01f; },
       "mod:x has invalid beacon timing"},
      {"track", [](Part& part) { part.transport_ports[0].accepted = {"oil"}; },
       "mod:x has an invalid track drive interface"},
      {"fluid_pump", [](Part& part) { part.transport_ports[0].direction = "bidirectional"; },
       "mod:x missing bridge port fluid in"},
      {"fluid_pump", [](Part& part) { part.logic_ports[1].name = "supply"; }, "mod:x pump has no electric input"},
      {"clutch",
       [](Part& part) {
         // The port is well formed by itself; it fails because the clutch's other bridge port
         // already sits on neg_x.
         part.transport_ports[1] = {"shaft output", "neg_x", {-1, 0, 0}, "output", {"oil"}};
       },
       "mod:x bridge ports occupy the same face"},
      {"pidcontroller", [](Part& part) { part.simulation.parameters["output_minimum"] = 2; },
       "mod:x has invalid PID limits"},
      {"wheel", [](Part& part) { part.simulation = {.adapter = "Wheel"}; }, "ok"},
  };
  for (const auto& [built_in, spoil, message] : cases) {
    Part part = copy_of(built_in);
    spoil(part);
    // A new catalog for each case, or mod:x would be a duplicate once a part had been registered.
    EXPECT_EQ(outcome_of(PartCatalog().register_part(std::move(part))), message);
  }
}

}  // namespace
