# Turns the topic sources into the pages and project files that qhelpgenerator compiles, and stops
# the build when a topic is unreachable or a link names no topic or anchor.
#   cmake -DTOPICS=<help/topics> -DOUT=<folder> -DQCH=<the .qch, relative to OUT> -P make_help_project.cmake
#
# Sources (in TOPICS):
#   contents.txt        the contents: one topic file a line, in order; two more spaces of indent per
#                       level; lines starting with "#" are comments
#   NAME.html           a topic: an HTML fragment whose first <h1> is its title; an optional line
#                       <!-- keywords: one; two; three --> gives its entries in the keyword index
#   whatsthis/N.html    the What's This pop-up of topic number N, same form, not in the contents
#   style.css           the pages' style sheet
# Output (in OUT): doc/ with the full pages and kestrel.qhp; kestrel.qhcp, which registers QCH
# (a path relative to OUT).
cmake_minimum_required(VERSION 3.25)

foreach(var TOPICS OUT QCH)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "make_help_project.cmake: -D${var}=... is missing")
  endif()
endforeach()

get_filename_component(TOPICS "${TOPICS}" ABSOLUTE)
get_filename_component(OUT "${OUT}" ABSOLUTE)
set(errors "")
macro(problem text)
  string(APPEND errors "  ${text}\n")
endmacro()

