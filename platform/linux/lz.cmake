# The LZ library layer (std C++ and POSIX) over the SZDD and KWAJ codecs: target kestrel_lz.
# Included once, by platform/linux/, after szdd/ and kwaj/ have defined the codecs.
add_library(kestrel_lz STATIC
  ${CMAKE_SOURCE_DIR}/platform/linux/lz.cpp
  ${CMAKE_SOURCE_DIR}/platform/linux/lz_expand.cpp
  ${CMAKE_SOURCE_DIR}/platform/linux/lz_fd_io.cpp
  ${CMAKE_SOURCE_DIR}/platform/linux/lz_interruptions.cpp
  ${CMAKE_SOURCE_DIR}/platform/linux/lz_output_file.cpp
  ${CMAKE_SOURCE_DIR}/platform/linux/lz_source_file.cpp
  ${CMAKE_SOURCE_DIR}/platform/linux/lz_source_header.cpp
)
target_include_directories(kestrel_lz PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kestrel_lz PUBLIC kestrel_szdd kestrel_kwaj)
