# Tests of the eight exported functions through the C interface: the unit
# tests and the conformance test against OpenSSL (velt_api_tests, linked with
# the shared library only), and the example C program, built and run.
include(${CMAKE_CURRENT_LIST_DIR}/corpus.cmake)

if(TARGET velt)
  file(GLOB VELT_API_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/api/*.cpp)
  # The comparison needs OpenSSL's library for the target; the mingw cross
  # build has none, and runs the tests of the C interface alone.
  if(CMAKE_CROSSCOMPILING)
    find_package(OpenSSL COMPONENTS Crypto)
  else()
    find_package(OpenSSL REQUIRED COMPONENTS Crypto)
  endif()
  if(NOT OPENSSL_CRYPTO_LIBRARY)
    list(FILTER VELT_API_TEST_SOURCES EXCLUDE REGEX "/conformance_test\\.cpp$")
  endif()

  add_executable(velt_api_tests ${VELT_API_TEST_SOURCES})
  target_link_libraries(velt_api_tests PRIVATE velt GTest::gtest GTest::gtest_main
    Threads::Threads)
  if(OPENSSL_CRYPTO_LIBRARY)
    target_link_libraries(velt_api_tests PRIVATE OpenSSL::Crypto)
  endif()
  velt_use_corpus(velt_api_tests)
  velt_set_warnings(velt_api_tests)
  velt_add_corpus_gtest(velt_api_tests)

  # The example: plain C against velt.h and the shared library only.
  add_executable(print_cert_info ${CMAKE_SOURCE_DIR}/examples/print_cert_info.c)
  set_target_properties(print_cert_info PROPERTIES C_STANDARD 99 C_STANDARD_REQUIRED ON
    C_EXTENSIONS OFF)
  target_link_libraries(print_cert_info PRIVATE velt)
  if(VELT_SANITIZE)
    # The sanitized libvelt needs the C++ parts of the sanitizer runtimes,
    # which clang links only for C++ programs.
    set_target_properties(print_cert_info PROPERTIES LINKER_LANGUAGE CXX)
  endif()
  velt_set_warnings(print_cert_info)
  add_test(NAME velt_example_print_cert_info
    COMMAND print_cert_info ${CMAKE_CURRENT_SOURCE_DIR}/data/sample_v3.der)
  # The program stops at its first failing call, so the last lines show that
  # every call ran.
  set_tests_properties(velt_example_print_cert_info PROPERTIES
    PASS_REGULAR_EXPRESSION
    "serialNumber: 00 8A 2B 3C 4D 5E 6F 70 81.*extension 1: 2-5-29-15 critical, 04 04 03 02 03 88.*key usage: 0x011, bits 88.*basic constraints: cA 0, path length 0.*done")
endif()
