# The test programs' own code is compiled without the sanitizers and without
# optimisation: the libraries under test keep their instrumentation, which is
# what the sanitizers are there for, while the test sources (the test
# framework's templates above all) compile several times faster.
if(TALVO_SANITIZE)
  get_directory_property(talvo_test_options COMPILE_OPTIONS)
  list(REMOVE_ITEM talvo_test_options ${TALVO_SANITIZE_OPTIONS})
  set_directory_properties(PROPERTIES COMPILE_OPTIONS "${talvo_test_options}")
  set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O0 -DNDEBUG")
endif()

# Every test program links the test environment that resets and wires the
# subsystems before each test.
add_library(talvo_test_environment OBJECT ${CMAKE_SOURCE_DIR}/tests/support/test_environment.cpp)
target_link_libraries(talvo_test_environment PUBLIC talvo_macro talvo_gs GTest::gtest)

# How many test sources make one translation unit (see talvo_add_test).
# Sixteen rather than eight takes a quarter off the compiling of the tests:
# the test framework's and the standard library's headers, and the code
# made from their templates, come once for twice as many tests, and the
# largest programs still have enough units to keep every core busy.
set(TALVO_TEST_BATCH 16 CACHE STRING "Test sources compiled together in one translation unit")

# talvo_test_setup(target [DATA folder])
# The settings every test program shares: the test framework, the tests'
# include folder, and where the sources and the program's test data are.
function(talvo_test_setup target)
  cmake_parse_arguments(S "" "DATA" "" ${ARGN})
  if(NOT S_DATA)
    set(S_DATA ${CMAKE_CURRENT_SOURCE_DIR}/data)
  endif()
  target_link_libraries(${target} PRIVATE GTest::gtest)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE
    TALVO_TEST_DATA="${S_DATA}"
    TALVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()

# talvo_add_test(NAME name SOURCES ... LIBS ... [XVFB]
#                [SHARDS n | SOURCES_PER_SHARD k] [SECONDS s])
# One GoogleTest executable per subsystem, registered with CTest to run in the
# test folder's own scratch directory. XVFB runs it under a virtual X server
# of its own with a 24-bit screen, so that any number of such tests run side
# by side. SHARDS n registers it as n tests, name/0 … name/n-1, each running
# its share of the tests in a directory of its own, so that ctest -j spreads
# a long program over the cores; SOURCES_PER_SHARD k gives it one shard for
# every k of its sources, so that a program grows shards as tests are added.
# SECONDS s says roughly how long the program's tests take one after
# another on an idle machine. ctest starts the tests it expects to take
# longest first, from the times of its earlier runs in the build folder;
# a new build folder has none, so each test's cost is its share of s
# instead: the long ones still start first, and none is left to run alone
# at the end of the suite.
function(talvo_add_test)
  cmake_parse_arguments(T "XVFB" "NAME;SHARDS;SOURCES_PER_SHARD;SECONDS" "SOURCES;LIBS" ${ARGN})
  if(T_SOURCES_PER_SHARD)
    list(LENGTH T_SOURCES count)
    math(EXPR T_SHARDS "(${count} + ${T_SOURCES_PER_SHARD} - 1) / ${T_SOURCES_PER_SHARD}")
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE talvo_test_environment ${T_LIBS} GTest::gtest GTest::gtest_main)
  talvo_test_setup(${T_NAME})
  # The sources are compiled in batches, each batch one translation unit,
  # so that the test framework's templates are worked out once a batch
  # instead of once a file: several times less compiling. Which files share
  # a batch changes as files are added, so a test file follows two rules:
  # - a name at file level (in the unnamed namespace, static, or a macro)
  #   differs from those of every other file of its program: put the
  #   file's helpers and fixtures in a namespace named after the file, or
  #   give them names of their own;
  # - what a file opens at file level (a "using namespace", a macro) reaches
  #   the files after it in the batch: where that makes a name ambiguous or
  #   redefines a macro differently, the build stops there; rename, or
  #   #undef the macro at the end of the file.
  set_target_properties(${T_NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TALVO_TEST_BATCH})
  set(command $<TARGET_FILE:${T_NAME}>)
  if(T_XVFB)
    find_program(XVFB Xvfb REQUIRED)
    set(command ${CMAKE_SOURCE_DIR}/tests/support/own_display.sh ${XVFB} -screen 0 2048x1280x24 -- ${command})
  endif()
  set(work ${CMAKE_CURRENT_BINARY_DIR}/work)
  if(NOT T_SHARDS OR T_SHARDS LESS 2)
    file(MAKE_DIRECTORY ${work})
    add_test(NAME ${T_NAME} COMMAND ${command} WORKING_DIRECTORY ${work})
    set(tests ${T_NAME})
  else()
    set(tests)
    math(EXPR last "${T_SHARDS} - 1")
    foreach(shard RANGE ${last})
      file(MAKE_DIRECTORY ${work}/${shard})
      add_test(NAME ${T_NAME}/${shard} COMMAND ${command} WORKING_DIRECTORY ${work}/${shard})
      set_tests_properties(${T_NAME}/${shard} PROPERTIES
        ENVIRONMENT "GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${shard}")
      list(APPEND tests ${T_NAME}/${shard})
    endforeach()
  endif()
  set_tests_properties(${tests} PROPERTIES TIMEOUT 600)
  if(T_SECONDS)
    list(LENGTH tests count)
    math(EXPR cost "(${T_SECONDS} + ${count} - 1) / ${count}")
    set_tests_properties(${tests} PROPERTIES COST ${cost})
  endif()
endfunction()

# Helpers of the graphics tests, compiled once for every program that uses
# them: Ghostscript's reading of printed pages, and the recording test double
# of the low-level graphics.
add_library(talvo_test_ghostscript OBJECT ${CMAKE_SOURCE_DIR}/tests/graphics/support/ghostscript.cpp)
talvo_test_setup(talvo_test_ghostscript)
add_library(talvo_test_recording OBJECT ${CMAKE_SOURCE_DIR}/tests/graphics/support/recording_driver.cpp)
target_link_libraries(talvo_test_recording PUBLIC talvo_pg)
talvo_test_setup(talvo_test_recording)

# The virtual X servers of the window tests: several started at once each
# serve a display of their own.
find_program(XVFB Xvfb REQUIRED)
add_test(NAME own_display_cases COMMAND ${CMAKE_SOURCE_DIR}/tests/support/own_display_test.sh ${XVFB})
