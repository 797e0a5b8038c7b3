# The Windows installer (CPack's NSIS generator, Debian's makensis): the two programs in bin\, the
# pictures in Resources\ beside it (bin\..\Resources, where the programs look), a Start-menu entry with
# the icon, and an uninstaller. scripts/build-windows.sh builds it as build-windows/Korvel-<version>-win64.exe.
set(win_out ${CMAKE_BINARY_DIR}/packaging)
# The icon is the taskbar picture, made into an .ico by scripts/build-windows.sh (ImageMagick).
set(KORVEL_WINDOWS_ICON "" CACHE FILEPATH "korvel.ico for the editor, the installer and the Start menu")

# Version information and the icon inside korvel.exe.
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/korvel.rc.in ${win_out}/korvel.rc @ONLY)
target_sources(Korvel PRIVATE ${win_out}/korvel.rc)
set_target_properties(Korvel PROPERTIES WIN32_EXECUTABLE ON)

install(TARGETS Korvel korvel-cli RUNTIME DESTINATION bin)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/Resources/Assets DESTINATION Resources
        FILES_MATCHING PATTERN "*.png" PATTERN "*.jpg")
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
install(FILES ${PROJECT_SOURCE_DIR}/drawing/fonts/LICENSE DESTINATION . RENAME FONTS-LICENSE.txt)

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME Korvel)
set(CPACK_PACKAGE_VENDOR Arvix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME Korvel-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Korvel)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# A 64-bit installer for 64-bit programs (and a Wine without its 32-bit part runs it).
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Korvel, the editor for the Dorna USB MIDI control surface")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_NSIS_DISPLAY_NAME "Korvel ${PROJECT_VERSION}")
set(CPACK_NSIS_PACKAGE_NAME "Korvel")
set(CPACK_NSIS_INSTALLED_ICON_NAME bin\\\\korvel.exe)
set(CPACK_NSIS_MUI_ICON ${KORVEL_WINDOWS_ICON})
set(CPACK_NSIS_MUI_UNIICON ${KORVEL_WINDOWS_ICON})
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# The Start-menu entry: "Korvel" starts bin\korvel.exe (its icon is the program's own).
set(CPACK_PACKAGE_EXECUTABLES korvel Korvel)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY bin)
include(CPack)
