#----------------------------------------------------------------
# Generated CMake target import file for configuration "Release".
#----------------------------------------------------------------

# Commands may need to know the format version.
set(CMAKE_IMPORT_FILE_VERSION 1)

# Import target "velt::velt" for configuration "Release"
set_property(TARGET velt::velt APPEND PROPERTY IMPORTED_CONFIGURATIONS RELEASE)
set_target_properties(velt::velt PROPERTIES
  IMPORTED_LOCATION_RELEASE "${_IMPORT_PREFIX}/lib/libvelt.so.0.1.0"
  IMPORTED_SONAME_RELEASE "libvelt.so.0"
  )

list(APPEND _cmake_import_check_targets velt::velt )
list(APPEND _cmake_import_check_files_for_velt::velt "${_IMPORT_PREFIX}/lib/libvelt.so.0.1.0" )

# Commands beyond this point should not need to know the version.
set(CMAKE_IMPORT_FILE_VERSION)
