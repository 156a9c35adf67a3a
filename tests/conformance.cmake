# The inspection (`velt info --json`) against pyca/cryptography over the CA
# store and the generated corpus, with Debian's interpreter, which has
# python3-cryptography.
include(${CMAKE_CURRENT_LIST_DIR}/corpus.cmake)
find_program(VELT_DEBIAN_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(VELT_DEBIAN_PYTHON AND TARGET velt_tool AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME inspect_vs_pyca
    COMMAND ${VELT_DEBIAN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/conformance/inspect_vs_pyca.py
      $<TARGET_FILE:velt_tool> ${VELT_CA_STORE_DIR} ${VELT_CORPUS_DIR}
      ${CMAKE_SOURCE_DIR}/examples ${CMAKE_SOURCE_DIR}/tests/data ${CMAKE_SOURCE_DIR}/tests/golden/info)
  set_tests_properties(inspect_vs_pyca PROPERTIES FIXTURES_REQUIRED velt_corpus)
endif()

# Certificates with one departure from DER or the syntax each
# (scripts/make-deviant-certificates.py): velt must name each one's
# deviation, and of those pyca refuses and velt reads, 95 % at least must
# carry one.
if(VELT_DEBIAN_PYTHON AND TARGET velt_tool AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME deviations_vs_pyca
    COMMAND ${VELT_DEBIAN_PYTHON} ${CMAKE_SOURCE_DIR}/scripts/make-deviant-certificates.py
      --tool $<TARGET_FILE:velt_tool> --out ${CMAKE_CURRENT_BINARY_DIR}/deviant-certificates)
endif()

# Revocation lists (`velt info --json`) against pyca/cryptography: the
# openssl fixtures of tests/data/crl and lists the test builds with pyca.
if(VELT_DEBIAN_PYTHON AND TARGET velt_tool AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME crl_vs_pyca
    COMMAND ${VELT_DEBIAN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/conformance/crl_vs_pyca.py
      $<TARGET_FILE:velt_tool> ${CMAKE_SOURCE_DIR}/tests/data/crl
      ${CMAKE_SOURCE_DIR}/schema/certificate.schema.json)
endif()
