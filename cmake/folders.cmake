# One folder, one target. A folder's CMakeLists.txt names its target and what that stands on; its sources are the
# .cpp files in and below it, short of any subfolder that has a CMakeLists.txt of its own.

set(QM_ASSET_SOURCES "${PROJECT_SOURCE_DIR}/assets")
set(QM_BUILT_ASSETS "${PROJECT_BINARY_DIR}/assets")

function(qm_add_folders_below)
  foreach(root IN LISTS ARGN)
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS "${root}/CMakeLists.txt")
    foreach(list IN LISTS lists)
      cmake_path(GET list PARENT_PATH folder)
      add_subdirectory("${folder}")
    endforeach()
  endforeach()
endfunction()

function(qm_folder_sources result)
  file(GLOB_RECURSE sources RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" CONFIGURE_DEPENDS *.cpp)
  file(GLOB nested RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" */CMakeLists.txt)
  foreach(list IN LISTS nested)
    cmake_path(GET list PARENT_PATH folder)
    list(FILTER sources EXCLUDE REGEX "^${folder}/")
  endforeach()
  set(${result} ${sources} PARENT_SCOPE)
endfunction()

# qm_library(name [INCLUDED_AS prefix] [USES targets...] [PRIVATELY targets...])
#
# Its headers are included as "name/header.hpp". The prefix is a link that only the library's users have on their
# include path, so a folder cannot include one that it does not stand on.
function(qm_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "INCLUDED_AS" "USES;PRIVATELY")
  if(NOT arg_INCLUDED_AS)
    set(arg_INCLUDED_AS ${name})
  endif()
  set(include_root "${PROJECT_BINARY_DIR}/include/${name}")
  set(link "${include_root}/${arg_INCLUDED_AS}")
  cmake_path(GET link PARENT_PATH link_folder)
  file(MAKE_DIRECTORY "${link_folder}")
  file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${link}" SYMBOLIC)

  qm_folder_sources(sources)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${include_root}")
  target_link_libraries(${name} PUBLIC ${arg_USES} PRIVATE ${arg_PRIVATELY})
  # Compiling needs only the headers of the libraries below, not their generated assets.
  set_target_properties(${name} PROPERTIES OPTIMIZE_DEPENDENCIES ON)
endfunction()

# qm_program(name USES targets...)
function(qm_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES")
  qm_folder_sources(sources)
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${arg_USES})
endfunction()

# qm_tests(name USES targets...): the program `name_tests`, run as one process under the label `name`.
function(qm_tests name)
  qm_program(${name}_tests ${ARGN} kit GTest::gmock_main)
  set_target_properties(${name}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/tests")
  add_test(NAME ${name} COMMAND ${name}_tests --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES LABELS ${name})
endfunction()

# qm_benchmarks(name USES targets...): adds the folder to quillmarrowden-bench. The program `name_bench`, built on
# request, holds this folder alone.
function(qm_benchmarks name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES")
  if(QUILLMARROWDEN_SANITIZE)
    return()
  endif()
  qm_folder_sources(sources)
  add_library(${name}_benchmarks OBJECT ${sources})
  target_link_libraries(${name}_benchmarks PUBLIC ${arg_USES} bench_main)
  add_executable(${name}_bench EXCLUDE_FROM_ALL)
  target_link_libraries(${name}_bench PRIVATE ${name}_benchmarks)
  if(NOT TARGET quillmarrowden-bench)
    add_executable(quillmarrowden-bench)
  endif()
  target_link_libraries(quillmarrowden-bench PRIVATE ${name}_benchmarks)
endfunction()

# qm_embed(target symbol file): compiles the file into the target, for QM_EMBEDDED_FILE(symbol) to find. The file may
# be the output of a custom command of the same folder.
function(qm_embed target symbol file)
  set(source "${CMAKE_CURRENT_BINARY_DIR}/${symbol}.s")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/embed.s.in" "${source}" @ONLY)
  set_source_files_properties("${source}" PROPERTIES OBJECT_DEPENDS "${file}")
  add_library(${symbol}_data STATIC "${source}")
  target_link_libraries(${target} PRIVATE ${symbol}_data)
endfunction()
