# Warnings on and clean, in gcc and clang.
function(velt_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(VELT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
