# The Windows program started where no WebView2 runtime exists (Wine): it
# must say so on standard error, after the words "error while running" and
# the product's name, and end with a failure status, showing no window.
execute_process(
  COMMAND ${WINE} ${EXE} --ignored-argument
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 120)
message(STATUS "exit status: ${status}")
message(STATUS "standard error: ${err}")
if(status EQUAL 0 OR NOT status MATCHES "^[0-9]+$")
  message(FATAL_ERROR "expected a failure status, got '${status}'")
endif()
if(NOT err MATCHES "error while running ${PRODUCT}: [^\n]*WebView2")
  message(FATAL_ERROR "standard error does not report the missing WebView2 runtime")
endif()
