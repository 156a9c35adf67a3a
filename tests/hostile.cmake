# Hostile inputs, threads and allocation failures, through the exported
# functions of the shared library.
#   velt_hostile_tests  the table of malformed and extreme certificates
#   velt_der_mutator_tests  the fuzzers' element-tree mutator
#   velt_thread_tests   16 threads on their own handles at once (run under
#                       ThreadSanitizer by scripts/test-tsan.sh)
#   velt_alloc_tests    every allocation of a full call made to fail in turn;
#                       its own executable, since it replaces operator new
#   velt_memory_tests   peak heap per input octet of the trees of large
#                       inputs, counted by the same replaced functions
if(TARGET velt)
  set(VELT_HOSTILE_DIR ${CMAKE_CURRENT_LIST_DIR}/hostile)

  add_executable(velt_hostile_tests ${VELT_HOSTILE_DIR}/hostile_test.cpp)
  target_link_libraries(velt_hostile_tests PRIVATE velt GTest::gtest GTest::gtest_main
    Threads::Threads)
  # The looked-up identifiers come from the fuzzers' table of them.
  target_include_directories(velt_hostile_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}
    ${CMAKE_SOURCE_DIR}/fuzz)
  velt_set_warnings(velt_hostile_tests)
  # One CTest test per case, so that the long cases run side by side. The
  # validity dates are local dates; the inputs use noon UTC, and TZ pins it.
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME velt_hostile_tests COMMAND velt_hostile_tests)
    set_tests_properties(velt_hostile_tests PROPERTIES LABELS hostile)
  else()
    include(GoogleTest)
    gtest_discover_tests(velt_hostile_tests DISCOVERY_MODE PRE_TEST TEST_PREFIX hostile.
      PROPERTIES ENVIRONMENT TZ=UTC LABELS hostile)
  endif()

  # The whole-certificate road (the inspection and its JSON) on numbers of
  # a megabyte, lists of a million elements and times at their extremes; a
  # CTest test per case, each under a time-out that a conversion costing the
  # square of its input would overrun many times.
  add_executable(velt_inspect_hostile_tests ${VELT_HOSTILE_DIR}/inspect_hostile_test.cpp)
  target_link_libraries(velt_inspect_hostile_tests PRIVATE velt_core GTest::gtest
    GTest::gtest_main Threads::Threads)
  target_include_directories(velt_inspect_hostile_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  velt_set_warnings(velt_inspect_hostile_tests)
  # An unoptimised or sanitized build runs twenty to fifty times slower:
  # its time-out is that much longer, still far below what the square costs.
  set(VELT_INSPECT_HOSTILE_TIMEOUT 60)
  if(VELT_SANITIZE OR CMAKE_BUILD_TYPE STREQUAL "Debug")
    set(VELT_INSPECT_HOSTILE_TIMEOUT 900)
  endif()
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME velt_inspect_hostile_tests COMMAND velt_inspect_hostile_tests)
    set_tests_properties(velt_inspect_hostile_tests PROPERTIES LABELS hostile)
  else()
    gtest_discover_tests(velt_inspect_hostile_tests DISCOVERY_MODE PRE_TEST
      TEST_PREFIX inspect_hostile. PROPERTIES ENVIRONMENT TZ=UTC LABELS hostile
      TIMEOUT ${VELT_INSPECT_HOSTILE_TIMEOUT})
  endif()

  # Both programs also lint every input they make where the build has the
  # linter and its signature check (hostile/lint_every_input.h): every lint
  # answers on each certificate the inspection reads, under the sanitizers
  # when the build has them.
  if(TARGET velt_lint AND TARGET velt_signatures)
    foreach(t velt_hostile_tests velt_inspect_hostile_tests)
      target_sources(${t} PRIVATE ${VELT_HOSTILE_DIR}/lint_every_input.cpp)
      target_link_libraries(${t} PRIVATE velt_lint velt_signatures)
      target_compile_definitions(${t} PRIVATE VELT_HOSTILE_LINT=1)
    endforeach()
  endif()

  # The fuzzers' structure-aware mutator, which needs no fuzzing engine.
  add_executable(velt_der_mutator_tests ${VELT_HOSTILE_DIR}/der_mutator_test.cpp
    ${CMAKE_SOURCE_DIR}/fuzz/der_mutator.cpp)
  target_link_libraries(velt_der_mutator_tests PRIVATE GTest::gtest GTest::gtest_main
    Threads::Threads)
  target_include_directories(velt_der_mutator_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}
    ${CMAKE_SOURCE_DIR}/fuzz)
  velt_set_warnings(velt_der_mutator_tests)
  add_test(NAME velt_der_mutator_tests COMMAND velt_der_mutator_tests)
  set_tests_properties(velt_der_mutator_tests PROPERTIES LABELS "hostile;fuzz")

  # Threads: registered as a plain test, or under ThreadSanitizer (with its
  # reports made fatal) when the build is thread-sanitized. The TSan test
  # builds nothing of its own.
  add_executable(velt_thread_tests ${VELT_HOSTILE_DIR}/thread_test.cpp)
  target_link_libraries(velt_thread_tests PRIVATE velt GTest::gtest GTest::gtest_main
    Threads::Threads)
  target_include_directories(velt_thread_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  velt_set_warnings(velt_thread_tests)
  if(VELT_SANITIZE MATCHES "thread")
    add_test(NAME velt_thread_tsan COMMAND velt_thread_tests)
    set_tests_properties(velt_thread_tsan PROPERTIES LABELS "threads;tsan"
      ENVIRONMENT "TZ=UTC;TSAN_OPTIONS=halt_on_error=1:exitcode=66:second_deadlock_stack=1")
  else()
    add_test(NAME velt_thread_tests COMMAND velt_thread_tests)
    set_tests_properties(velt_thread_tests PROPERTIES LABELS threads ENVIRONMENT TZ=UTC)
  endif()

  # Allocation failures replace the global allocation functions, so they get
  # an executable of their own. Linux only: the malloc family is reached
  # through glibc's __libc_ entry points when no sanitizer owns it.
  if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    add_executable(velt_alloc_tests ${VELT_HOSTILE_DIR}/alloc_failure_test.cpp
      ${VELT_HOSTILE_DIR}/heap_hooks.cpp)
    target_link_libraries(velt_alloc_tests PRIVATE velt GTest::gtest GTest::gtest_main
      Threads::Threads)
    target_include_directories(velt_alloc_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
    velt_set_warnings(velt_alloc_tests)
    add_test(NAME velt_alloc_tests COMMAND velt_alloc_tests)
    set_tests_properties(velt_alloc_tests PROPERTIES LABELS "hostile;alloc" ENVIRONMENT TZ=UTC)

    # Peak heap per input octet of the roads that decode a tree; counted by
    # the same replaced allocation functions, so again an executable of its
    # own. It reaches the core library too, for general-name lists.
    add_executable(velt_memory_tests ${VELT_HOSTILE_DIR}/memory_bound_test.cpp
      ${VELT_HOSTILE_DIR}/heap_hooks.cpp)
    target_link_libraries(velt_memory_tests PRIVATE velt velt_core GTest::gtest
      GTest::gtest_main Threads::Threads)
    target_include_directories(velt_memory_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
    velt_set_warnings(velt_memory_tests)
    add_test(NAME velt_memory_tests COMMAND velt_memory_tests)
    set_tests_properties(velt_memory_tests PROPERTIES LABELS "hostile;memory" ENVIRONMENT TZ=UTC)
  endif()
endif()
