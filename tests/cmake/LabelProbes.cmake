# The label rule on small projects of its own: a test added without `quick` or `full`, by
# add_test or by gtest_discover_tests, stops the configuration and is named; labelled ones
# configure.
#   cmake -DHELPER=<cmake/LantagTests.cmake> -DSCRATCH=<empty folder> -DGENERATOR=<generator>
#         -P LabelProbes.cmake
cmake_policy(VERSION 3.20)

# Configures a project whose CMakeLists.txt ends with `body`; sets `failed` and `said`.
function(configure_project name body)
  set(_src ${SCRATCH}/${name})
  file(REMOVE_RECURSE ${_src})
  file(WRITE ${_src}/main.cpp "int main() { return 0; }\n")
  file(WRITE ${_src}/CMakeLists.txt
    "cmake_minimum_required(VERSION 3.20)\nproject(probe LANGUAGES CXX)\nenable_testing()\n"
    "include(${HELPER})\nadd_subdirectory(sub)\n")
  file(WRITE ${_src}/sub/CMakeLists.txt "add_executable(probe ../main.cpp)\n${body}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${_src} -B ${_src}/build -G ${GENERATOR}
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  set(failed FALSE PARENT_SCOPE)
  if(NOT _rc EQUAL 0)
    set(failed TRUE PARENT_SCOPE)
  endif()
  set(said "${_out}${_err}" PARENT_SCOPE)
endfunction()

set(_faults "")
# name | the test's CMake | what the refusal names: each must stop the configuration.
set(_refused
  "add_test_bare|add_test(NAME lone COMMAND probe)|lone"
  "add_test_other_label|add_test(NAME slowish COMMAND probe)\nset_tests_properties(slowish PROPERTIES LABELS slow)|slowish"
  "add_test_old_form|add_test(oldform probe)|oldform"
  "gtest_bare|gtest_discover_tests(probe)|probe"
  "gtest_other_property|gtest_discover_tests(probe PROPERTIES TIMEOUT 5)|probe"
)
foreach(_case ${_refused})
  string(REPLACE "|" ";" _case "${_case}")
  list(GET _case 0 _name)
  list(GET _case 1 _body)
  list(GET _case 2 _named)
  string(REPLACE "\\n" "\n" _body "${_body}")
  configure_project(${_name} "${_body}")
  if(NOT failed)
    list(APPEND _faults "${_name}: configured although its test has no speed label")
  elseif(NOT said MATCHES "${_named}.*speed")
    list(APPEND _faults "${_name}: stopped without naming ${_named}:\n${said}")
  else()
    message(STATUS "refused as it should be: ${_name}")
  endif()
endforeach()

# Labelled tests of every kind configure, an ENVIRONMENT list kept whole.
configure_project(labelled
  "add_test(NAME quickone COMMAND probe)\nset_tests_properties(quickone PROPERTIES LABELS quick)
add_test(NAME fullone COMMAND probe)\nset_tests_properties(fullone PROPERTIES LABELS \"full;jvm\")
gtest_discover_tests(probe PROPERTIES LABELS quick ENVIRONMENT \"A=1;B=2\")")
if(failed)
  list(APPEND _faults "labelled tests were refused:\n${said}")
endif()

if(_faults)
  list(JOIN _faults "\n" _listed)
  message(FATAL_ERROR "${_listed}")
endif()
