# JUCE's modules, compiled once into three static libraries: the core (no GUI) that the model and
# the device link link, the graphics on top of it (images, fonts, no windows) for the drawing
# korvel-cli shares with the editor, and the GUI on top of that for the editor.
set(korvel_juce_core_modules juce_core juce_events juce_data_structures juce_audio_basics juce_audio_devices)
set(korvel_juce_graphics_modules juce_graphics)
set(korvel_juce_gui_modules juce_gui_basics juce_gui_extra juce_opengl)

add_library(korvel_juce_core STATIC)
foreach(m IN LISTS korvel_juce_core_modules)
  target_link_libraries(korvel_juce_core PRIVATE juce::${m})
endforeach()
target_link_libraries(korvel_juce_core PUBLIC juce::juce_recommended_config_flags)
target_compile_definitions(korvel_juce_core PUBLIC
  JUCE_WEB_BROWSER=0
  JUCE_MODAL_LOOPS_PERMITTED=0
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_REPORT_APP_USAGE=0
  JUCE_DISABLE_JUCE_VERSION_PRINTING=1
  JUCE_STANDALONE_APPLICATION=1
  JUCE_APPLICATION_NAME_STRING="Dorna Korvel")
# HTTPS goes through libcurl on Linux; on Windows JUCE uses the system's WinINet.
if(UNIX AND NOT APPLE)
  target_compile_definitions(korvel_juce_core PUBLIC JUCE_USE_CURL=1)
  target_link_libraries(korvel_juce_core PUBLIC juce::pkgconfig_JUCE_CURL_LINUX_DEPS)
else()
  target_compile_definitions(korvel_juce_core PUBLIC JUCE_USE_CURL=0)
endif()
# Consumers need the module macros and include paths the modules gave the library.
target_compile_definitions(korvel_juce_core INTERFACE $<TARGET_PROPERTY:korvel_juce_core,COMPILE_DEFINITIONS>)
target_include_directories(korvel_juce_core SYSTEM INTERFACE $<TARGET_PROPERTY:korvel_juce_core,INCLUDE_DIRECTORIES>)
set_target_properties(korvel_juce_core PROPERTIES POSITION_INDEPENDENT_CODE ON)
# Debian's JUCE still calls a few deprecated libcurl functions; that is not ours to fix.
target_compile_options(korvel_juce_core PRIVATE -Wno-deprecated-declarations)

# A module compiled from a patched copy in the build tree. Fixes to JUCE's Linux windows:
# - a window runs a 100 Hz vblank timer for as long as it exists, most of what an idle editor cost;
#   the timer now sleeps while there is nothing to paint and wakes with the next repaint;
# - any ConfigureNotify closed the open menus, as a title bar drag must; but a window manager (i3)
#   also sends one for a window that stays put as it takes the focus, so the first click into the
#   editor from another window opened a combo box's list and closed it at once;
# - a window re-created while still hidden (a native title bar or resizability set after it was made)
#   was mapped at once, before it was sized, placed and marked as a dialog: openbox put the help
#   panel in the screen's corner at 128 x 128;
# - a VBlankAttachment made while its window's timer sleeps wakes the timer.
function(korvel_juce_patch_module m patch)
  get_target_property(sources juce::${m} INTERFACE_JUCE_MODULE_SOURCES)
  list(GET sources 0 first)
  get_filename_component(dir "${first}" DIRECTORY)
  set(copy "${CMAKE_BINARY_DIR}/juce-patched/${m}")
  file(SHA256 "${patch}" want)
  set(have "")
  if(EXISTS "${copy}/.patched")
    file(READ "${copy}/.patched" have)
  endif()
  if(NOT have STREQUAL want)
    file(REMOVE_RECURSE "${copy}")
    file(COPY "${dir}/" DESTINATION "${copy}")
    execute_process(COMMAND patch --binary --forward --silent -p1 -i "${patch}"
                    WORKING_DIRECTORY "${copy}" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "${patch} does not apply to ${dir}: this JUCE is not the one it was written for")
    endif()
    file(WRITE "${copy}/.patched" "${want}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${patch}")
  string(REPLACE "${dir}" "${copy}" patched "${sources}")
  set(korvel_juce_sources_${m} "${patched}" PARENT_SCOPE)
endfunction()

# KORVEL_JUCE_PATCH=OFF builds with JUCE's modules as they are (to compare, or with a JUCE that has the
# fixes): cmake/juce-patches/README.md says what each hunk fixes and what it measured.
option(KORVEL_JUCE_PATCH "Compile juce_gui_basics from the patched copy of cmake/juce-patches/ (Linux)" ON)
if(UNIX AND NOT APPLE AND KORVEL_JUCE_PATCH)
  korvel_juce_patch_module(juce_gui_basics "${CMAKE_CURRENT_LIST_DIR}/juce-patches/linux-window.patch")
elseif(UNIX AND NOT APPLE)
  message(STATUS "juce_gui_basics is built unpatched (KORVEL_JUCE_PATCH=OFF): idle windows wake at the display's rate")
else()
  message(STATUS "juce_gui_basics is built unpatched: the patches mend JUCE's Linux windows only, so they are skipped here")
endif()

# A library of the given modules' own sources only: the ones below are in `base` already.
function(korvel_juce_module_library name base)
  add_library(${name} STATIC)
  foreach(m IN LISTS ARGN)
    get_target_property(sources juce::${m} INTERFACE_JUCE_MODULE_SOURCES)
    if(DEFINED korvel_juce_sources_${m})
      set(sources "${korvel_juce_sources_${m}}")
    endif()
    target_sources(${name} PRIVATE ${sources})
    target_compile_definitions(${name} PUBLIC JUCE_MODULE_AVAILABLE_${m}=1)
    # The module's system libraries (GL, X11 packages, ...), not the JUCE modules it builds on.
    get_target_property(libs juce::${m} INTERFACE_LINK_LIBRARIES)
    foreach(lib IN LISTS libs)
      if(NOT lib MATCHES "^(juce::)?juce_")
        target_link_libraries(${name} PUBLIC ${lib})
      endif()
    endforeach()
  endforeach()
  target_link_libraries(${name} PUBLIC ${base})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()

korvel_juce_module_library(korvel_juce_graphics korvel_juce_core ${korvel_juce_graphics_modules})
if(UNIX AND NOT APPLE)
  target_link_libraries(korvel_juce_graphics PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
elseif(WIN32)
  # Debian's JUCE reads PNG and JPEG with the system's libraries; for Windows they are cross-built.
  find_package(PNG REQUIRED)
  find_package(JPEG REQUIRED)
  target_link_libraries(korvel_juce_graphics PUBLIC PNG::PNG JPEG::JPEG)
endif()
korvel_juce_module_library(korvel_juce_gui korvel_juce_graphics ${korvel_juce_gui_modules})

# With the sanitizers on, JUCE's own code is checked for memory errors but not for undefined
# behaviour of its own (e.g. memcmp on empty blocks): that is not ours to fix.
if(KORVEL_SANITIZE)
  target_compile_options(korvel_juce_core PRIVATE -fno-sanitize=undefined)
  target_compile_options(korvel_juce_gui PRIVATE -fno-sanitize=undefined)
  target_compile_options(korvel_juce_graphics PRIVATE -fno-sanitize=undefined)
endif()
