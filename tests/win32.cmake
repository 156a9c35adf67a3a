# Tests of the 32-bit Windows build. They run in the cross build only, under
# the emulator (wine): the code page check, the binary interface of velt.dll,
# its export table, and the absence of mingw runtime DLLs. Every test of this
# directory gets the wine environment set below: the zh_CN.UTF-8 locale (the
# ANSI code page 936), a defined zone, the prefix, and velt.dll on the path.

# Byte-identical records on both platforms: tests/win32/record_dump.c writes
# the raw CertInfoRecord of every certificate it is given, or compares its
# own records with such a file. A native build builds it as the reference;
# the cross build runs it under wine against a native run on the same
# certificates (velt_win32_record_comparison below).
if(TARGET velt AND NOT CMAKE_CROSSCOMPILING)
  add_executable(velt_record_dump ${CMAKE_CURRENT_LIST_DIR}/win32/record_dump.c)
  set_target_properties(velt_record_dump PROPERTIES C_STANDARD 99 C_STANDARD_REQUIRED ON
    C_EXTENSIONS OFF)
  target_link_libraries(velt_record_dump PRIVATE velt)
  if(VELT_SANITIZE)
    # As for the example program: the sanitized libvelt needs the C++ parts
    # of the sanitizer runtimes.
    set_target_properties(velt_record_dump PROPERTIES LINKER_LANGUAGE CXX)
  endif()
  velt_set_warnings(velt_record_dump)
endif()

# Writes every certificate of examples/ (each member of a PEM bundle too) as
# its own DER file into dir: F.der as it is, F.pem as F.pem.der, or as
# F.pem.1.der, F.pem.2.der, ... when it holds several certificates.
function(velt_win32_sample_ders dir)
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  file(GLOB ders ${CMAKE_SOURCE_DIR}/examples/*.der)
  file(GLOB pems ${CMAKE_SOURCE_DIR}/examples/*.pem)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ders} ${pems})
  file(COPY ${ders} DESTINATION ${dir})
  foreach(pem IN LISTS pems)
    file(READ ${pem} text)
    string(REGEX MATCHALL "-----BEGIN CERTIFICATE-----[^-]*-----END CERTIFICATE-----"
      blocks "${text}")
    list(LENGTH blocks count)
    get_filename_component(stem ${pem} NAME_WE)
    set(k 0)
    foreach(block IN LISTS blocks)
      math(EXPR k "${k} + 1")
      if(count EQUAL 1)
        set(name ${stem}.pem.der)
      else()
        set(name ${stem}.pem.${k}.der)
      endif()
      file(WRITE ${dir}/${name}.pem "${block}\n")
      execute_process(COMMAND ${VELT_OPENSSL_PROGRAM} x509 -in ${dir}/${name}.pem
          -outform DER -out ${dir}/${name}
        RESULT_VARIABLE status ERROR_VARIABLE errors)
      file(REMOVE ${dir}/${name}.pem)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR "openssl could not convert certificate ${k} of ${pem}: ${errors}")
      endif()
    endforeach()
  endforeach()
endfunction()

# The cross half of the record comparison. The reference records come from
# the native record_dump named by VELT_NATIVE_RECORD_DUMP (scripts/test.sh
# passes the one its linux stage built), or else from one that a setup test
# builds here against a native build of the library, so that the windows
# stage alone compares as well. The variable is taken from the cache and
# dropped again: a later configure without it must not use a dumper built
# from older sources.
function(velt_win32_record_comparison)
  set(native "${VELT_NATIVE_RECORD_DUMP}")
  unset(VELT_NATIVE_RECORD_DUMP CACHE)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/win32)
  # The samples and the generated corpus: names of every string type, the
  # summary's every attribute, validity dates past 2050 and around midnight.
  set(inputs ${dir}/samples ${VELT_CORPUS_DIR})

  add_executable(velt_record_dump ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/win32/record_dump.c)
  set_target_properties(velt_record_dump PROPERTIES C_STANDARD 99 C_STANDARD_REQUIRED ON
    C_EXTENSIONS OFF)
  target_link_libraries(velt_record_dump PRIVATE velt)
  velt_set_warnings(velt_record_dump)

  set(fixtures velt_corpus)
  if(native)
    if(NOT EXISTS "${native}")
      message(FATAL_ERROR "VELT_NATIVE_RECORD_DUMP: ${native} does not exist")
    endif()
    message(STATUS "Record comparison against the native ${native}")
  else()
    find_program(VELT_HOST_CC NAMES gcc cc)
    find_program(VELT_HOST_CXX NAMES g++ c++)
    if(NOT VELT_HOST_CC OR NOT VELT_HOST_CXX)
      message(WARNING "No native gcc/g++ found and no VELT_NATIVE_RECORD_DUMP given: "
        "the comparison of Linux and Windows records is not run")
      return()
    endif()
    message(STATUS "Record comparison against a native build made by velt_win32_native_record_dump")
    set(native ${dir}/native/record_dump)
    add_test(NAME velt_win32_native_record_dump
      COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DBINARY_DIR=${dir}/native
        -DCC=${VELT_HOST_CC} -DCXX=${VELT_HOST_CXX} -DMAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}
        -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/win32/native_record_dump.cmake)
    set_tests_properties(velt_win32_native_record_dump PROPERTIES
      FIXTURES_SETUP velt_win32_native_dumper TIMEOUT 1200)
    list(APPEND fixtures velt_win32_native_dumper)
  endif()

  # In UTC, and in a zone 13 hours ahead, where the samples' noon UTC falls
  # on the next local day: the dates come from each platform's own calendar.
  foreach(zone UTC0 XYZ-13)
    string(MAKE_C_IDENTIFIER ${zone} tag)
    set(reference ${dir}/records-linux-${tag}.bin)
    add_test(NAME velt_win32_records_linux_${tag} COMMAND ${native} -o ${reference} ${inputs})
    add_test(NAME velt_win32_records_match_${tag}
      COMMAND velt_record_dump -c ${reference} ${inputs})
    set_tests_properties(velt_win32_records_linux_${tag} PROPERTIES
      FIXTURES_SETUP velt_win32_records_${tag} FIXTURES_REQUIRED "${fixtures}"
      ENVIRONMENT TZ=${zone})
    set_tests_properties(velt_win32_records_match_${tag} PROPERTIES
      FIXTURES_REQUIRED "velt_win32_records_${tag};velt_corpus" ENVIRONMENT TZ=${zone})
  endforeach()
endfunction()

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

    # The sample certificates of examples/ in DER, one file per certificate
    # (openssl converts them); the corpus too is compared below.
    include(${CMAKE_CURRENT_LIST_DIR}/corpus.cmake)
    velt_win32_sample_ders(${CMAKE_CURRENT_BINARY_DIR}/win32/samples)

    # An application's view of velt.dll: loaded with LoadLibrary and
    # GetProcAddress alone (no import library), the eight functions checked
    # on the sample certificates.
    add_executable(velt_dll_app_test ${CMAKE_CURRENT_LIST_DIR}/win32/dll_app_test.cpp)
    target_include_directories(velt_dll_app_test PRIVATE ${CMAKE_SOURCE_DIR}/src/api
      ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(velt_dll_app_test PRIVATE GTest::gtest Threads::Threads)
    velt_set_warnings(velt_dll_app_test)
    add_dependencies(velt_dll_app_test velt)
    add_test(NAME velt_win32_dll_app
      COMMAND velt_dll_app_test $<TARGET_FILE:velt> ${CMAKE_CURRENT_BINARY_DIR}/win32/samples)

    velt_win32_record_comparison()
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