function(xml_escape text out)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "\"" "&quot;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Every topic: its page name relative to doc/ ("compress.html", "whatsthis/60.html").
file(GLOB top_topics RELATIVE ${TOPICS} ${TOPICS}/*.html)
file(GLOB popup_topics RELATIVE ${TOPICS} ${TOPICS}/whatsthis/*.html)
set(all_topics ${top_topics} ${popup_topics})
list(SORT all_topics)

foreach(page ${popup_topics})
  if(NOT page MATCHES "^whatsthis/[1-9][0-9]*\\.html$")
    problem("${page}: a What's This topic is named by its number (whatsthis/60.html)")
  endif()
endforeach()

# Read each topic: title, keywords, anchors, links.
foreach(page ${all_topics})
  file(READ ${TOPICS}/${page} body)
  string(MAKE_C_IDENTIFIER "${page}" id)
  set(body_${id} "${body}")
  if(body MATCHES "<h1[^>]*>([^<]+)</h1>")
    string(STRIP "${CMAKE_MATCH_1}" title)
    set(title_${id} "${title}")
  else()
    problem("${page}: no <h1> title")
    set(title_${id} "${page}")
  endif()
  set(keywords_${id} "")
  if(body MATCHES "<!-- *keywords:([^>]*)-->")
    string(REPLACE ";" "\\;" raw "${CMAKE_MATCH_1}")
    string(REPLACE "\\;" ";" raw "${raw}")
    foreach(k ${raw})
      string(STRIP "${k}" k)
      if(NOT k STREQUAL "")
        list(APPEND keywords_${id} "${k}")
      endif()
    endforeach()
  endif()
  string(REGEX MATCHALL "(id|name)=\"[^\"]+\"" anchors "${body}")
  set(anchors_${id} "")
  foreach(a ${anchors})
    string(REGEX REPLACE "^(id|name)=\"([^\"]+)\"$" "\\2" a "${a}")
    list(APPEND anchors_${id} "${a}")
  endforeach()
endforeach()

# Links: every href that is not a web or mail address must name a topic (and an anchor in it).
foreach(page ${all_topics})
  string(MAKE_C_IDENTIFIER "${page}" id)
  get_filename_component(folder "${page}" DIRECTORY)
  string(REGEX MATCHALL "href=\"[^\"]*\"" links "${body_${id}}")
  foreach(link ${links})
    string(REGEX REPLACE "^href=\"([^\"]*)\"$" "\\1" target "${link}")
    if(target MATCHES "^(https?|mailto):")
      continue()
    endif()
    set(anchor "")
    if(target MATCHES "^([^#]*)#(.*)$")
      set(target "${CMAKE_MATCH_1}")
      set(anchor "${CMAKE_MATCH_2}")
    endif()
    if(target STREQUAL "")
      set(resolved "${page}")
    elseif(folder STREQUAL "")
      set(resolved "${target}")
    else()
      cmake_path(SET resolved NORMALIZE "${folder}/${target}")
    endif()
    if(NOT resolved IN_LIST all_topics)
      problem("${page}: the link \"${target}\" names no topic")
      continue()
    endif()
    string(MAKE_C_IDENTIFIER "${resolved}" target_id)
    if(NOT anchor STREQUAL "" AND NOT anchor IN_LIST anchors_${target_id})
      problem("${page}: the link \"${target}#${anchor}\" names no anchor of ${resolved}")
    endif()
  endforeach()
endforeach()

# The contents: nested sections from the indented list.
file(STRINGS ${TOPICS}/contents.txt lines)
set(toc "")
set(depth 0)
set(listed "")
foreach(line ${lines})
  if(line MATCHES "^[ ]*(#|$)")
    continue()
  endif()
  string(REGEX MATCH "^ +" indent "${line}")
  string(LENGTH "${indent}" spaces)
  math(EXPR level "${spaces} / 2 + 1")
  string(STRIP "${line}" page)
  if(NOT page IN_LIST top_topics)
    problem("contents.txt: \"${page}\" is no topic of ${TOPICS}")
    continue()
  endif()
  if(page IN_LIST listed)
    problem("contents.txt: \"${page}\" is listed twice")
  endif()
  list(APPEND listed "${page}")
  if(level GREATER depth)
    math(EXPR allowed "${depth} + 1")
    if(NOT level EQUAL allowed)
      problem("contents.txt: \"${page}\" is indented more than one level below the line before it")
    endif()
  else()
    # Close the sections at this level and below.
    while(depth GREATER_EQUAL level)
      string(APPEND toc "</section>\n")
      math(EXPR depth "${depth} - 1")
    endwhile()
  endif()
  string(MAKE_C_IDENTIFIER "${page}" id)
  xml_escape("${title_${id}}" title)
  string(APPEND toc "<section title=\"${title}\" ref=\"${page}\">")
  set(depth ${level})
endforeach()
while(depth GREATER 0)
  string(APPEND toc "</section>\n")
  math(EXPR depth "${depth} - 1")
endwhile()
foreach(page ${top_topics})
  if(NOT page IN_LIST listed)
    problem("${page}: not in contents.txt, so no reader can reach it")
  endif()
endforeach()

if(NOT errors STREQUAL "")
  message(FATAL_ERROR "The help's topics in ${TOPICS} have problems:\n${errors}")
endif()

# Pages, keywords and files.
file(REMOVE_RECURSE ${OUT}/doc)
set(keywords "")
set(files "<file>style.css</file>\n")
configure_file(${TOPICS}/style.css ${OUT}/doc/style.css COPYONLY)
foreach(page ${all_topics})
  string(MAKE_C_IDENTIFIER "${page}" id)
  get_filename_component(folder "${page}" DIRECTORY)
  set(css "style.css")
  if(NOT folder STREQUAL "")
    set(css "../style.css")
  endif()
  file(WRITE ${OUT}/doc/${page}
    "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<title>${title_${id}}</title>\n<link rel=\"stylesheet\" href=\"${css}\">\n</head>\n<body>\n"
    "${body_${id}}"
    "</body>\n</html>\n")
  string(APPEND files "<file>${page}</file>\n")
  foreach(k ${keywords_${id}})
    xml_escape("${k}" k)
    string(APPEND keywords "<keyword name=\"${k}\" ref=\"${page}\"/>\n")
  endforeach()
endforeach()

file(WRITE ${OUT}/doc/kestrel.qhp "<?xml version=\"1.0\" encoding=\"UTF-8\"?>
<QtHelpProject version=\"1.0\">
<namespace>kestrel.help</namespace>
<virtualFolder>doc</virtualFolder>
<filterSection>
<toc>
${toc}</toc>
<keywords>
${keywords}</keywords>
<files>
${files}</files>
</filterSection>
</QtHelpProject>
")

file(WRITE ${OUT}/kestrel.qhcp "<?xml version=\"1.0\" encoding=\"UTF-8\"?>
<QHelpCollectionProject version=\"1.0\">
<docFiles>
<register>
<file>${QCH}</file>
</register>
</docFiles>
</QHelpCollectionProject>
")
