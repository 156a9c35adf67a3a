# Install into a temporary prefix and build consumers against it, the way a
# C or C++ project adopts the library; then check what the install brought
# beside them (the debug file the library links to, the tool's manual page,
# completions and schema).
if(TARGET velt AND NOT CMAKE_CROSSCOMPILING AND NOT VELT_SANITIZE)
  find_program(VELT_PKG_CONFIG pkg-config)
  if(VELT_PKG_CONFIG)
    add_test(NAME packaging_install_consumers
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/packaging/test-install.sh
        ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/packaging-test
        ${CMAKE_CURRENT_LIST_DIR}/packaging/sample.der ${CMAKE_OBJCOPY})
    set_tests_properties(packaging_install_consumers PROPERTIES TIMEOUT 300)
  endif()
endif()
