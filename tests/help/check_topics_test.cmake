# Runs the help's topic checker on broken_topics/ and expects it to stop with each fault named.
#   cmake -DMAKER=<make_help_project.cmake> -DOUT=<folder> -P check_topics_test.cmake
execute_process(
  COMMAND ${CMAKE_COMMAND} -DTOPICS=${CMAKE_CURRENT_LIST_DIR}/broken_topics -DOUT=${OUT} -DQCH=x.qch -P ${MAKER}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(result EQUAL 0)
  message(FATAL_ERROR "the checker accepted broken topics:\n${out}")
endif()
string(REGEX REPLACE "[ \n]+" " " out "${out}")
foreach(expected
    "first.html: the link \"missing.html\" names no topic"
    "first.html: the link \"second.html#nowhere\" names no anchor of second.html"
    "second.html: not in contents.txt"
    "untitled.html: no <h1> title"
    "untitled.html: not in contents.txt"
    "contents.txt: \"gone.html\" is no topic"
    "contents.txt: \"too-deep.html\" is indented more than one level"
    "whatsthis/sixty.html: a What's This topic is named by its number")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the checker did not say: ${expected}\nIt said: ${out}")
  endif()
endforeach()
foreach(unexpected "#here" "example.org" "first.html#here")
  string(FIND "${out}" "\"${unexpected}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the checker refused a good link ${unexpected}: ${out}")
  endif()
endforeach()
