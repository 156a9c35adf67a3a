# Tests of path validation: chains made in the test and signed through
# libcrypto, one fault per row; openssl verify as a second opinion when it
# is installed.
if(NOT TARGET velt_verify)
  return()
endif()
file(GLOB VELT_VERIFY_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/verify/*_test.cpp)
add_executable(velt_verify_tests ${VELT_VERIFY_TEST_SOURCES})
target_link_libraries(velt_verify_tests PRIVATE velt_verify GTest::gtest GTest::gtest_main
  Threads::Threads)
target_include_directories(velt_verify_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
velt_set_warnings(velt_verify_tests)
find_program(VELT_OPENSSL_PROGRAM openssl)
if(VELT_OPENSSL_PROGRAM)
  target_compile_definitions(velt_verify_tests PRIVATE VELT_OPENSSL_PROGRAM="${VELT_OPENSSL_PROGRAM}")
endif()
gtest_discover_tests(velt_verify_tests DISCOVERY_MODE PRE_TEST)

if(TARGET velt_tool)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_Interpreter_FOUND)
    add_test(NAME velt_verify_cli
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/verify/test_verify_cli.py
        $<TARGET_FILE:velt_tool> ${CMAKE_SOURCE_DIR}/schema/certificate.schema.json)
    set_tests_properties(velt_verify_cli PROPERTIES
      ENVIRONMENT "TZ=UTC;LC_ALL=C.UTF-8;PYTHONIOENCODING=utf-8" TIMEOUT 120)
  endif()
endif()

# verify --crl on the revocation list fixtures of tests/data/crl.
if(TARGET velt_tool AND Python3_Interpreter_FOUND)
  add_test(NAME velt_revocation_cli
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/verify/test_revocation_cli.py
      $<TARGET_FILE:velt_tool>)
  set_tests_properties(velt_revocation_cli PROPERTIES
    ENVIRONMENT "TZ=UTC;LC_ALL=C.UTF-8;PYTHONIOENCODING=utf-8" TIMEOUT 120)
endif()
