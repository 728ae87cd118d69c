# Runs kelvo-editor and compares what it prints with the expected lines exactly; the program
# must also succeed. -DPROGRAM=... -DARGUMENTS="a;b;c" -DEXPECTED=file, and optionally
# -DIMAGE=file -DIMAGE_SIZE=WIDTHxHEIGHT: the picture it wrote has that size in pixels.
separate_arguments(arguments UNIX_COMMAND "${ARGUMENTS}")
execute_process(COMMAND ${PROGRAM} ${arguments}
  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "kelvo-editor failed (${status}):\n${errors}")
endif()
file(READ ${EXPECTED} expected)
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "kelvo-editor printed:\n${output}\nexpected:\n${expected}")
endif()
if(DEFINED IMAGE_SIZE)
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  file(READ ${IMAGE} width OFFSET 16 LIMIT 4 HEX)
  file(READ ${IMAGE} height OFFSET 20 LIMIT 4 HEX)
  math(EXPR width "0x0${width}")
  math(EXPR height "0x0${height}")
  if(NOT "${width}x${height}" STREQUAL IMAGE_SIZE)
    message(FATAL_ERROR "${IMAGE} is ${width}x${height} pixels, not ${IMAGE_SIZE}")
  endif()
endif()
