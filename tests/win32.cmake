# Tests of the 32-bit Windows build. They run in the cross build only, under
# the emulator (wine): the code page check, the binary interface of velt.dll,
# its export table, and the absence of mingw runtime DLLs. Every test of this
# directory gets the wine environment set below: the zh_CN.UTF-8 locale (the
# ANSI code page 936), a defined zone, the prefix, and velt.dll on the path.
if(WIN32 AND CMAKE_CROSSCOMPILING)
  set(VELT_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix" CACHE PATH
    "wine prefix the tests run in (empty: the caller's WINEPREFIX)")
  # TZ: tests that change the process zone restore the one they found. With
  # no TZ at all they restore "no TZ", and wine's C runtime then falls back
  # to the system zone and keeps that zone's daylight-saving rules (none, for
  # UTC) even after TZ is set again, so later tests in a DST zone would see
  # no summer time. A defined zone from the start keeps every test's own
  # zone in force, and makes runs independent of the machine's zone.
  # WINEDEBUG: quiet, but a DLL that cannot be loaded is still named (a
  # test would otherwise end silently before main).
  set(VELT_WIN32_TEST_ENVIRONMENT LC_ALL=zh_CN.UTF-8 TZ=UTC0 WINEDEBUG=-all,err+module
    WINEDLLOVERRIDES=mscoree,mshtml=)
  if(TARGET velt)
    # Test programs linked with velt.dll find it through wine's search path;
    # the DLL stays where it is built.
    list(APPEND VELT_WIN32_TEST_ENVIRONMENT WINEPATH=$<TARGET_FILE_DIR:velt>)
  endif()
  if(VELT_WINEPREFIX)
    list(APPEND VELT_WIN32_TEST_ENVIRONMENT WINEPREFIX=${VELT_WINEPREFIX})
  endif()

  set(VELT_WIN32_CHECK_ENV ${CMAKE_COMMAND} -E env OBJDUMP=${CMAKE_OBJDUMP})

  # The active ANSI code page must be 936, and GB text must convert through it.
  add_executable(velt_acp_check ${CMAKE_CURRENT_LIST_DIR}/win32/acp_check.cpp)
  velt_set_warnings(velt_acp_check)
  add_test(NAME velt_win32_acp COMMAND velt_acp_check)

  if(TARGET velt_unit_tests)
    add_test(NAME velt_win32_unit_tests_runtime
      COMMAND ${VELT_WIN32_CHECK_ENV} ${CMAKE_SOURCE_DIR}/scripts/check-no-runtime-dlls.sh
        $<TARGET_FILE:velt_unit_tests> $<TARGET_FILE:velt_acp_check>)
  endif()

  if(TARGET velt)
    add_test(NAME velt_win32_exports
      COMMAND ${VELT_WIN32_CHECK_ENV} ${CMAKE_SOURCE_DIR}/scripts/check-dll-exports.sh $<TARGET_FILE:velt>)
    add_test(NAME velt_win32_dll_runtime
      COMMAND ${VELT_WIN32_CHECK_ENV} ${CMAKE_SOURCE_DIR}/scripts/check-no-runtime-dlls.sh $<TARGET_FILE:velt>)

    add_executable(velt_dll_abi_check ${CMAKE_CURRENT_LIST_DIR}/win32/dll_abi_check.cpp)
    velt_set_warnings(velt_dll_abi_check)
    # Loaded at run time, not linked: the test sees the DLL as applications do.
    add_dependencies(velt_dll_abi_check velt)
    add_test(NAME velt_win32_dll_abi COMMAND velt_dll_abi_check $<TARGET_FILE:velt>)
  endif()

  # Applied when the test directory is complete, so tests that other groups
  # add get the same environment. A test's own ENVIRONMENT entries come after
  # these and win.
  function(velt_win32_apply_test_environment)
    get_property(tests DIRECTORY PROPERTY TESTS)
    foreach(t IN LISTS tests)
      get_property(own TEST ${t} PROPERTY ENVIRONMENT)
      set_property(TEST ${t} PROPERTY ENVIRONMENT ${VELT_WIN32_TEST_ENVIRONMENT} ${own})
    endforeach()
  endfunction()
  cmake_language(DEFER CALL velt_win32_apply_test_environment)
endif()
