# The Debian package: `cmake --build build --target package` (or cpack in the build folder)
# writes erp-host_<version>_<arch>.deb with the host in /usr/bin, the library and the platform
# libraries in a private folder /usr/lib/<multiarch>/erp-host/ (found through RUNPATH, $ORIGIN
# relative), a desktop entry and icon, the manual page made from `erp-host help`, the settings'
# documented defaults and the copyright file. The dependencies on shared libraries are computed
# by dpkg-shlibdeps; only what is loaded at run time by name is listed (Qt's SQLite driver and
# platform plugins, Qt's translations, the fonts the layouts name).
include(GNUInstallDirs)

set(ERP_MULTIARCH "${CMAKE_LIBRARY_ARCHITECTURE}")
if(NOT ERP_MULTIARCH)
  set(ERP_MULTIARCH "x86_64-linux-gnu")
endif()
set(ERP_PRIVATE_LIBDIR "lib/${ERP_MULTIARCH}/erp-host")

# Every shared library the tree builds outside tests, benchmarks and fuzz targets.
function(erp_collect_shared_libraries dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  set(found)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
      list(APPEND found ${t})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    if(sub MATCHES "/(tests|bench|fuzz)(/|$)")
      continue()
    endif()
    erp_collect_shared_libraries(${sub} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

erp_collect_shared_libraries(${PROJECT_SOURCE_DIR} erp_shared_libraries)
foreach(lib IN LISTS erp_shared_libraries)
  set_target_properties(${lib} PROPERTIES INSTALL_RPATH "\$ORIGIN")
  # A library that calls into libc only through Qt still names it: the loader and Debian's
  # checks expect every shared library to.
  target_link_options(${lib} PRIVATE "LINKER:--push-state,--no-as-needed,-lc,--pop-state")
  if(lib STREQUAL "expedicao")
    # The plug-in is loaded by name (libexpedicao.so), like a module: no SONAME version.
    install(TARGETS ${lib} LIBRARY DESTINATION ${ERP_PRIVATE_LIBDIR})
  else()
    set_target_properties(${lib} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
    install(TARGETS ${lib} LIBRARY DESTINATION ${ERP_PRIVATE_LIBDIR} NAMELINK_SKIP)
  endif()
endforeach()

if(TARGET erp-host)
  set_target_properties(erp-host PROPERTIES INSTALL_RPATH "\$ORIGIN/../${ERP_PRIVATE_LIBDIR}")
  # The library loader (in the host's core library) looks for the plug-in there first.
  target_compile_definitions(erp_host_core PRIVATE ERP_PRIVATE_LIBDIR="${ERP_PRIVATE_LIBDIR}")
  install(TARGETS erp-host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  # The manual page, made from what the program says of itself.
  set(erp_manpage ${CMAKE_BINARY_DIR}/packaging/erp-host.1)
  add_custom_command(OUTPUT ${erp_manpage}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/manpage.sh $<TARGET_FILE:erp-host> ${erp_manpage} ${PROJECT_VERSION}
    COMMAND gzip -9nf ${erp_manpage}
    DEPENDS erp-host ${PROJECT_SOURCE_DIR}/scripts/manpage.sh
    COMMENT "Writing the manual page erp-host.1")
  set(erp_changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
  add_custom_command(OUTPUT ${erp_changelog}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > ${erp_changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog)
  add_custom_target(erp_package_files ALL DEPENDS ${erp_manpage}.gz ${erp_changelog})
  install(FILES ${erp_manpage}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/erp-host.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/erp-host.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${erp_changelog} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/erp-host)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/expedicao.ini DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/erp-host/examples)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME erp-host)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "Equipe Expedição <equipe@expedicao.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shipping and freight: delivery maps and road freight bills")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "The host program erp-host and its shipping and freight library:
the delivery map of load manifests (parameters, preview, print, PDF and
workbook export) and road freight bills printed on pre-printed forms on a
dot-matrix printer, on an SQLite database file or a PostgreSQL server.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The private libraries, as built (dpkg-shlibdeps resolves them by SONAME).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${CMAKE_BINARY_DIR}/lib")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-qpa-plugins, qt6-translations-l10n, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client, postgresql-15-orafce")
set(CPACK_STRIP_FILES ON)
include(CPack)
