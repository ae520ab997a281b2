#pragma once

#include <string>
#include <string_view>

#include "support/platform/files.hpp"

/// What the tests and benchmarks of every folder share.
namespace kit {

/// A path in the checkout.
platform::Path source_path(std::string_view relative);

/// A path in the build folder.
platform::Path build_path(std::string_view relative);

std::string read_text(const platform::Path& path);

/// Creates the missing folders too.
void write_text(const platform::Path& path, std::string_view text);

/// A new empty folder that is removed with everything in it.
class TemporaryFolder {
 public:
  TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  ~TemporaryFolder();

  const platform::Path& path() const { return path_; }
  platform::Path operator/(const platform::Path& relative) const { return path_ / relative; }

 private:
  platform::Path path_;
};

}  // namespace kit
