# A configure of the project that must fail and say why. Run with cmake -P:
#
#   -DSOURCE=<the project's source folder>  -DSCRATCH=<a folder of this check's own>
#   -DEXPECT=<texts the configure's output must hold, white space aside>
#   -DGENERATOR=<generator>  -DC_COMPILER=<path>  -DCXX_COMPILER=<path>
#   [-DMISSING=<a file, relative to SOURCE>]  the configure reads a tree without that file: links
#                                             to SOURCE's folders and files, with real folders
#                                             along the file's path
#   [-DOPTION=<a -D option of the configure>]

# Links <destination>/<entry> to <source>/<entry> for every entry but the first folder of
# <missing>, which is made again the same way without the rest of <missing>.
function(link_tree_without source destination missing)
  file(MAKE_DIRECTORY ${destination})
  string(FIND "${missing}" "/" slash)
  if(slash EQUAL -1)
    set(first ${missing})
    set(rest "")
  else()
    string(SUBSTRING "${missing}" 0 ${slash} first)
    math(EXPR after "${slash} + 1")
    string(SUBSTRING "${missing}" ${after} -1 rest)
  endif()
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${source} ${source}/*)
  foreach(entry IN LISTS entries)
    if(NOT entry STREQUAL first)
      file(CREATE_LINK ${source}/${entry} ${destination}/${entry} SYMBOLIC)
    elseif(rest)
      link_tree_without(${source}/${entry} ${destination}/${entry} ${rest})
    endif()
  endforeach()
endfunction()

file(REMOVE_RECURSE ${SCRATCH})
set(tree ${SOURCE})
if(MISSING)
  if(NOT EXISTS ${SOURCE}/${MISSING})
    message(FATAL_ERROR "no ${MISSING} in ${SOURCE} to leave out")
  endif()
  set(tree ${SCRATCH}/source)
  link_tree_without(${SOURCE} ${tree} ${MISSING})
endif()

execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${tree} -B ${SCRATCH}/build -G ${GENERATOR}
    -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER} ${OPTION}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(result EQUAL 0)
  list(JOIN EXPECT "', '" expected)
  message(FATAL_ERROR "the configure passed; it should have failed saying '${expected}'")
endif()
# CMake wraps its messages and indents them.
string(REGEX REPLACE "[ \t\n]+" " " flat "${output}")
foreach(text IN LISTS EXPECT)
  string(FIND "${flat}" "${text}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the configure failed without saying '${text}':\n${output}")
  endif()
endforeach()
file(REMOVE_RECURSE ${SCRATCH})
