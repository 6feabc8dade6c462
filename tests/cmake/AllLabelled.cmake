# Asks CTest for every test of the build that carries neither `quick` nor `full`; there must
# be none (a test without either is skipped by both of the suite's runs).
#   cmake -DCTEST=<ctest> -DBUILD_DIR=<build folder> -P AllLabelled.cmake
execute_process(COMMAND ${CTEST} --test-dir ${BUILD_DIR} -N -LE "^(quick|full)$"
                RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
if(NOT _rc EQUAL 0 OR NOT _out MATCHES "Total Tests: ([0-9]+)")
  message(FATAL_ERROR "ctest -N failed (${_rc}):\n${_out}${_err}")
endif()
if(NOT CMAKE_MATCH_1 EQUAL 0)
  message(FATAL_ERROR "tests without a speed label (quick or full):\n${_out}")
endif()
message(STATUS "every test carries quick or full")
