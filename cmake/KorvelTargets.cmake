# Warnings for our own code; JUCE's headers come in as system headers.
add_library(korvel_warnings INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(korvel_warnings INTERFACE -Wall -Wextra)
endif()
# GCC 12 flags juce::ListenerList's own iterator bookkeeping as dangling (a false alarm, in JUCE's header).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
  target_compile_options(korvel_warnings INTERFACE -Wno-dangling-pointer)
endif()

# What differs by platform lives in files of its own, named for it: *Windows.cpp is built for Windows
# only, *Posix.cpp and *Curl.cpp (libcurl) everywhere else. Removes the other platforms' files from
# the list in `var`.
function(korvel_platform_sources var)
  if(WIN32)
    list(FILTER ${var} EXCLUDE REGEX "(Posix|Curl)\\.cpp$")
  else()
    list(FILTER ${var} EXCLUDE REGEX "Windows\\.cpp$")
  endif()
  set(${var} "${${var}}" PARENT_SCOPE)
endfunction()

# A library made of every source file in the calling folder (and optional subfolders) built for this
# platform, less the files matching EXCLUDE.
function(korvel_folder_library name)
  cmake_parse_arguments(ARG "" "" "LINK;GLOBS;EXCLUDE" ${ARGN})
  if(NOT ARG_GLOBS)
    set(ARG_GLOBS "*.cpp")
  endif()
  set(patterns)
  foreach(g IN LISTS ARG_GLOBS)
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${g})
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  foreach(g IN LISTS ARG_EXCLUDE)
    file(GLOB excluded CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${g})
    if(excluded)
      list(REMOVE_ITEM sources ${excluded})
    endif()
  endforeach()
  korvel_platform_sources(sources)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LINK} PRIVATE korvel_warnings)
  else()
    # A folder with headers only so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LINK})
  endif()
endfunction()

# The version, from project() only, as a header for the programs that show it.
configure_file(${PROJECT_SOURCE_DIR}/cmake/KorvelVersion.h.in ${CMAKE_BINARY_DIR}/generated/KorvelVersion.h @ONLY)
add_library(korvel_version INTERFACE)
target_include_directories(korvel_version INTERFACE ${CMAKE_BINARY_DIR}/generated)
