# Writes one ctest test per gtest suite of the unit-test binary.
# Run after every link: cmake -D TEST_EXECUTABLE=... -D OUTPUT=... -P unit_suites.cmake
execute_process(COMMAND ${TEST_EXECUTABLE} --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${status}):\n${listing}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
set(count 0)
foreach(line IN LISTS lines)
  # A suite line stands at the left margin and ends in a dot; the tests of
  # the suite follow it, indented.
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.$")
    set(suite ${CMAKE_MATCH_1})
    string(APPEND script
      "add_test(\"unit/${suite}\" \"${TEST_EXECUTABLE}\" \"--gtest_filter=${suite}.*\")\n"
      "set_tests_properties(\"unit/${suite}\" PROPERTIES ENVIRONMENT \"TZ=UTC;LC_ALL=C\")\n")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no test suite")
endif()
file(WRITE ${OUTPUT} "${script}")
