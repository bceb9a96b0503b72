# Run by ctest when it starts (see GroupedTests.cmake): lists the cases of
# GROUPED_PROGRAM and adds one test per group of at most GROUPED_CASES cases
# of a suite, named after the suite ("Suite", or "Suite#2" when the suite
# needs more than one group).
get_filename_component(program_name "${GROUPED_PROGRAM}" NAME)
if(NOT EXISTS "${GROUPED_PROGRAM}")
  add_test("${program_name}_NOT_BUILT" "${GROUPED_PROGRAM}")
  return()
endif()

set(list_file "${GROUPED_PROGRAM}.cases")
if(NOT EXISTS "${list_file}" OR "${GROUPED_PROGRAM}" IS_NEWER_THAN "${list_file}")
  execute_process(COMMAND "${GROUPED_PROGRAM}" --gtest_list_tests
                  WORKING_DIRECTORY "${GROUPED_WORKING_DIR}"
                  OUTPUT_VARIABLE listing RESULT_VARIABLE result TIMEOUT 60)
  if(NOT result EQUAL 0)
    # A program that cannot list its cases fails as one test, with its output.
    add_test("${program_name}_LIST_FAILED" "${GROUPED_PROGRAM}" --gtest_list_tests)
    return()
  endif()
  file(WRITE "${list_file}" "${listing}")
endif()
file(READ "${list_file}" listing)

# Parameter and type comments may hold any character; names never do.
string(REGEX REPLACE "[ \t]+#[^\n]*" "" listing "${listing}")
string(REGEX REPLACE "[][;\\\"]" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

set(suites "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set("cases_${suite}" "")
  elseif(line MATCHES "^  ([^ ]+)$" AND DEFINED suite)
    list(APPEND "cases_${suite}" "${suite}.${CMAKE_MATCH_1}")
  endif()
endforeach()

foreach(suite IN LISTS suites)
  list(LENGTH "cases_${suite}" count)
  # Disabled cases run only when another case starts them.
  if(count EQUAL 0 OR suite MATCHES "^DISABLED_")
    continue()
  endif()
  if(count LESS_EQUAL GROUPED_CASES)
    add_test("${suite}" "${GROUPED_PROGRAM}" "--gtest_filter=${suite}.*")
    set_tests_properties("${suite}" PROPERTIES WORKING_DIRECTORY "${GROUPED_WORKING_DIR}" COST ${count})
    continue()
  endif()
  math(EXPR groups "(${count} + ${GROUPED_CASES} - 1) / ${GROUPED_CASES}")
  foreach(group RANGE 1 ${groups})
    math(EXPR first "(${group} - 1) * ${GROUPED_CASES}")
    list(SUBLIST "cases_${suite}" ${first} ${GROUPED_CASES} members)
    list(JOIN members ":" filter)
    list(LENGTH members size)
    add_test("${suite}#${group}" "${GROUPED_PROGRAM}" "--gtest_filter=${filter}")
    set_tests_properties("${suite}#${group}" PROPERTIES WORKING_DIRECTORY "${GROUPED_WORKING_DIR}" COST ${size})
  endforeach()
endforeach()
