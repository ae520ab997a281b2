// usage: wire-schema > docs/protocol.schema.json
//
// Prints the JSON Schema of the client protocol's frames. A network test fails while the file beside the protocol page
// differs from it.

#include <cstdio>

#include "network/wire_schema.hpp"

int main() { return std::fputs(engine::network::wire_schema_text().c_str(), stdout) < 0 ? 1 : 0; }
