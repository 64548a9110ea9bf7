# kestrel_add_subdirectories(NAME...): adds the named folders of the current source folder, in the
# order given. A named folder without a CMakeLists.txt, or a folder with one that is not named, stops
# the configure: a lost file or a forgotten line never drops a subsystem or a test without a word.
function(kestrel_add_subdirectories)
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(entry ${entries})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${entry}/CMakeLists.txt AND NOT entry IN_LIST ARGN)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${entry} has a CMakeLists.txt but is not listed in "
                          "${CMAKE_CURRENT_LIST_FILE}")
    endif()
  endforeach()
  foreach(name ${ARGN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/CMakeLists.txt)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${name}/CMakeLists.txt is missing")
    endif()
    add_subdirectory(${name})
  endforeach()
endfunction()
