# One ctest entry per group of at most GROUPED_TESTS_CASES cases of one test
# suite, in place of one per case. Every test process pays for its start
# (the GL window, the driver, the shaders: 0.1 s plain, 0.5 s under the
# sanitizers) far more than most cases cost, so a process per case spent
# most of the suite's time starting. A group keeps a failure close to its
# cases: ctest names the suite, and the output names the case.
#
# The cases are listed when ctest starts, from the built program, as
# gtest_discover_tests does in its PRE_TEST mode; the list is kept beside the
# program and made again only when the program is newer.
#
# A program whose cases each play a whole game passes a smaller group size:
# ten of them take minutes on a busy machine, past the suite's timeout.
set(GROUPED_TESTS_CASES 10)
set(GROUPED_TESTS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/GroupedTestsAdd.cmake)

function(add_grouped_tests target working_dir)
  set(cases ${GROUPED_TESTS_CASES})
  if(ARGC GREATER 2)
    set(cases ${ARGV2})
  endif()
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_groups.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(GROUPED_PROGRAM \"$<TARGET_FILE:${target}>\")
set(GROUPED_WORKING_DIR \"${working_dir}\")
set(GROUPED_CASES ${cases})
include(\"${GROUPED_TESTS_SCRIPT}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
