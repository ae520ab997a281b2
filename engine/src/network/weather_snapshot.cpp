/*
 * Gives the weather cells a JSON form of their own: reading and writing use the plain array, and
 * only the schema gains a text on order and units.
 */
#include "network/weather_snapshot.hpp"

#include "support/json.hpp"

namespace engine::network {

void AsWeatherCells::read(json::Reader& reader, WeatherCells& cells) { json::read_into(reader, cells); }

void AsWeatherCells::write(json::Writer& writer, const WeatherCells& cells) { json::write_value(writer, cells); }

json::Value AsWeatherCells::describe(json::SchemaWriter& writer) {
  json::Value cells = writer.describe<WeatherCells>();
  // The array's schema says nothing of order or units, so a change to the grid must be repeated in
  // this text.
  json::add_description(cells,
                        "Cells 5 km apart, west to east in rows from the south, with the viewer in the middle one. "
                        "Each holds the cloud cover, the precipitation in millimetres per hour (negative for snow), "
                        "the intensity of a cold front, and the cloud base in metres.");
  return cells;
}

}  // namespace engine::network
