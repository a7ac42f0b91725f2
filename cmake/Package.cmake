# The Debian package, made by CPack from the install rules above
# (scripts/package.sh configures the prefix /usr and runs it).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vandrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Vandrel developers <dev@corvane.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "program, read and plot downhole memory gauges")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})

set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vandrel works with battery-powered pressure and temperature memory gauges
(Tuvo-K1, Tuvo-K2) plugged in as USB serial ports: it shows the gauges,
programs their sampling schedule and starts them, reads their memory into
data files, and opens, plots and exports those files as LAS 2.0, TAB, BSP
and CSV.
.
The package holds the desktop program, the command line vandrel-cli, the
gauge simulator vandrel-gauge-sim, one driver plug-in per gauge model and
a udev rule that gives the seated user access to the gauges and keeps
ModemManager away from them.")
# Depends from the libraries the binaries link, found by dpkg-shlibdeps; the
# model library is the package's own.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
# The job archive opens its databases through Qt SQL's driver plug-ins, which
# no binary links and dpkg-shlibdeps therefore cannot find. The data pack's
# zip is written by libzip (named as well, though dpkg-shlibdeps finds it),
# and its PDF report needs a font fontconfig can find.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt5sql5-sqlite, libqt5sql5-psql, libzip4, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/postinst ${PROJECT_SOURCE_DIR}/packaging/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
