# Tests of the linter: its table against the code and the shared catalogue,
# each lint on hand-made certificates, and velt lint's renderings.
if(NOT TARGET velt_lint)
  return()
endif()
file(GLOB VELT_LINT_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/lint/*_test.cpp)
add_executable(velt_lint_tests ${VELT_LINT_TEST_SOURCES})
target_link_libraries(velt_lint_tests PRIVATE velt_lint GTest::gtest GTest::gtest_main Threads::Threads)
target_include_directories(velt_lint_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
velt_set_warnings(velt_lint_tests)
# The key arithmetic's lints are run through the libcrypto check too where
# the build has it (the Windows build's signature check has none).
if(TARGET velt_signatures AND NOT WIN32)
  target_link_libraries(velt_lint_tests PRIVATE velt_signatures)
  target_compile_definitions(velt_lint_tests PRIVATE VELT_HAVE_SIGNATURES=1)
endif()
# The catalogue the lint names come from lies beside the repository when
# it is there; the comparison is skipped otherwise.
set(VELT_LINT_CATALOGUE ${CMAKE_SOURCE_DIR}/../shared/lint-catalogue.tsv CACHE FILEPATH
  "The shared catalogue of lint names the lint table is checked against")
target_compile_definitions(velt_lint_tests PRIVATE VELT_LINT_CATALOGUE="${VELT_LINT_CATALOGUE}")
if(CMAKE_CROSSCOMPILING)
  add_test(NAME velt_lint_tests COMMAND velt_lint_tests)
else()
  gtest_discover_tests(velt_lint_tests DISCOVERY_MODE PRE_TEST)
endif()

if(TARGET velt_tool AND NOT CMAKE_CROSSCOMPILING)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_Interpreter_FOUND)
    add_test(NAME velt_lint_cli
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/lint/test_lint_cli.py
        $<TARGET_FILE:velt_tool> ${CMAKE_SOURCE_DIR}/examples ${CMAKE_CURRENT_LIST_DIR}/lint/golden)
    set_tests_properties(velt_lint_cli PROPERTIES
      ENVIRONMENT "TZ=UTC;LC_ALL=C.UTF-8;PYTHONIOENCODING=utf-8" TIMEOUT 300)
  endif()
endif()
