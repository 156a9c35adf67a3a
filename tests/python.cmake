# The Python module, tested against the shared library and the velt tool.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND AND TARGET velt AND TARGET velt_tool AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME python_module
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/python/test_module.py -v)
  set_tests_properties(python_module PROPERTIES ENVIRONMENT
    "VELT_LIBRARY=$<TARGET_FILE:velt>;VELT_TOOL=$<TARGET_FILE:velt_tool>;VELT_EXAMPLES=${CMAKE_SOURCE_DIR}/examples;TZ=UTC")
  if(VELT_SANITIZE)
    # ctypes loads the library into an interpreter built without the sanitizers.
    set_tests_properties(python_module PROPERTIES LABELS no-sanitize)
  endif()
endif()

# pip install from the repository, library beside the module. Debian's own
# interpreter has setuptools and wheel, so no build backend is downloaded.
find_program(VELT_SYSTEM_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(VELT_SYSTEM_PYTHON AND TARGET velt AND NOT CMAKE_CROSSCOMPILING AND NOT VELT_SANITIZE)
  add_test(NAME python_pip_install
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/python/test-pip-install.sh ${VELT_SYSTEM_PYTHON}
      ${CMAKE_SOURCE_DIR} $<TARGET_FILE:velt> ${CMAKE_BINARY_DIR}/pip-test
      ${CMAKE_SOURCE_DIR}/examples/rsa.der)
endif()
