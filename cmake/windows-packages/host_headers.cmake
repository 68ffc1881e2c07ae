# Header-only host packages for the cross-build: their headers are seen through a directory of
# the build tree that holds nothing else, so the cross-compiler never searches the host's
# /usr/include (whose C library headers are not Windows').
function(z3mq_host_header_package target header_dir)
  if(TARGET ${target})
    return()
  endif()
  set(staged "${CMAKE_BINARY_DIR}/host-headers")
  get_filename_component(name "${header_dir}" NAME)
  file(MAKE_DIRECTORY "${staged}")
  if(NOT EXISTS "${staged}/${name}")
    file(CREATE_LINK "${header_dir}" "${staged}/${name}" SYMBOLIC)
  endif()
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${staged}")
endfunction()
