// usage: part-reference > docs/parts.md
//
// Prints the reference of the built-in parts, from the packages that the server embeds. A test fails while the page
// in docs differs from it.

#include <cstdio>

#include <fmt/format.h>

#include "part_reference/page.hpp"

int main() {
  const Result<std::string> page = part_reference::page();
  if (!page) fmt::print(stderr, "part-reference: {}\n", page.error());
  return page && std::fputs(page->c_str(), stdout) >= 0 ? 0 : 1;
}
