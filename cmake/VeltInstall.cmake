# What `cmake --install` puts under the prefix (included by CMakeLists.txt
# when VELT_INSTALL is on): the headers, the libraries with their debug
# files, the CMake package and the pkg-config files. The tool installs its
# own (tools/CMakeLists.txt).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VELT_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/velt)
file(RELATIVE_PATH VELT_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)

# One C++ interface: its headers (the velt/ folder under include_dir), its
# libraries with their include path once installed, the shared one's debug
# file when there is one, and its pkg-config file made from pc_name.pc.in.
function(velt_install_interface include_dir debug_file pc_name)
  install(DIRECTORY ${include_dir}/velt
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.h")
  foreach(target IN LISTS ARGN)
    target_include_directories(${target} INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  endforeach()
  install(TARGETS ${ARGN} EXPORT veltTargets
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  if(debug_file)
    install(FILES ${debug_file} DESTINATION ${CMAKE_INSTALL_LIBDIR})
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/cmake/${pc_name}.pc.in
    ${PROJECT_BINARY_DIR}/${pc_name}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${pc_name}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endfunction()

# velt/inspect.h with the model and the export mark.
set(VELT_INSPECT_TARGETS velt_inspect_static)
if(TARGET velt_inspect)
  list(APPEND VELT_INSPECT_TARGETS velt_inspect)
endif()
velt_install_interface(${PROJECT_SOURCE_DIR}/src/inspect/include "${VELT_INSPECT_DEBUG_FILE}"
  velt-inspect ${VELT_INSPECT_TARGETS})

# velt/lint.h with its export mark, and the linter's libraries.
set(VELT_LINT_TARGETS velt_lint_static)
if(TARGET velt_lint_shared)
  list(APPEND VELT_LINT_TARGETS velt_lint_shared)
endif()
velt_install_interface(${PROJECT_SOURCE_DIR}/src/lint/include "${VELT_LINT_DEBUG_FILE}"
  velt-lint ${VELT_LINT_TARGETS})

if(TARGET velt)
  target_include_directories(velt INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  install(TARGETS velt EXPORT veltTargets
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/src/api/velt.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  # The split debug file goes beside the library, where the .gnu_debuglink
  # name is looked up first.
  if(VELT_DEBUG_FILE)
    if(WIN32)
      install(FILES ${VELT_DEBUG_FILE} DESTINATION ${CMAKE_INSTALL_BINDIR})
    else()
      install(FILES ${VELT_DEBUG_FILE} DESTINATION ${CMAKE_INSTALL_LIBDIR})
    endif()
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/cmake/velt.pc.in ${PROJECT_BINARY_DIR}/velt.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/velt.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endif()

install(EXPORT veltTargets NAMESPACE velt:: DESTINATION ${VELT_PACKAGE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/veltConfig.cmake.in
  ${PROJECT_BINARY_DIR}/veltConfig.cmake INSTALL_DESTINATION ${VELT_PACKAGE_DIR})
# Same major version: what the C functions promise. A program of the C++
# interface is tied to its minor version by the library's SONAME besides.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/veltConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/veltConfig.cmake ${PROJECT_BINARY_DIR}/veltConfigVersion.cmake
  DESTINATION ${VELT_PACKAGE_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
  DESTINATION ${CMAKE_INSTALL_DOCDIR} OPTIONAL)
