# Installs the library, its public headers, a CMake package QaGeoCvt64 (target
# QaGeoCvt64::QaGeoCvt64) and a pkg-config file qageocvt64.pc.
install(TARGETS QaGeoCvt64 EXPORT QaGeoCvt64Targets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/qageocvt
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_BINARY_DIR}/include/qageocvt/qageocvt64_export.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/qageocvt)

set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/QaGeoCvt64)
install(EXPORT QaGeoCvt64Targets NAMESPACE QaGeoCvt64:: DESTINATION ${config_dir})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/QaGeoCvt64Config.cmake.in
  ${PROJECT_BINARY_DIR}/QaGeoCvt64Config.cmake
  INSTALL_DESTINATION ${config_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QaGeoCvt64ConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/QaGeoCvt64Config.cmake
  ${PROJECT_BINARY_DIR}/QaGeoCvt64ConfigVersion.cmake
  DESTINATION ${config_dir})

configure_file(${PROJECT_SOURCE_DIR}/cmake/qageocvt64.pc.in ${PROJECT_BINARY_DIR}/qageocvt64.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/qageocvt64.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
