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
# Not yet passing under Wine, and so not run there (it runs on Linux): a download from a server that
# takes the request and never answers is not ended by its cancel or its time limit through Wine's WinINet.
set(korvel_windows_pending_tests
    FirmwareServer.AStalledDownloadEndsOnCancelOrTimeOut)
list(JOIN korvel_windows_pending_tests ":" pending)
gtest_discover_tests(korvel_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 TEST_FILTER "-${pending}" PROPERTIES LABELS core)

# korvel-cli for Windows gives the Linux one's bytes and verdicts (KORVEL_LINUX_CLI: the Linux program).
add_test(NAME cli_matches_linux COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows/cli-matches-linux.sh $<TARGET_FILE:korvel-cli>)
# The editor's window under Wine on a virtual display, with a screenshot, and its quits that save the
# settings. One editor at a time, and the settings are the prefix's own: alone.
add_test(NAME editor_under_wine
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-display.sh bash ${CMAKE_CURRENT_SOURCE_DIR}/windows/editor-under-wine.sh
          $<TARGET_FILE:Korvel> ${CMAKE_BINARY_DIR}/screenshots/korvel-under-wine.png)
set_tests_properties(editor_under_wine PROPERTIES ENVIRONMENT "KORVEL_WM=openbox" RUN_SERIAL ON)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/screenshots)
# The installer (built by scripts/build-windows.sh) installs and uninstalls silently, in a prefix of its own.
add_test(NAME installer
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows/installer.sh ${CMAKE_BINARY_DIR}/Korvel-${PROJECT_VERSION}-win64.exe ${PROJECT_VERSION})

# The key tables against the key descriptions of JUCE for Windows: the editor's library, no window.
add_executable(korvel_key_tests view/KeyNamesTest.cpp support/ViewTestMain.cpp)
target_include_directories(korvel_key_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(korvel_key_tests PRIVATE korvel_editor gtest korvel_warnings)
set_target_properties(korvel_key_tests PROPERTIES CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/windows/wine.sh)
gtest_discover_tests(korvel_key_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 PROPERTIES LABELS keys)
