# Runs levelcheck on the fixtures with their own word lists: the sound file passes, and the
# broken files fail with a line naming each broken level and its rule.
# EMULATOR: in a cross build, the emulator's command line with "|" between the words.
string(REPLACE "|" ";" emulator "${EMULATOR}")
set(args --db ${DB} --lists ${FIXTURES}/lists --kinds ${FIXTURES}/lists/answer-kinds.txt --scowl ${FIXTURES}/scowl --any-size)
execute_process(COMMAND ${emulator} ${LEVELCHECK} ${args} ${FIXTURES}/sound.json
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "levelcheck rejected the sound fixture:\n${output}")
endif()
execute_process(COMMAND ${emulator} ${LEVELCHECK} ${args} ${FIXTURES}/whole-wheel.json ${FIXTURES}/shape-run.json ${FIXTURES}/grid.json
    ${FIXTURES}/never-credited.json
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
if(result EQUAL 0)
  message(FATAL_ERROR "levelcheck accepted the broken fixtures")
endif()
# The day's file, read with the calls on its new answers.
execute_process(COMMAND ${emulator} ${LEVELCHECK} ${args} --review ${FIXTURES}/lists/daily-review.txt ${FIXTURES}/daily-broken.json
  RESULT_VARIABLE result OUTPUT_VARIABLE daily_output ERROR_VARIABLE daily_output)
message("${daily_output}")
if(result EQUAL 0 OR NOT daily_output MATCHES "daily-broken.json: level 3 \\(2026-12-07\\): wheel rest: ")
  message(FATAL_ERROR "levelcheck did not reject the broken day's file for its wheel rest")
endif()
set(expected
  "whole-wheel.json: level 2: whole wheel: "
  "shape-run.json: level 6: shape run: "
  "grid.json: level 1: connected: "
  "grid.json: level 3: wheel order: "
  "never-credited.json: level 1: never credited: the wheel spells TAC")
foreach(line ${expected})
  if(NOT output MATCHES "${line}")
    message(FATAL_ERROR "levelcheck did not report: ${line}")
  endif()
endforeach()
