# Runs levelcheck on the broken fixture: it must fail and name each broken level with its rule.
execute_process(COMMAND ${LEVELCHECK} --db ${DB} --lists ${LISTS} --any-size ${FIXTURE}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
if(result EQUAL 0)
  message(FATAL_ERROR "levelcheck accepted the broken fixture")
endif()
set(expected
  "beginner.json: level 2: crossword: "
  "beginner.json: level 3: wheel letter used: the wheel holds 1 x D"
  "beginner.json: level 4: answer word: OYB is not in the dictionary"
  "beginner.json: level 5: answers\\[0\\].cells: 2 cells for a 3-letter word"
  "beginner.json: level 6: wheel order: ")
foreach(line ${expected})
  if(NOT output MATCHES "${line}")
    message(FATAL_ERROR "levelcheck did not report: ${line}")
  endif()
endforeach()
if(output MATCHES "beginner.json: level 1:")
  message(FATAL_ERROR "levelcheck rejected the sound level 1")
endif()
