# Target helpers shared by every library, module, program and test of the tree.
#
# Sources are collected from the target's folder so that each area can grow
# without touching the build files; a nested folder that builds a target of its
# own is excluded with EXCLUDE.

function(_zr_collect_sources out dir)
    cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
        ${dir}/*.cpp ${dir}/*.c ${dir}/*.h ${dir}/*.qrc)
    foreach(ex IN LISTS ARG_EXCLUDE)
        list(FILTER srcs EXCLUDE REGEX "^${dir}/${ex}/")
    endforeach()
    set(${out} ${srcs} PARENT_SCOPE)
endfunction()

function(_zr_qt_target name)
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()

# zr_add_library(<name> EXPORT <MACRO_PREFIX> [EXCLUDE dirs...] [LINK libs...] [PRIVATE_LINK libs...])
# A shared library with hidden visibility; <MACRO_PREFIX>_LIBRARY is defined
# while building it so its Global header exports instead of imports.
function(zr_add_library name)
    cmake_parse_arguments(ARG "" "EXPORT" "EXCLUDE;LINK;PRIVATE_LINK" ${ARGN})
    _zr_collect_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR} EXCLUDE ${ARG_EXCLUDE})
    list(FILTER srcs INCLUDE REGEX "\\.(cpp|c|h|qrc)$")
    set(units ${srcs})
    list(FILTER units INCLUDE REGEX "\\.(cpp|c)$")
    if(NOT units)
        # A library whose areas are still to come links as an empty unit.
        set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
        file(WRITE ${stub} "")
        list(APPEND srcs ${stub})
    endif()
    add_library(${name} SHARED ${srcs})
    _zr_qt_target(${name})
    target_compile_definitions(${name} PRIVATE ${ARG_EXPORT}_LIBRARY)
    target_link_libraries(${name} PUBLIC ${ARG_LINK} PRIVATE ${ARG_PRIVATE_LINK})
    # Calls between a library's own exported functions are bound when it is
    # linked, not looked up through every loaded library when it is loaded.
    # Safe because everything built on Qt compiles with -fPIC, as Qt's own
    # libraries (built the same way) require.
    target_link_options(${name} PRIVATE LINKER:-Bsymbolic-functions)
    zr_precompile_library(${name})
    zr_unity(${name})
endfunction()

# zr_add_program(<name> [EXCLUDE dirs...] [LINK libs...])
function(zr_add_program name)
    cmake_parse_arguments(ARG "" "" "EXCLUDE;LINK" ${ARGN})
    _zr_collect_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR} EXCLUDE ${ARG_EXCLUDE})
    add_executable(${name} ${srcs})
    _zr_qt_target(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LINK})
endfunction()
