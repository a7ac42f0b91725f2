# Installed as the build lays it out: the programs find the plug-ins in
# "components" beside themselves and the model library through $ORIGIN, so
# all of them go to one private folder under the library folder and the
# commands are linked into the binaries folder. With the prefix /usr this is
# /usr/lib/<multiarch>/vandrel, as Debian places a program's private files.
include(GNUInstallDirs)
set(VANDREL_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/vandrel)
# The rule must be where udev reads it whatever the prefix.
set(VANDREL_UDEV_RULES_DIR /usr/lib/udev/rules.d CACHE PATH "Where the gauges' udev rule is installed")
set(VANDREL_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(VANDREL_GENERATED_DIR ${CMAKE_BINARY_DIR}/packaging)

set_target_properties(Vandrel vandrel-cli vandrel-gauge-sim PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS Vandrel vandrel-cli vandrel-gauge-sim RUNTIME DESTINATION ${VANDREL_INSTALL_DIR})
install(TARGETS vandrel_model LIBRARY DESTINATION ${VANDREL_INSTALL_DIR})
foreach(folder ${VANDREL_DRIVER_FOLDERS})
    install(TARGETS ${VANDREL_DRIVER_PLUGIN_${folder}} LIBRARY DESTINATION ${VANDREL_INSTALL_DIR}/components/${folder})
endforeach()

# The commands: the program under its own name and in lower case, the
# command line and the simulator.
foreach(link Vandrel vandrel vandrel-cli vandrel-gauge-sim)
    set(target ${link})
    if(link STREQUAL "vandrel")
        set(target Vandrel)
    endif()
    install(CODE "
        file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
        file(CREATE_LINK ../${VANDREL_INSTALL_DIR}/${target}
             \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${link}\" SYMBOLIC)
    ")
endforeach()

# Desktop entry, metainfo, icons.
install(FILES ${VANDREL_PACKAGING_DIR}/com.corvane.Vandrel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${VANDREL_PACKAGING_DIR}/com.corvane.Vandrel.metainfo.xml
               ${VANDREL_GENERATED_DIR}/com.corvane.Vandrel.metainfo.xml @ONLY)
install(FILES ${VANDREL_GENERATED_DIR}/com.corvane.Vandrel.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/vandrel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
file(GLOB VANDREL_ICON_SIZES RELATIVE ${VANDREL_PACKAGING_DIR}/icons ${VANDREL_PACKAGING_DIR}/icons/*)
foreach(size ${VANDREL_ICON_SIZES})
    install(FILES ${VANDREL_PACKAGING_DIR}/icons/${size}/vandrel.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
endforeach()

# Manual pages and the changelog carry the project's version; Debian wants
# them compressed without a time stamp.
find_program(VANDREL_GZIP gzip REQUIRED)
set(VANDREL_COMPRESSED "")
function(vandrel_compressed source output)
    configure_file(${source} ${VANDREL_GENERATED_DIR}/${output} @ONLY)
    add_custom_command(OUTPUT ${VANDREL_GENERATED_DIR}/${output}.gz
        COMMAND ${VANDREL_GZIP} -9nf -k ${VANDREL_GENERATED_DIR}/${output}
        DEPENDS ${VANDREL_GENERATED_DIR}/${output} ${source})
    set(VANDREL_COMPRESSED ${VANDREL_COMPRESSED} ${VANDREL_GENERATED_DIR}/${output}.gz PARENT_SCOPE)
endfunction()
foreach(page Vandrel vandrel-cli vandrel-gauge-sim)
    vandrel_compressed(${VANDREL_PACKAGING_DIR}/man/${page}.1 ${page}.1)
    install(FILES ${VANDREL_GENERATED_DIR}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(CODE "
    file(CREATE_LINK Vandrel.1.gz \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man1/vandrel.1.gz\" SYMBOLIC)
")
vandrel_compressed(${VANDREL_PACKAGING_DIR}/changelog changelog.Debian)
add_custom_target(vandrel_packaging_files ALL DEPENDS ${VANDREL_COMPRESSED})
install(FILES ${VANDREL_GENERATED_DIR}/changelog.Debian.gz ${VANDREL_PACKAGING_DIR}/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vandrel)

install(FILES ${VANDREL_PACKAGING_DIR}/bash-completion/vandrel-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
# The rule lives beside the drivers whose USB ids it names.
install(FILES ${PROJECT_SOURCE_DIR}/drivers/60-vandrel.rules DESTINATION ${VANDREL_UDEV_RULES_DIR})
