# CTest labels: `quick` marks the fast tests (`ctest -L quick` runs them in seconds); `full`
# the long ones (whole tournaments, the JVM, the browser page, the real window), which only
# the whole suite runs.

# A test of the full run whose tool is missing here: it stays in the list and reports itself
# skipped, saying why, instead of failing or vanishing.
function(lantag_skipped_test name reason)
  add_test(NAME ${name} COMMAND sh -c "echo \"SKIPPED: $0\"; exit 77" "${reason}")
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 LABELS full)
endfunction()
