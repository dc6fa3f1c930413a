# cmake -DCOMMAND=prog|arg|... [-DREPORT_ON_STDOUT=ON] -P run_quiet.cmake
# Runs a checker and fails when it fails or has anything to say: any output
# on standard error, or on standard output unless that is where the checker
# writes its normal report (REPORT_ON_STDOUT).
string(REPLACE "|" ";" command "${COMMAND}")
list(GET command 0 program)
if(NOT EXISTS "${program}")
  message(FATAL_ERROR "Checker not found: ${program} (see the packages run.sh installs)")
endif()
execute_process(COMMAND ${command} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${command} failed (${rc}):\n${out}${err}")
endif()
if(NOT err STREQUAL "" OR (NOT REPORT_ON_STDOUT AND NOT out STREQUAL ""))
  message(FATAL_ERROR "${command} reported:\n${out}${err}")
endif()
