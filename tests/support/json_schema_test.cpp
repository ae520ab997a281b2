/*
 * Checks the JSON schema generated from the same type tables that drive reading and writing, and
 * the untyped JSON value beside it. Describing a type returns a reference to it and gathers the
 * definitions it needs inside the writer; the finished document is then built from both. The
 * schema has to allow just what the reader accepts, so a change to the reader's rules usually
 * belongs here as well.
 */
#include <gmock/gmock.h>

#include "kit/results.hpp"
#include "samples.hpp"
#include "support/json.hpp"

namespace {

using namespace samples;
using json::Value;
using kit::value_of;

// Both texts are passed as arguments to the format call below and so need no doubled braces,
// unlike the format string itself.
constexpr std::string_view number_rules = R"("description":"An integer in digits alone, since a fraction or an )"
                                          R"(exponent is refused.","type":"integer")";
constexpr std::string_view float_rules =
    R"("description":"A finite number. The server never reads null for one; it would write null only for a value of )"
    R"(its own that had become infinite or NaN, a fault that this schema reports.","type":"number")";

TEST(JsonSchema, FollowsEachShapeOfTheTables) {
  json::SchemaWriter writer;
  Value root = writer.describe<Depot>();
  // Building the document uses the writer up, so every type must have been described before this.
  const std::string document =
      json::write(std::move(writer).document({{"title", "Depot"}, {"allOf", Value::Array{root}}}));

  // A variant without data may be written as "Stop" or as {"Stop":null}, so both forms are
  // allowed. Fields with a default, and optional ones, are missing from "required". A depot
  // refuses unknown keys, but a tank allows them and so has no "additionalProperties". Definitions
  // are sorted by byte, with capitals before small letters.
  EXPECT_EQ(document,
            fmt::format(
                R"({{"$schema":"https://json-schema.org/draft/2020-12/schema","title":"Depot",)"
                R"("allOf":[{{"$ref":"#/$defs/Depot"}}],"$defs":{{)"
                R"("Depot":{{"type":"object","properties":{{"id":{{"$ref":"#/$defs/u64"}},"name":{{"type":"string"}},)"
                R"("orders":{{"type":"array","items":{{"oneOf":[{{"anyOf":[{{"const":"Stop"}},)"
                R"({{"type":"object","properties":{{"Stop":{{"type":"null"}}}},"required":["Stop"],)"
                R"("additionalProperties":false}}]}},)"
                R"({{"type":"object","properties":{{"Throttle":{{"$ref":"#/$defs/f32"}}}},"required":["Throttle"],)"
                R"("additionalProperties":false}},)"
                R"({{"type":"object","properties":{{"Tank":{{"$ref":"#/$defs/Tank"}}}},"required":["Tank"],)"
                R"("additionalProperties":false}}]}}}},)"
                R"("prices":{{"type":"object","additionalProperties":{{"$ref":"#/$defs/f64"}},"default":{{}}}}}},)"
                R"("required":["id","name","orders"],"additionalProperties":false}},)"
                R"("Tank":{{"type":"object","properties":{{)"
                R"("coord":{{"type":"array","items":{{"$ref":"#/$defs/i32"}},"minItems":3,"maxItems":3}},)"
                R"("fuel":{{"anyOf":[{{"anyOf":[{{"enum":["Diesel","JetFuel"]}},{{"type":"object",)"
                R"("propertyNames":{{"enum":["Diesel","JetFuel"]}},"additionalProperties":{{"type":"null"}},)"
                R"("minProperties":1,"maxProperties":1}}]}},{{"type":"null"}}]}},)"
                R"("stored_m3":{{"$ref":"#/$defs/f32","description":"In cubic metres.","default":0.5}}}},)"
                R"("required":["coord"]}},)"
                R"("f32":{{{}}},"f64":{{{}}},)"
                R"("i32":{{{},"minimum":-2147483648,"maximum":2147483647}},)"
                R"("u64":{{{},"minimum":0,"maximum":18446744073709551615}}}}}})",
                float_rules, float_rules, number_rules, number_rules));
}

/// Another record that its table calls "Tank".
struct Cistern {
  float stored_m3 = 0.0f;
};

// Found by its tag argument. The name given here, not the C++ type name, becomes the key under
// "$defs", so it clashes with the sample tank.
constexpr auto schema_of(schema::Of<Cistern>) {
  using Self = Cistern;
  return schema::record("Tank", QM_FIELD(stored_m3));
}

TEST(JsonSchema, RefusesTwoTypesOfOneName) {
  json::SchemaWriter writer;
  writer.describe<Tank>();
  // Meeting the same type again, here inside a vector, is no clash. Only a different type under a
  // used name is refused, since its definition would otherwise be lost or replace the first.
  writer.describe<std::vector<Tank>>();
  EXPECT_THROW(writer.describe<Cistern>(), BrokenInvariant);
}

TEST(JsonSchema, ReadsTheUnitFromTheLastWordsOfAKey) {
  // The longest ending counts: "speed_m_s" is metres per second, not seconds. "credits" is a unit
  // even when it is the whole key, but "cells" alone names a list and gets a unit only after
  // another word, as in "max_cells". "grams" shows that an ending must be a whole word.
  const std::pair<std::string_view, std::optional<std::string_view>> cases[] = {
      {"speed_m_s", "In metres per second."},
      {"altitude_m", "In metres."},
      {"last_tick_ms", "In milliseconds."},
      {"pressure_hpa", "In hectopascals."},
      {"credits", "In credits."},
      {"reward_credits", "In credits."},
      {"rotation_local_xyzw", "A quaternion, in the order x, y, z, w."},
      {"items", std::nullopt},
      {"cells", std::nullopt},
      {"max_cells", "In grid cells."},
      {"grams", std::nullopt},
      {"day_phase", std::nullopt},
  };
  for (const auto& [key, unit] : cases) EXPECT_EQ(json::unit_in_name(key), unit) << key;
}

TEST(JsonValue, KeepsADocumentAsItWasWritten) {
  // Numbers are kept as their text, so 1e400, -0.0 and 2^64 survive although a double or a 64-bit
  // integer would lose them. The order of keys, an empty key and a repeated key are kept as well.
  constexpr std::string_view text =
      R"({"z":[1e400,-0.0,18446744073709551616,true,null],"a":{"":"\u0001é\"","a":1,"a":2},"e":[]})";
  EXPECT_EQ(json::write(value_of(json::read<Value>(text))), text);
  const Value read = value_of(json::read<Value>(text));
  // Of two equal keys the search returns the first.
  EXPECT_EQ(read.find("a")->find("a")->get<Value::Number>()->text, "1");
  EXPECT_EQ(read.find("b"), nullptr);
}

}  // namespace
