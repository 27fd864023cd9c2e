# fp_library(NAME SOURCES... [DEPS ...]) : one library target per folder of src/.
function(fp_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# fp_test(NAME SOURCES... [DEPS ...]) : one GoogleTest program, registered with CTest.
function(fp_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main Threads::Threads)
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "FROSTPOP_ASSETS=${CMAKE_SOURCE_DIR}/assets;FROSTPOP_BUILD_ASSETS=${CMAKE_BINARY_DIR}/assets;SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
endfunction()

# Built assets (sounds, level layouts) are written under ${CMAKE_BINARY_DIR}/assets.
set(FROSTPOP_BUILD_ASSETS ${CMAKE_BINARY_DIR}/assets CACHE INTERNAL "")
