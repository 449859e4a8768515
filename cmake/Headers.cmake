# Headers are included with their folder ("calc/getval.h"). Each target
# exports an include folder of its own, in the build tree, that holds its own
# headers and nothing else (symbolic links to them), so that a target sees
# the headers of what it links and no others: a PRIVATE link keeps a
# target's headers private, and an include that runs from a lower folder up
# to a higher one does not build.
#
#   veltrane_headers(<target> <PUBLIC|PRIVATE|INTERFACE> <header or folder>...)
#
# Paths are relative to the calling CMakeLists.txt; a folder stands for every
# header in it, those added later too.
function(veltrane_headers target scope)
    set(_root ${PROJECT_BINARY_DIR}/include/${target})
    file(REMOVE_RECURSE ${_root}) # no link left to a header that went
    foreach(_item IN LISTS ARGN)
        get_filename_component(_source ${_item} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        if(NOT EXISTS ${_source})
            message(FATAL_ERROR "veltrane_headers(${target}): no ${_source}")
        endif()
        file(RELATIVE_PATH _relative ${PROJECT_SOURCE_DIR} ${_source})
        get_filename_component(_folder ${_root}/${_relative} DIRECTORY)
        file(MAKE_DIRECTORY ${_folder})
        file(CREATE_LINK ${_source} ${_root}/${_relative} SYMBOLIC)
    endforeach()
    target_include_directories(${target} ${scope} ${_root})
endfunction()
