# Runs a validator; says "not installed: skipped" (a skip for CTest) when it is missing.
if(NOT TOOL OR TOOL MATCHES "NOTFOUND$")
  message("validator not installed: skipped")
  return()
endif()
execute_process(COMMAND ${TOOL} ${ARGS} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TOOL} failed (${result})")
endif()
