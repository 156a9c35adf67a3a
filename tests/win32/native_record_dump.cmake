# Builds the native record_dump for the cross build's record comparison when
# no native build handed one over: the shared library alone, built natively
# from the same sources, and record_dump.c compiled with the host C compiler
# against it. The build directory is kept, so later runs only rebuild what
# changed.
#
#   cmake -DSOURCE_DIR=... -DBINARY_DIR=... -DCC=gcc -DCXX=g++
#         [-DMAKE_PROGRAM=ninja] -P native_record_dump.cmake
#
# Result: BINARY_DIR/record_dump.
foreach(required SOURCE_DIR BINARY_DIR CC CXX)
  if(NOT ${required})
    message(FATAL_ERROR "native_record_dump.cmake: ${required} not given")
  endif()
endforeach()

set(library_dir ${BINARY_DIR}/library)
set(generator_args -G Ninja)
if(MAKE_PROGRAM)
  list(APPEND generator_args -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM})
endif()

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "native record_dump: ${what} failed:\n${output}")
  endif()
endfunction()

message(STATUS "native library in ${library_dir}")
# A fresh environment for the host build: the cross toolchain must not leak in.
run("configure" ${CMAKE_COMMAND} -E env --unset=CC --unset=CXX --unset=CFLAGS --unset=CXXFLAGS
  --unset=LDFLAGS
  ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${library_dir} ${generator_args}
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=${CC} -DCMAKE_CXX_COMPILER=${CXX}
  -DVELT_BUILD_TESTS=OFF -DVELT_BUILD_TOOLS=OFF)
run("build" ${CMAKE_COMMAND} --build ${library_dir} --target velt)
run("compile record_dump.c" ${CC} -std=c99 -Wall -Wextra -O2 -I${SOURCE_DIR}/src/api
  ${SOURCE_DIR}/tests/win32/record_dump.c -o ${BINARY_DIR}/record_dump
  -L${library_dir} -lvelt -Wl,-rpath,${library_dir})
message(STATUS "native record_dump: ${BINARY_DIR}/record_dump")
