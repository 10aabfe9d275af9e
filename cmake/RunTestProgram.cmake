# Runs one test program (PROGRAM, under EMULATOR, with ARGS, and only the tests FILTER matches
# when it is given) for ctest and decides its verdict: it
# passed only when it printed GoogleTest's "[  PASSED  ]" summary, printed no "[  FAILED  ]", and
# ended with exit code 0. A crash after the summary (a static destructor) or a non-zero exit fails.
if(FILTER)
  list(APPEND ARGS "--gtest_filter=${FILTER}")
endif()
execute_process(
  COMMAND ${EMULATOR} ${PROGRAM} ${ARGS}
  RESULT_VARIABLE nResult
  OUTPUT_VARIABLE strOutput
  ERROR_VARIABLE strErrors
  TIMEOUT 590)
message("${strOutput}")
if(strErrors)
  message("${strErrors}")
endif()
if(strOutput MATCHES "\\[  FAILED  \\]")
  message(FATAL_ERROR "the program reports failed tests")
endif()
if(NOT strOutput MATCHES "\\[  PASSED  \\] [0-9]+ tests?\\.")
  message(FATAL_ERROR "the program ended without GoogleTest's summary (exit: ${nResult})")
endif()
if(NOT nResult STREQUAL "0")
  message(FATAL_ERROR "the program printed its summary but ended with exit code ${nResult}")
endif()
