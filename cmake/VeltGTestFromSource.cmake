# GoogleTest for a cross build. The machine's installed gtest is built for
# the host only, so the cross build compiles GoogleTest from the source
# package (Debian: googletest, in /usr/src/googletest). The result offers the
# same GTest::gtest, GTest::gtest_main (and GTest::gmock) targets that
# find_package(GTest) gives a native build.

set(VELT_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH
  "GoogleTest source tree used by cross builds")

if(NOT EXISTS ${VELT_GTEST_SOURCE_DIR}/googletest/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest sources not found in ${VELT_GTEST_SOURCE_DIR}; "
    "install the googletest package (scripts/install-deps.sh) or set VELT_GTEST_SOURCE_DIR")
endif()

if(NOT TARGET GTest::gtest)
  # Plain variables: GoogleTest's options honour them (policy CMP0077).
  set(INSTALL_GTEST OFF)
  set(BUILD_SHARED_LIBS OFF)
  # EXCLUDE_FROM_ALL: only the libraries that tests link are built.
  add_subdirectory(${VELT_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/_deps/googletest EXCLUDE_FROM_ALL)
endif()
