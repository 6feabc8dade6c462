# CTest labels: `quick` marks the fast tests (`ctest -L quick` runs them in seconds); `full`
# the long ones (whole tournaments, the JVM, the browser page, the real window), which only
# the whole suite runs. Every test carries one of the two, or the configuration stops:
#   - gtest_discover_tests is checked at its call: its PROPERTIES must give LABELS quick or
#     full (every test it finds gets them);
#   - a test made with add_test is checked at the end of the folder that added it.
# The test `every_test_is_labelled` also asks CTest for any test without either label, which
# catches what this file cannot see (a test list written by hand, say).
include_guard(GLOBAL)
include(GoogleTest)

set(LANTAG_TEST_LABELS quick full)

# True in `out` when `labels` (a test's LABELS) holds `quick` or `full`.
function(_lantag_has_speed_label labels out)
  set(_found FALSE)
  foreach(_label ${labels})
    if(_label IN_LIST LANTAG_TEST_LABELS)
      set(_found TRUE)
    endif()
  endforeach()
  set(${out} ${_found} PARENT_SCOPE)
endfunction()

# gtest_discover_tests as GoogleTest defines it, refusing a call that labels nothing.
function(gtest_discover_tests target)
  set(_args "")
  set(_labels "")
  set(_in_properties FALSE)
  set(_next_is_labels FALSE)
  math(EXPR _last "${ARGC} - 1")
  foreach(_i RANGE 1 ${_last})
    set(_arg "${ARGV${_i}}")
    if(_next_is_labels)
      set(_labels "${_arg}")
      set(_next_is_labels FALSE)
    elseif(_in_properties AND _arg STREQUAL "LABELS")
      set(_next_is_labels TRUE)
    elseif(_arg STREQUAL "PROPERTIES")
      set(_in_properties TRUE)
    endif()
    string(REPLACE ";" "\\;" _arg "${_arg}")  # an ENVIRONMENT list stays one argument
    list(APPEND _args "${_arg}")
  endforeach()
  _lantag_has_speed_label("${_labels}" _labelled)
  if(NOT _labelled)
    message(FATAL_ERROR "gtest_discover_tests(${target}) in ${CMAKE_CURRENT_SOURCE_DIR}: "
                        "give its tests a speed, PROPERTIES LABELS quick (or full)")
  endif()
  _gtest_discover_tests(${target} ${_args})
endfunction()

# add_test as CMake defines it; the test's labels are looked at once its folder is read
# (set_tests_properties usually follows the add_test).
function(add_test)
  if(ARGV0 STREQUAL "NAME")
    set(_name "${ARGV1}")
  else()
    set(_name "${ARGV0}")
  endif()
  set(_args "")
  math(EXPR _last "${ARGC} - 1")
  foreach(_i RANGE 0 ${_last})
    string(REPLACE ";" "\\;" _arg "${ARGV${_i}}")
    list(APPEND _args "${_arg}")
  endforeach()
  _add_test(${_args})
  # A deferred call reads its arguments' variables when it runs: the name goes in as text.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _lantag_check_test_label [==[${_name}]==])")
endfunction()
function(_lantag_check_test_label test)
  get_test_property(${test} LABELS _labels)
  _lantag_has_speed_label("${_labels}" _labelled)
  if(NOT _labelled)
    message(FATAL_ERROR "test ${test} (${CMAKE_CURRENT_SOURCE_DIR}/CMakeLists.txt) has no speed label: "
                        "set_tests_properties(${test} PROPERTIES LABELS quick) (or full)")
  endif()
endfunction()

# A test of the full run whose tool is missing here: it stays in the list and reports itself
# skipped, saying why, instead of failing or vanishing.
function(lantag_skipped_test name reason)
  add_test(NAME ${name} COMMAND sh -c "echo \"SKIPPED: $0\"; exit 77" "${reason}")
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 LABELS full)
endfunction()
