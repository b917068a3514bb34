# Shared build settings and helpers for every target of the project.

set(VORN_WARNINGS -Wall -Wextra -Wno-unused-parameter)
# GCC 12 at -O3 (the Release build the benches use) takes the standard library's own string
# and vector copies, once inlined, for overlapping copies and frees of non-heap pointers; the
# default build, other GCC versions and clang do not report them.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND VORN_WARNINGS $<$<CONFIG:Release>:-Wno-restrict$<SEMICOLON>-Wno-free-nonheap-object>)
endif()

# In a unity build every source is an included file, which GCC's check for types of internal
# linkage used in headers (test fixtures here) takes for a header.
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND VORN_WARNINGS -Wno-subobject-linkage)
endif()

if(VORN_SANITIZE OR VORN_BUILD_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

find_package(PkgConfig REQUIRED)

# vorn_library(<target> [SOURCES ...] [LIBS ...])
# One static library per folder, made of every .cpp in the folder unless SOURCES
# names them; includes are written from the project root ("framework/core/Rect.h").
function(vorn_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${VORN_WARNINGS})
  if(ARG_LIBS)
    target_link_libraries(${target} PUBLIC ${ARG_LIBS})
  endif()
endfunction()

# The outer limit of a test program's run. Tests wait for events, never for the machine to be
# fast; this only ends a hung program, and leaves room for a sanitized build on two busy
# cores.
set(VORN_TEST_TIMEOUT 3600)

# The options of the test harness's own code in the sanitized build: the code that drives the
# game and checks what it shows is not what is under test, so it goes without the sanitizers
# (they would double its compile and run time); the game's libraries it drives keep them.
set(VORN_HARNESS_OPTIONS -O1 -fno-sanitize=address,undefined)

# vorn_harness(<target>): a target of harness code (see VORN_HARNESS_OPTIONS).
function(vorn_harness target)
  if(VORN_SANITIZE)
    target_compile_options(${target} PRIVATE ${VORN_HARNESS_OPTIONS})
  endif()
endfunction()

# vorn_test(<name> [SOURCES ...] [LIBS ...] [HARNESS] [EACH_TEST [COSTS regex seconds ...]])
# One GoogleTest program (every .cpp of the folder unless SOURCES names them),
# registered with ctest as one test (EACH_TEST: each test case as one). HARNESS: the
# program's own code drives the game and does much work (the story's checks): the sanitized
# build optimises it and leaves it without the sanitizers (VORN_HARNESS_OPTIONS). COSTS gives the
# seconds the test cases whose names match take in CI (the first match counts): ctest starts
# the costliest first, so the last ones to end are short and every core stays busy to the end.
include(GoogleTest)

# GoogleTest's headers, precompiled once for every test program of the sanitized build (CI's):
# made with the options the programs have, so each of them takes it as it is. The programs are
# unoptimised but for the HARNESS ones, which share a copy made with the harness's options.
function(vorn_test_headers target)
  if(TARGET ${target})
    return()
  endif()
  set(source ${CMAKE_BINARY_DIR}/${target}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// GoogleTest's headers, precompiled.\n")
  add_library(${target} OBJECT ${source})
  target_compile_options(${target} PRIVATE ${VORN_WARNINGS} ${ARGN})
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock)
  target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
endfunction()

function(vorn_test name)
  cmake_parse_arguments(ARG "EACH_TEST;HARNESS" "" "SOURCES;LIBS;COSTS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${VORN_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # GoogleTest's headers are most of what a small test file compiles: in the sanitized build
  # (CI's) they are parsed once for all programs. (GCC 12 at -O3 with them precompiled reports
  # string overflows that cannot happen, so the optimised build goes without.)
  # The code under test is in the libraries, optimised as the sanitizers need; the tests' own
  # code is compiled a third faster unoptimised.
  if(VORN_SANITIZE)
    if(ARG_HARNESS)
      vorn_test_headers(vorn_test_headers_harness ${VORN_HARNESS_OPTIONS})
      target_precompile_headers(${name} REUSE_FROM vorn_test_headers_harness)
      vorn_harness(${name})
    else()
      vorn_test_headers(vorn_test_headers -O0)
      target_precompile_headers(${name} REUSE_FROM vorn_test_headers)
      target_compile_options(${name} PRIVATE -O0)
    endif()
  endif()
  if(ARG_EACH_TEST)
    # Every test case is its own ctest entry, so each runs in a process of its own. Discovered
    # tests take no environment list: such a program sets up its own.
    gtest_discover_tests(${name} EXTRA_ARGS --gtest_brief=1 DISCOVERY_TIMEOUT 600
      PROPERTIES TIMEOUT ${VORN_TEST_TIMEOUT})
    if(ARG_COSTS)
      vorn_test_case_costs(${name} ${ARG_COSTS})
    endif()
  else()
    # A case skipped inside shows the whole program as skipped.
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tests/run_gtest.sh
                                  $<TARGET_FILE:${name}> --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;VORN_TEST_FIXTURES=${PROJECT_SOURCE_DIR}/tests/fixtures"
      TIMEOUT ${VORN_TEST_TIMEOUT} SKIP_RETURN_CODE 77)
  endif()
endfunction()

# The discovered test cases of <name> are known only when ctest runs: a script run after the
# discovery's own sets their COST from the pairs of regex and seconds.
function(vorn_test_case_costs name)
  set(script "foreach(test IN LISTS ${name}_TESTS)\n")
  while(ARGN)
    list(POP_FRONT ARGN pattern seconds)
    string(APPEND script "  if(test MATCHES \"${pattern}\")\n"
      "    set_tests_properties(\"\${test}\" PROPERTIES COST ${seconds})\n"
      "    continue()\n  endif()\n")
  endwhile()
  string(APPEND script "endforeach()\n")
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${name}_costs.cmake)
  file(WRITE ${file} "${script}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()

# vorn_bench(<name> [SOURCES ...] [LIBS ...]): a Google Benchmark program (never run by ctest).
function(vorn_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${VORN_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()

# Fuzz builds (clang). A build for fuzzing alone instruments every library for the fuzzer
# (edge counters and traced comparisons). CI's one build, which also runs the sanitized tests,
# only builds the fuzz targets: its libraries go without coverage, which would slow every
# compile and every test, and only the targets' own code is instrumented.
if(VORN_BUILD_FUZZ)
  if(NOT VORN_SANITIZE)
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
  add_custom_target(vorn_fuzz_targets)
  # The set-up every fuzz target shares, compiled once for all of them.
  add_library(vorn_fuzz_set_up OBJECT ${PROJECT_SOURCE_DIR}/fuzz/FuzzSetUp.cpp)
  target_include_directories(vorn_fuzz_set_up PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(vorn_fuzz_set_up PRIVATE ${VORN_WARNINGS})
endif()

# Compile options of a helper program that must start and end quickly: no sanitizers, no
# coverage instrumentation.
set(VORN_UNINSTRUMENTED -fno-sanitize=all)

# vorn_fuzz(<name> SOURCES ... [LIBS ...]): a libFuzzer program, part of vorn_fuzz_targets,
# with the shared set-up of fuzz/FuzzSetUp.cpp (its own LLVMFuzzerInitialize).
function(vorn_fuzz name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${VORN_WARNINGS} -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} vorn_fuzz_set_up vorn_platform_system)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(vorn_fuzz_targets ${name})
endfunction()
