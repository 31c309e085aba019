# The Debian package, built by CPack from the installed tree:
#
#   cpack -G DEB        (in the build tree; scripts/package.sh does it all)
#
# gives zor-config_<version>_<arch>.deb with the program, the simulator and
# the files of cmake/Install.cmake under /usr, the portal settings as the
# conffile /etc/zor-config/portal.conf, and Depends worked out by
# dpkg-shlibdeps from the libraries the programs link.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zor-config)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ZOR Antriebstechnik GmbH")
set(CPACK_PACKAGE_CONTACT "ZOR Antriebstechnik GmbH <update@velorin.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Drehzahlsteller von RC-Modellen über USB einstellen und ihre Firmware aktualisieren")
# The long description below the summary line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Das Programm (Fenster „Velorin“) stellt die Drehzahlsteller für bürstenlose
Motoren von RC-Hubschraubern und -Flugzeugen über einen USB-Seriell-Adapter
ein, sichert ihre Einstellungen und spielt Firmware-Updates auf.
.
zor-sim spielt einen Regler an einem Pseudo-Terminal, um das Programm ohne
Hardware auszuprobieren.")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://velorin.example/zor-config")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Stripped programs, as Debian ships them (the build tree keeps its symbols).
set(CPACK_STRIP_FILES ON)

# Everything below /usr, except the settings file, whose install rule puts
# it into /etc for the prefix /usr (cmake/Install.cmake). The staged tree is
# installed with DESTDIR, so that rule sees the real prefix.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)

# dpkg keeps a changed settings file on upgrade and removes it only on purge.
set(ZOR_CONFFILES ${PROJECT_BINARY_DIR}/package/conffiles)
file(WRITE ${ZOR_CONFFILES} "/etc/zor-config/portal.conf\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${ZOR_CONFFILES})

set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
# Only what the install rules name goes in; no source package.
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
