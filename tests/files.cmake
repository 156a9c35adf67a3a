# Unit tests of the files layer (src/files): reading inputs, telling PEM from
# DER, splitting bundles, finding the certificates of a file, walking
# folders. Native builds only: the folder tests make FIFOs and links.
if(TARGET velt_files AND NOT CMAKE_CROSSCOMPILING)
  file(GLOB VELT_FILES_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/files/*.cpp)
  add_executable(velt_files_unit_tests ${VELT_FILES_TEST_SOURCES})
  target_link_libraries(velt_files_unit_tests PRIVATE velt_files GTest::gtest GTest::gtest_main
    Threads::Threads)
  target_compile_definitions(velt_files_unit_tests PRIVATE
    VELT_EXAMPLES_DIR="${CMAKE_SOURCE_DIR}/examples" VELT_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
  velt_set_warnings(velt_files_unit_tests)
  include(GoogleTest)
  gtest_discover_tests(velt_files_unit_tests DISCOVERY_MODE PRE_TEST)
endif()
