#include <benchmark/benchmark.h>

#include "support/log.hpp"
#include "support/platform/memory.hpp"

int main(int argc, char** argv) {
  // The process is set up as the server's is, so that the figures are the server's.
  platform::keep_freed_memory();
  logging::configure_from_environment();

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
