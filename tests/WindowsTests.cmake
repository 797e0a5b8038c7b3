# The headless tests, built for Windows and run under Wine (scripts/run-windows-tests.sh): one entry per
# test, each run through scripts/windows/wine.sh. GoogleTest is built from Debian's sources for the target.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

file(GLOB core_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
# Tests of what only POSIX systems have (signals, permissions, symbolic and hard links, flock).
foreach(posix_only IN ITEMS ${korvel_posix_only_tests})
  list(REMOVE_ITEM core_test_sources ${CMAKE_CURRENT_SOURCE_DIR}/${posix_only})
endforeach()
add_executable(korvel_tests ${core_test_sources} support/TestMain.cpp)
target_include_directories(korvel_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(korvel_tests PRIVATE korvel_core korvel_link korvel_sim gtest gmock korvel_warnings)
add_dependencies(korvel_tests korvel-cli korvel-blhost-sim)
file(GLOB fuzz_check_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/fuzz/checks/*.cpp)
target_sources(korvel_tests PRIVATE ${fuzz_check_sources})
target_compile_definitions(korvel_tests PRIVATE KORVEL_FUZZ_FINDINGS_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data/fuzz-findings"
                                               KORVEL_PROJECT_VERSION="${PROJECT_VERSION}")
set_target_properties(korvel_tests PROPERTIES CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/windows/wine.sh)
gtest_discover_tests(korvel_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 PROPERTIES LABELS core)
