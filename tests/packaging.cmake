# Install into a temporary prefix and build consumers against it, the way a
# C or C++ project adopts the library (find_package, pkg-config); then check
# what the install brought beside them (the libraries' exports, the debug
# files they link to, the tool's manual page, completions and schema). And
# build velt inside another project (add_subdirectory). Both skip (77) when
# a program they need is missing.
if(TARGET velt AND TARGET velt_inspect AND NOT CMAKE_CROSSCOMPILING AND NOT VELT_SANITIZE)
  add_test(NAME packaging_install_consumers
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/packaging/test-install.sh
      ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/packaging-test
      ${CMAKE_CURRENT_LIST_DIR}/packaging/sample.der ${CMAKE_OBJCOPY})
  set_tests_properties(packaging_install_consumers PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
  add_test(NAME packaging_add_subdirectory
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/packaging/test-subproject.sh
      ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/packaging-subproject
      ${CMAKE_CURRENT_LIST_DIR}/packaging/sample.der 4)
  set_tests_properties(packaging_add_subdirectory PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77
    PROCESSORS 4)
endif()

# The C++ interface's example program, in the build tree: linked with the
# shared libvelt-inspect where there is one, so that its catch of
# DecodeError crosses the library's boundary.
find_program(VELT_PACKAGING_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT CMAKE_CROSSCOMPILING AND VELT_PACKAGING_PYTHON)
  add_executable(velt_inspect_example ${CMAKE_SOURCE_DIR}/examples/inspect_example.cpp)
  if(TARGET velt_inspect)
    target_link_libraries(velt_inspect_example PRIVATE velt_inspect)
  else()
    target_link_libraries(velt_inspect_example PRIVATE velt_inspect_static)
  endif()
  velt_set_warnings(velt_inspect_example)
  add_test(NAME packaging_inspect_example
    COMMAND ${VELT_PACKAGING_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/packaging/check-inspect-example.py
      $<TARGET_FILE:velt_inspect_example> ${CMAKE_CURRENT_LIST_DIR}/packaging/sample.der
      ${CMAKE_CURRENT_LIST_DIR}/packaging/sample.inspect.txt)
endif()

# A DecodeError thrown in libvelt-inspect.so carries the type information
# its caller names.
if(TARGET velt_inspect)
  add_executable(velt_decode_error_identity ${CMAKE_CURRENT_LIST_DIR}/packaging/decode_error_identity.cpp)
  target_link_libraries(velt_decode_error_identity PRIVATE velt_inspect)
  velt_set_warnings(velt_decode_error_identity)
  add_test(NAME packaging_decode_error_identity COMMAND velt_decode_error_identity)
endif()

# The README's C++ example is examples/inspect_example.cpp, word for word.
if(VELT_PACKAGING_PYTHON)
  add_test(NAME packaging_readme_example
    COMMAND ${VELT_PACKAGING_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/packaging/check-readme-example.py
      ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/examples/inspect_example.cpp)
endif()
