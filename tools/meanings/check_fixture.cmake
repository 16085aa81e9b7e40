# Runs meanings on the WordNet-shaped fixture: name senses are passed over for the word's common
# sense, inflections show their base's sense, the game's own lines and withheld words are honoured,
# and WordNet's quote marks and cut brackets are cleaned. The output must equal the expected file.
# EMULATOR: in a cross build, the emulator's command line with "|" between the words.
string(REPLACE "|" ";" emulator "${EMULATOR}")
set(out ${WORK}/fixture-meanings.txt)
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${emulator} ${MEANINGS} --wordnet ${FIXTURES}/wordnet --content ${FIXTURES}/content --out ${out}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "meanings failed on the fixture:\n${output}")
endif()
if(NOT output MATCHES "3 words had a name sense passed over: eta jove lee")
  message(FATAL_ERROR "meanings did not report the name senses it passed over:\n${output}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${out} ${FIXTURES}/expected-meanings.txt RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  file(READ ${out} got)
  message(FATAL_ERROR "meanings wrote other lines than expected-meanings.txt:\n${got}")
endif()
