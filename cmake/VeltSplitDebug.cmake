# Optimised builds ship a shared library without debug sections (they were
# most of the DLL's 6.9 MB, the static C++ runtime's included): they go to a
# file beside it (velt.dll.debug, libvelt.so.0.1.0.debug), which the library
# names in a .gnu_debuglink section so that debuggers, valgrind and the
# symbolizers still find them. The symbol table stays.
#
# velt_split_debug(target out_var) sets out_var to the debug file's path (a
# generator expression) when the sections are moved, to "" otherwise.
function(velt_split_debug target out_var)
  set(${out_var} "" PARENT_SCOPE)
  if(VELT_SPLIT_DEBUG AND CMAKE_OBJCOPY AND NOT VELT_SANITIZE
     AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> $<TARGET_FILE:${target}>.debug
      COMMAND ${CMAKE_OBJCOPY} --strip-debug --add-gnu-debuglink=$<TARGET_FILE:${target}>.debug
              $<TARGET_FILE:${target}>
      COMMENT "Moving the debug sections of $<TARGET_FILE_NAME:${target}> to $<TARGET_FILE_NAME:${target}>.debug"
      VERBATIM)
    set(${out_var} $<TARGET_FILE:${target}>.debug PARENT_SCOPE)
  endif()
endfunction()
