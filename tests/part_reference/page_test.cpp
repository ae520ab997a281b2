/*
 * Holds the generated part reference to the copy in the docs and to the live catalog, so a change
 * to a built-in part fails here until both agree again. Each test renders the page anew.
 */
#include "part_reference/page.hpp"

#include <gmock/gmock.h>

#include "kit/folders.hpp"
#include "kit/results.hpp"
#include "parts/catalog.hpp"

namespace part_reference {
namespace {

using testing::HasSubstr;

TEST(PartReference, IsThePageInTheDocs) {
  const bool current = kit::read_text(kit::source_path("docs/parts.md")) == kit::value_of(page());
  EXPECT_TRUE(current) << "docs/parts.md differs from the built-in parts; rewrite it with "
                          "`build/release/bin/part-reference > docs/parts.md`";
}

TEST(PartReference, NamesEveryPartAndEveryLogicPort) {
  const std::string text = kit::value_of(page());
  const std::vector<engine::parts::BlockKind> kinds = engine::parts::catalog().kinds();
  EXPECT_EQ(kinds.size(), 100u);
  for (const engine::parts::BlockKind kind : kinds) {
    const engine::parts::PartDefinition& part = kind.definition();
    // The newline closes the heading; without it, core:wheel would also be found in the heading of
    // core:wheel_large.
    EXPECT_THAT(text, HasSubstr(fmt::format("### {}\n", part.id)));
    for (const auto& port : part.logic_ports) {
      EXPECT_THAT(text, HasSubstr(fmt::format("| {} | {} | `{}` |", port.index, port.name, port.kind))) << part.id;
    }
  }
}

TEST(PartReference, SaysWhereEachPortOpens) {
  const std::string text = kit::value_of(page());
  // The engine's box runs from (0, 0, 0) to (2, 1, 1): a port opens beyond the last cell of the middle of its face.
  EXPECT_THAT(text, HasSubstr("| fuel | diesel | `neg_x` | (-1, 0, 0) | input | (-1, 1, 1) |"));
  EXPECT_THAT(text, HasSubstr("| coolant in | coolant, fresh_water | `pos_x` | (1, 0, 0) | input | (3, 1, 1) |"));
  // Two rotations share a row. Rotation 1 sends x to +z, y to +y and z to -x; rotation 25 differs
  // only in the sign of the last.
  EXPECT_THAT(text, HasSubstr("| 1 | +z | +y | -x | | 25 | +z | +y | +x |"));
  EXPECT_THAT(text, HasSubstr("Holds 0.25 m³ of diesel, full when the vehicle is spawned."));
}

}  // namespace
}  // namespace part_reference
