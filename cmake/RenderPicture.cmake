# Runs a viewer headless on the box scene: the script SCRIPT in the folder DIR, with an empty line on
# standard input as the answer to the file prompt.
#   cmake -DPROGRAM=... -DSCRIPT=... -DDIR=... [-DRUNNER=...] -P RenderPicture.cmake
# RUNNER (a cross build's emulator) is put before the program when given.
file(MAKE_DIRECTORY "${DIR}")
file(WRITE "${DIR}/empty-answer.txt" "\n")
execute_process(COMMAND ${RUNNER} "${PROGRAM}" --script "${SCRIPT}"
                WORKING_DIRECTORY "${DIR}"
                INPUT_FILE "${DIR}/empty-answer.txt"
                OUTPUT_FILE "${DIR}/console.txt"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --script ${SCRIPT} ended with ${status} (console: ${DIR}/console.txt)")
endif()
