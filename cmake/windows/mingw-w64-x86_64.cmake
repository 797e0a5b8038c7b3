# Cross-building for 64-bit Windows with Debian's mingw-w64 (posix threads, for std::thread).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KORVEL_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KORVEL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KORVEL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KORVEL_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${KORVEL_MINGW_TRIPLE})
# Programs (the build's tools) come from the build machine; libraries and headers from the target's
# root and the prefix of cross-built libraries (CMAKE_PREFIX_PATH). JUCE's CMake package is the build
# machine's, and knows how to build for MinGW.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
# The programs need no DLL beside them: the compiler's runtimes go in statically.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# The cross-built libpng and libjpeg (scripts/windows/build-libraries.sh), found like the target's own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KORVEL_WINDOWS_LIBRARIES)
if(KORVEL_WINDOWS_LIBRARIES)
  list(APPEND CMAKE_FIND_ROOT_PATH ${KORVEL_WINDOWS_LIBRARIES})
endif()
# zlib's static archive: its import library (libz.dll.a) would make the programs need zlib1.dll.
set(ZLIB_LIBRARY /usr/${KORVEL_MINGW_TRIPLE}/lib/libz.a CACHE FILEPATH "")
