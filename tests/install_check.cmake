# Installs the build into PREFIX and checks what a desktop and the program need is there.
#   cmake -DBUILD_DIR=… -DPREFIX=… -DBINDIR=bin -DDATADIR=share -DICON=ON|OFF [-DEMULATOR=prog|arg…]
#         -P install_check.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${out}")
endif()
set(expected ${BINDIR}/quillory ${DATADIR}/quillory/ab.db ${DATADIR}/quillory/levels/beginner.json
    ${DATADIR}/quillory/levels/intermediate.json ${DATADIR}/quillory/levels/advanced.json
    ${DATADIR}/quillory/fonts/DejaVuSans.ttf ${DATADIR}/quillory/fonts/DejaVuSans-Bold.ttf
    ${DATADIR}/applications/quillory.desktop)
if(ICON)
  list(APPEND expected ${DATADIR}/icons/hicolor/256x256/apps/quillory.png)
endif()
foreach(file IN LISTS expected)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "the install lacks ${file}")
  endif()
endforeach()
string(REPLACE "|" ";" emulator "${EMULATOR}")
execute_process(COMMAND ${emulator} "${PREFIX}/${BINDIR}/quillory" --help WORKING_DIRECTORY "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed program did not start (--help exited with ${status})")
endif()
file(REMOVE_RECURSE "${PREFIX}")
list(LENGTH expected count)
message(STATUS "install: ${count} files in place and the program starts")
