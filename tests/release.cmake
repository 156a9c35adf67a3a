# Optimised builds ship the shared library without debug sections; they sit
# in a separate file beside it (CMakeLists.txt, VELT_SPLIT_DEBUG).
if(TARGET velt AND VELT_SPLIT_DEBUG AND CMAKE_OBJCOPY AND NOT VELT_SANITIZE
   AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  add_test(NAME velt_library_without_debug_sections
    COMMAND ${CMAKE_COMMAND} -E env OBJDUMP=${CMAKE_OBJDUMP}
      ${CMAKE_SOURCE_DIR}/scripts/check-no-debug-sections.sh $<TARGET_FILE:velt>)
  set_tests_properties(velt_library_without_debug_sections PROPERTIES LABELS release)
endif()
