# Tests of the velt command-line tool: a Python script runs the binary on the
# sample certificates of examples/ (one CTest test per group of cases), and a
# unit test executable checks the tool's own pieces (text
# conversion and layout). Native builds only: the script runs the tool
# as a Linux user would.
if(TARGET velt_tool AND NOT CMAKE_CROSSCOMPILING)
  include(${CMAKE_CURRENT_LIST_DIR}/corpus.cmake)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_Interpreter_FOUND)
    # The hostile inputs' group runs under a short timeout: it guards the
    # PEM split against growing faster than its input.
    foreach(group InfoTest GoldenTest SchemaTest RecordTest RecordExtensionsTest ExtTest DumpTest InputTest UsageTest ObjectsTest
        ScanTest HostileInputTest MemoryTest)
      add_test(NAME velt_cli_${group}
        COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/cli/test_cli.py
          $<TARGET_FILE:velt_tool> ${CMAKE_SOURCE_DIR}/examples ${group})
      set(timeout 600)
      if(group STREQUAL "HostileInputTest")
        set(timeout 60)
      endif()
      set(environment "TZ=UTC;LC_ALL=C.UTF-8;PYTHONIOENCODING=utf-8")
      if(VELT_SANITIZE)
        list(APPEND environment "VELT_SANITIZED=1")
      endif()
      set_tests_properties(velt_cli_${group} PROPERTIES
        ENVIRONMENT "${environment}" TIMEOUT ${timeout})
      # The schema's group reads every test certificate, the generated
      # corpus and the CA store included.
      if(group STREQUAL "SchemaTest")
        set_property(TEST velt_cli_${group} APPEND PROPERTY ENVIRONMENT
          "VELT_CORPUS_DIR=${VELT_CORPUS_DIR}" "VELT_CA_STORE_DIR=${VELT_CA_STORE_DIR}")
        set_tests_properties(velt_cli_${group} PROPERTIES FIXTURES_REQUIRED velt_corpus)
      endif()
    endforeach()
  else()
    message(WARNING "Python 3 not found: the velt command-line tests are not run")
  endif()

  set(VELT_TOOL_DIR ${CMAKE_SOURCE_DIR}/tools/velt)
  add_executable(velt_tool_unit_tests
    ${CMAKE_CURRENT_LIST_DIR}/cli/tool_pieces_test.cpp
    ${VELT_TOOL_DIR}/text_layout.cpp
    ${VELT_TOOL_DIR}/text_convert.cpp)
  target_include_directories(velt_tool_unit_tests PRIVATE ${CMAKE_SOURCE_DIR}/tools
    ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(velt_tool_unit_tests PRIVATE velt_core GTest::gtest GTest::gtest_main
    Threads::Threads)
  velt_set_warnings(velt_tool_unit_tests)
  gtest_discover_tests(velt_tool_unit_tests DISCOVERY_MODE PRE_TEST)
endif()

# velt info and velt lint on files of revocation lists, against the golden
# files of tests/golden/crl.
if(TARGET velt_tool AND NOT CMAKE_CROSSCOMPILING AND Python3_Interpreter_FOUND)
  add_test(NAME velt_crl_cli
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/cli/test_crl_cli.py $<TARGET_FILE:velt_tool>)
  set_tests_properties(velt_crl_cli PROPERTIES
    ENVIRONMENT "TZ=UTC;LC_ALL=C.UTF-8;PYTHONIOENCODING=utf-8" TIMEOUT 120)
endif()
