# Compiler cache shared by every clone and worktree of the tree, wherever it
# sits: ccache rewrites the paths under the source folder to relative ones, so
# two clones in different folders produce the same compile lines.
#
# Included before the first target: the launcher is a target property
# initialised from these variables.

# What the build records of its folders is the same in every clone, with or
# without the cache: __FILE__ is the path below the source folder (ccache
# hands the compiler "../src/..." paths, hence the second map), and debug
# information names the compile folder relative to the source folder, where
# a debugger finds the sources, and the sources relative to the compile
# folder. ccache hashes the compile folder through these maps too.
file(RELATIVE_PATH _zr_source_from_build ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
file(RELATIVE_PATH _zr_build_from_source ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
string(REGEX REPLACE "/$" "" _zr_source_from_build "${_zr_source_from_build}")
add_compile_options(-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=)
if(NOT _zr_source_from_build STREQUAL "")
    add_compile_options(-fmacro-prefix-map=${_zr_source_from_build}/=)
endif()
if(NOT _zr_build_from_source STREQUAL "")
    # Files a unit names by absolute path (those of a unity batch) are
    # recorded relative to the compile folder, as ccache's relative paths
    # are. GCC tries the last map first: the build folder's, which sits
    # inside the source folder, comes after.
    add_compile_options(-fdebug-prefix-map=${CMAKE_SOURCE_DIR}=${_zr_source_from_build}
        -fdebug-prefix-map=${CMAKE_BINARY_DIR}=${_zr_build_from_source})
endif()

option(ZR_CCACHE "Compile through ccache when it is installed" ON)
if(NOT ZR_CCACHE)
    return()
endif()
find_program(ZR_CCACHE_PROGRAM ccache)
find_program(ZR_ENV_PROGRAM env)
if(NOT ZR_CCACHE_PROGRAM OR NOT ZR_ENV_PROGRAM)
    return()
endif()

# pch_defines and time_macros let ccache serve units that use a precompiled
# header; the include_file_* entries let it trust the header CMake has just
# generated (its content is hashed all the same).
set(_zr_ccache_launcher ${ZR_ENV_PROGRAM}
    CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    ${ZR_CCACHE_PROGRAM})
set(CMAKE_C_COMPILER_LAUNCHER ${_zr_ccache_launcher})
set(CMAKE_CXX_COMPILER_LAUNCHER ${_zr_ccache_launcher})
