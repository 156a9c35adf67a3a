# The certificate corpora of the tests: the system's CA store (the certs
# folder under `openssl version -d`, PEM files the tests convert themselves)
# and a corpus that scripts/make-test-corpus.sh generates with the openssl
# command line into the build tree. The generator runs as the CTest fixture
# velt_corpus; every test that reads a corpus requires it. Here too: the
# round trip of every corpus certificate through the core library.
include_guard(GLOBAL)

find_program(VELT_OPENSSL_PROGRAM openssl REQUIRED)
find_program(VELT_BASH_PROGRAM bash REQUIRED)
execute_process(COMMAND ${VELT_OPENSSL_PROGRAM} version -d
  OUTPUT_VARIABLE velt_openssl_dir OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE velt_openssl_status)
if(NOT velt_openssl_status EQUAL 0 OR NOT velt_openssl_dir MATCHES "\"(.*)\"")
  message(FATAL_ERROR "`${VELT_OPENSSL_PROGRAM} version -d` gave no directory: ${velt_openssl_dir}")
endif()
set(VELT_CA_STORE_DIR "${CMAKE_MATCH_1}/certs" CACHE PATH "CA store the corpus tests read")
set(VELT_CORPUS_DIR "${CMAKE_CURRENT_BINARY_DIR}/corpus")

add_test(NAME velt_make_test_corpus
  COMMAND ${VELT_BASH_PROGRAM} ${CMAKE_SOURCE_DIR}/scripts/make-test-corpus.sh ${VELT_CORPUS_DIR})
set_tests_properties(velt_make_test_corpus PROPERTIES FIXTURES_SETUP velt_corpus)

# Definitions for a test executable that reads the corpora.
function(velt_use_corpus target)
  target_compile_definitions(${target} PRIVATE
    VELT_CA_STORE_DIR="${VELT_CA_STORE_DIR}" VELT_CORPUS_DIR="${VELT_CORPUS_DIR}"
    VELT_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  # The corpora's PEM files are read with the core's base64 codec; a test
  # linked with the shared library alone gets that one source compiled in.
  # (call this after the target's links are set).
  get_target_property(links ${target} LINK_LIBRARIES)
  if(NOT "velt_core" IN_LIST links)
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src/runtime/base64.cpp)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  endif()
endfunction()

# Registers a gtest executable whose tests all require the corpus (one
# test under the emulator of a cross build, discovered tests otherwise).
function(velt_add_corpus_gtest target)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES FIXTURES_REQUIRED velt_corpus ${ARGN})
  else()
    include(GoogleTest)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
      PROPERTIES FIXTURES_REQUIRED velt_corpus ${ARGN})
  endif()
endfunction()

file(GLOB VELT_CORPUS_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/*.cpp)
add_executable(velt_corpus_tests ${VELT_CORPUS_TEST_SOURCES})
target_link_libraries(velt_corpus_tests PRIVATE velt_core GTest::gtest GTest::gtest_main
  Threads::Threads)
velt_use_corpus(velt_corpus_tests)
velt_set_warnings(velt_corpus_tests)
velt_add_corpus_gtest(velt_corpus_tests)
