# The key usage and basic constraints decoders of the extension handle
# against the tree's own decode of the same extension values
# (velt_decoder_agreement_tests): the exported functions compiled with the
# core library, so that the test can decode the tree types beside them.
if(VELT_API_SOURCES)
  add_executable(velt_decoder_agreement_tests
    ${CMAKE_CURRENT_LIST_DIR}/decoders/decoder_agreement_test.cpp ${VELT_API_SOURCES})
  target_link_libraries(velt_decoder_agreement_tests PRIVATE velt_core GTest::gtest
    GTest::gtest_main Threads::Threads)
  target_include_directories(velt_decoder_agreement_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  # The exported functions are linked in, not imported from the DLL.
  target_compile_definitions(velt_decoder_agreement_tests PRIVATE VELT_STATIC)
  velt_set_warnings(velt_decoder_agreement_tests)
  add_test(NAME velt_decoder_agreement_tests COMMAND velt_decoder_agreement_tests)
endif()
