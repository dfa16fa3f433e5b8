# The Debian package: "cpack -G DEB" in the build folder makes
# orvantis_<version>_<arch>.deb. Its files are the install component
# "package", which a plain "cmake --install" (the installer's folder layout)
# leaves out.
set(pkg ${PROJECT_SOURCE_DIR}/app/package)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(PROGRAMS $<TARGET_FILE:Orvantis5_3> DESTINATION bin RENAME orvantis
        COMPONENT package EXCLUDE_FROM_ALL)
# Stripped as Debian strips its programs (the build keeps its symbols).
install(CODE "execute_process(COMMAND ${CMAKE_STRIP} --remove-section=.comment --remove-section=.note
                              --strip-unneeded \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/orvantis\"
                              COMMAND_ERROR_IS_FATAL ANY)"
        COMPONENT package EXCLUDE_FROM_ALL)
install(FILES ${pkg}/orvantis.desktop DESTINATION share/applications COMPONENT package EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/app/orva.svg DESTINATION share/icons/hicolor/scalable/apps
        RENAME orvantis.svg COMPONENT package EXCLUDE_FROM_ALL)
install(FILES ${pkg}/orvantis-show.xml DESTINATION share/mime/packages RENAME orvantis.xml
        COMPONENT package EXCLUDE_FROM_ALL)
install(FILES ${pkg}/60-orvantis-ftdi.rules DESTINATION lib/udev/rules.d COMPONENT package EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/app/Helporva.html ${PROJECT_BINARY_DIR}/Demo.orv
              ${PROJECT_BINARY_DIR}/orvaEdit.col
        DESTINATION share/orvantis COMPONENT package EXCLUDE_FROM_ALL)
install(FILES ${pkg}/copyright DESTINATION share/doc/orvantis COMPONENT package EXCLUDE_FROM_ALL)

# Debian wants the changelog and the manual page compressed, without a time stamp.
find_program(GZIP gzip REQUIRED)
foreach(doc changelog orvantis.1)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/package/${doc}.gz
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/package
                     COMMAND ${GZIP} -9nc ${pkg}/${doc} > ${PROJECT_BINARY_DIR}/package/${doc}.gz
                     DEPENDS ${pkg}/${doc})
  list(APPEND packageDocs ${PROJECT_BINARY_DIR}/package/${doc}.gz)
endforeach()
add_custom_target(package_docs ALL DEPENDS ${packageDocs})
install(FILES ${PROJECT_BINARY_DIR}/package/changelog.gz DESTINATION share/doc/orvantis
        RENAME changelog.gz COMPONENT package EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_BINARY_DIR}/package/orvantis.1.gz DESTINATION share/man/man1
        COMPONENT package EXCLUDE_FROM_ALL)

set(CPACK_PACKAGE_NAME orvantis)
set(CPACK_PACKAGE_VENDOR "Orvantis developers")
set(CPACK_PACKAGE_CONTACT "Orvantis developers <orvantis@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "DMX512 lighting console")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};Orvantis;package;/")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window needs Qt's X11/Wayland platform plugins, which no library links.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "rtkit, qt6-translations-l10n, libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "ola, qlcplus-data")
set(CPACK_PACKAGE_DESCRIPTION "Orvantis builds and plays light shows of up to 256 scenes of 255 DMX
channels with cross-fades, faders, automata, flash pictures and a show
conveyor. It drives FTDI-based USB-DMX512 interfaces, and network DMX
(Art-Net, sACN) through OLA. Its window is in Russian.

Without an interface it runs in DEMO mode; the demonstration show is put
in the working folder ~/Kelmar/SHOW/ at the first start.")
include(CPack)
