# talvo_precompile_test_framework(target)
# Every test source includes the test framework's header, and parsing it
# took a good part of each source's compile time: it is compiled once per
# test executable instead.
function(talvo_precompile_test_framework target)
  target_precompile_headers(${target} PRIVATE <gtest/gtest.h>)
endfunction()

# Every test program links the test environment that resets and wires the
# subsystems before each test.
add_library(talvo_test_environment OBJECT ${CMAKE_SOURCE_DIR}/tests/support/test_environment.cpp)
target_link_libraries(talvo_test_environment PUBLIC talvo_macro talvo_gs GTest::gtest)

# talvo_add_test(NAME name SOURCES ... LIBS ...)
# One GoogleTest executable per subsystem, registered as one CTest test that
# runs in the test folder's own scratch directory.
function(talvo_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE talvo_test_environment ${T_LIBS} GTest::gtest GTest::gtest_main)
  talvo_precompile_test_framework(${T_NAME})
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${T_NAME} PRIVATE
    TALVO_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
    TALVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set(work ${CMAKE_CURRENT_BINARY_DIR}/work)
  file(MAKE_DIRECTORY ${work})
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} WORKING_DIRECTORY ${work})
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT 600)
endfunction()
