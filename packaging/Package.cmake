# What `make install` lays out and the Debian package holds (scripts/package.sh): the two programs,
# the pictures where the installed editor finds them (share/korvel), a menu entry, icons, AppStream
# metainfo, manual pages, the copyright and changelog, and the bootloader's udev rule.
include(GNUInstallDirs)
set(pkg_src ${PROJECT_SOURCE_DIR}/packaging)
set(pkg_out ${CMAKE_BINARY_DIR}/packaging)
set(pkg_id example.arvix.Korvel)

# The release date in the changelog's own form, from the one date in CMakeLists.txt.
execute_process(COMMAND date -u -R -d "${KORVEL_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE KORVEL_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file(${pkg_src}/korvel.metainfo.xml.in ${pkg_out}/${pkg_id}.metainfo.xml @ONLY)
configure_file(${pkg_src}/korvel.1.in ${pkg_out}/korvel.1 @ONLY)
configure_file(${pkg_src}/korvel-cli.1.in ${pkg_out}/korvel-cli.1 @ONLY)
configure_file(${pkg_src}/changelog.in ${pkg_out}/changelog @ONLY)

# Compressed without names or times inside, so the same sources give the same package.
set(gzipped)
foreach(f korvel.1 korvel-cli.1 changelog)
  add_custom_command(OUTPUT ${pkg_out}/${f}.gz
    COMMAND gzip -9 -n -c ${pkg_out}/${f} > ${pkg_out}/${f}.gz
    DEPENDS ${pkg_out}/${f} VERBATIM)
  list(APPEND gzipped ${pkg_out}/${f}.gz)
endforeach()

# The icons are drawn by the code that draws the taskbar picture.
set(icon_sizes 256 48)
set(icons)
foreach(s IN LISTS icon_sizes)
  list(APPEND icons ${pkg_out}/icons/${s}x${s}/apps/korvel.png)
endforeach()
add_custom_command(OUTPUT ${icons}
  COMMAND korvel_render_assets --icons ${pkg_out}/icons
  DEPENDS korvel_render_assets VERBATIM)
add_custom_target(korvel_package_files ALL DEPENDS ${gzipped} ${icons})

install(TARGETS Korvel korvel-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Symbols bound at start, so the relocations can be made read-only (Debian's hardening).
target_link_options(Korvel PRIVATE LINKER:-z,relro,-z,now)
target_link_options(korvel-cli PRIVATE LINKER:-z,relro,-z,now)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/Resources/Assets DESTINATION ${CMAKE_INSTALL_DATADIR}/korvel
        FILES_MATCHING PATTERN "*.png" PATTERN "*.jpg")
install(FILES ${pkg_src}/korvel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${pkg_id}.desktop)
foreach(s IN LISTS icon_sizes)
  install(FILES ${pkg_out}/icons/${s}x${s}/apps/korvel.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${s}x${s}/apps)
endforeach()
install(FILES ${pkg_out}/${pkg_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${pkg_out}/korvel.1.gz ${pkg_out}/korvel-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${pkg_src}/copyright ${pkg_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/korvel)
# udev reads /lib/udev/rules.d on Debian 12; before 73-seat-late.rules, which acts on uaccess.
install(FILES ${pkg_src}/70-korvel-bootloader.rules DESTINATION /lib/udev/rules.d)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Arvix)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the Dorna USB MIDI control surface")
set(CPACK_PACKAGE_DESCRIPTION "Korvel decides what every knob, fader, button, LCD button and pedal of
the Dorna does, in each of the device's three memory slots and eighteen DAW
modes (Mackie Control, or HUI). It keeps the mappings between runs and in
mapping files, sends every changed slot to the device in the background, shows
the MIDI traffic with the device, and upgrades the device's firmware.

korvel-cli works with mapping files and the device's MIDI ports from the
command line.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Arvix <support@arvix.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.arvix.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside what the programs link: the X11 libraries JUCE opens at run time. No fonts: the programs draw
# every text in the typefaces built into them (drawing/Typefaces.h).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libxext6, libxcursor1, libxinerama1, libxrender1, libxrandr2")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
include(CPack)
