# What `cmake --install` puts where (GNU layout, any prefix):
#
#   bin/zor-config, bin/zor-sim                       the program and the controller simulator
#   <sysconfdir>/zor-config/portal.conf               the portal's default settings
#   share/applications/zor-config.desktop             the menu entry
#   share/metainfo/example.velorin.zor_config.metainfo.xml
#   share/icons/hicolor/<N>x<N>/apps/zor-config.png   the icon, 16 ... 256 pixels
#   share/man/man1/zor-config.1.gz, zor-sim.1.gz      the manual pages
#   share/doc/zor-config/copyright
#
# <sysconfdir> is decided when installing, from the prefix given then: /etc
# for the prefix /usr (as GNUInstallDirs has it), <prefix>/etc otherwise.
# The program finds it the same way from its own place (PortalSettings.h).
# Tests, benchmarks and the other tools are not installed.
include(GNUInstallDirs)

# Installing never builds: `cmake --install` and cpack take the tree as it
# was built (scripts/package.sh builds first). Without this cpack's
# "preinstall" step would build every target, the tests included.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(ZOR_APP_ID example.velorin.zor_config)
# The date of the release named by the project's version (metainfo, manual).
set(ZOR_RELEASE_DATE 2026-12-17)

install(TARGETS zor-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET zor-config)
  install(TARGETS zor-config RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The settings file: the prefix is only known at install time (a package
# installs into /usr, a test into a temporary folder), so the destination
# is worked out then (file(INSTALL) puts DESTDIR in front by itself).
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\" OR CMAKE_INSTALL_PREFIX STREQUAL \"/\")
    set(zor_etc \"/etc\")
  else()
    set(zor_etc \"\${CMAKE_INSTALL_PREFIX}/etc\")
  endif()
  file(INSTALL DESTINATION \"\${zor_etc}/zor-config\" TYPE FILE
       PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
       FILES \"${PROJECT_SOURCE_DIR}/config/portal.conf\")
")

set(ZOR_DATA_OUT ${PROJECT_BINARY_DIR}/data)
install(FILES ${PROJECT_SOURCE_DIR}/data/zor-config.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/data/${ZOR_APP_ID}.metainfo.xml.in
               ${ZOR_DATA_OUT}/${ZOR_APP_ID}.metainfo.xml @ONLY)
install(FILES ${ZOR_DATA_OUT}/${ZOR_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

foreach(size 16 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/res/icons/zor-config-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME zor-config.png)
endforeach()

# The manual pages of both programs, with the version filled in, compressed
# as Debian wants them (gzip -n: no name or time stamp, so the same page
# gives the same bytes); the target zor-manpage makes them.
find_program(ZOR_GZIP gzip REQUIRED)
set(ZOR_MANPAGES)
foreach(page zor-config zor-sim)
  configure_file(${PROJECT_SOURCE_DIR}/data/${page}.1.in ${ZOR_DATA_OUT}/${page}.1 @ONLY)
  add_custom_command(
    OUTPUT ${ZOR_DATA_OUT}/${page}.1.gz
    COMMAND ${ZOR_GZIP} -9 -n -c ${ZOR_DATA_OUT}/${page}.1 > ${ZOR_DATA_OUT}/${page}.1.gz
    DEPENDS ${ZOR_DATA_OUT}/${page}.1
    COMMENT "Compressing the manual page ${page}(1)")
  list(APPEND ZOR_MANPAGES ${ZOR_DATA_OUT}/${page}.1.gz)
endforeach()
add_custom_target(zor-manpage ALL DEPENDS ${ZOR_MANPAGES})
install(FILES ${ZOR_MANPAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${PROJECT_SOURCE_DIR}/data/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zor-config)
