# The Python package: its tests import it from the build tree (the extension
# module and copies of python/velt/*.py in python/velt under the build
# folder), and one test installs it with pip into a fresh virtual
# environment from a clean copy of the repository. The module is built only
# natively and not under the sanitizers (python/CMakeLists.txt).
include(${CMAKE_CURRENT_LIST_DIR}/corpus.cmake)

if(TARGET velt_python AND TARGET velt_tool)
  set(velt_python_env
    "PYTHONPATH=${CMAKE_BINARY_DIR}/python"
    "PYTHONDONTWRITEBYTECODE=1"
    "VELT_TOOL=$<TARGET_FILE:velt_tool>"
    "VELT_EXAMPLES=${CMAKE_SOURCE_DIR}/examples"
    "VELT_CORPUS_DIR=${VELT_CORPUS_DIR}"
    "VELT_SCRATCH_DIR=${CMAKE_CURRENT_BINARY_DIR}/python-scratch"
    "TZ=UTC")
  foreach(suite module inspect input scan dask lint objects verify ocsp crl)
    if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/python/test_${suite}.py)
      add_test(NAME python_${suite}
        COMMAND ${VELT_PYTHON_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/python/test_${suite}.py -v)
      set_tests_properties(python_${suite} PROPERTIES ENVIRONMENT "${velt_python_env}"
        FIXTURES_REQUIRED velt_corpus LABELS "python;no-sanitize" TIMEOUT 300)
    endif()
  endforeach()
endif()

# Debian's mypy over the Python tests with the package's stubs; skipped
# where mypy is missing.
if(TARGET velt_python)
  add_test(NAME python_mypy
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/python/run-mypy.sh ${VELT_PYTHON_EXECUTABLE}
      ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/mypy-cache)
  set_tests_properties(python_mypy PROPERTIES SKIP_RETURN_CODE 77 LABELS "python;no-sanitize" TIMEOUT 600)
endif()

# pip install into a virtual environment of Debian's python3, offline, from a
# clean copy of the repository: the way a user installs it.
find_program(VELT_SYSTEM_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(VELT_SYSTEM_PYTHON AND TARGET velt_python)
  add_test(NAME python_pip_install
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/python/test-pip-install.sh ${VELT_SYSTEM_PYTHON}
      ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/pip-test ${CMAKE_SOURCE_DIR}/examples/bundle.pem)
  set_tests_properties(python_pip_install PROPERTIES LABELS "python;no-sanitize" TIMEOUT 600)
endif()
