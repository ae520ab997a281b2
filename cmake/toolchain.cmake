# How everything is compiled and linked.

option(QUILLMARROWDEN_SANITIZE "Build with the address and undefined-behaviour sanitizers" OFF)

set(CMAKE_CXX_STANDARD 23)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -g1 -DNDEBUG")
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")

# Saves name generated things by id, so arithmetic must give the same bits in every build: nothing is fused or
# reordered. Leaving errno and traps alone changes no result, and lets loops with roots and selections vectorise.
add_compile_options(-ffp-contract=off -fno-math-errno -fno-trapping-math)

add_compile_options(-Wall -Wextra -Wshadow=local -Wfloat-conversion -Werror -Wno-missing-field-initializers)
# g++ 12 raises these inside std::string, std::optional and std::vector on correct code.
add_compile_options(-Wno-restrict -Wno-maybe-uninitialized -Wno-stringop-overflow -Wno-array-bounds)

# Wide vectors are passed only between inlined functions, so the history of their calling convention is no concern.
add_compile_options(-Wno-psabi)

add_link_options(-fuse-ld=lld)

if(QUILLMARROWDEN_SANITIZE)
  set(sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
  add_compile_options(${sanitizers} -O1 -fno-omit-frame-pointer)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(${sanitizers})
endif()

# With paths relative to the checkout, one cache serves every checkout on the machine.
find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER env "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1 "${CCACHE}")
endif()
