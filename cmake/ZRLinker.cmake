# The linker. GNU ld takes two to three times as long as lld or mold to link a
# library or test program with its debug information, and the tree links
# well over a hundred of them. ZR_LINKER picks one: "auto" (default) takes
# lld, then mold, when the compiler can link with it, else the compiler's
# default; "system" keeps the default; a name ("lld", "mold", "gold", "bfd")
# asks for that one. (lld rather than mold first: mold finishes its work in
# a forked process, which hides its CPU time from a build's measurement.)
#
# Included before the first target.

set(ZR_LINKER auto CACHE STRING "Linker: auto, system, lld, mold, gold or bfd")
set_property(CACHE ZR_LINKER PROPERTY STRINGS auto system lld mold gold bfd)

include(CheckLinkerFlag)

# Sets <out> to TRUE when the C++ compiler links a program with -fuse-ld=<name>.
function(_zr_linker_works name out)
    check_linker_flag(CXX -fuse-ld=${name} ZR_LINKER_${name}_WORKS)
    set(${out} ${ZR_LINKER_${name}_WORKS} PARENT_SCOPE)
endfunction()

if(ZR_LINKER STREQUAL "system")
    set(_zr_linker)
elseif(ZR_LINKER STREQUAL "auto")
    set(_zr_linker)
    foreach(candidate IN ITEMS lld mold)
        _zr_linker_works(${candidate} works)
        if(works)
            set(_zr_linker ${candidate})
            break()
        endif()
    endforeach()
else()
    _zr_linker_works(${ZR_LINKER} works)
    if(NOT works)
        message(FATAL_ERROR "ZR_LINKER=${ZR_LINKER}: the compiler cannot link with -fuse-ld=${ZR_LINKER}")
    endif()
    set(_zr_linker ${ZR_LINKER})
endif()

if(_zr_linker)
    add_link_options(-fuse-ld=${_zr_linker})
    message(STATUS "Linker: ${_zr_linker}")
else()
    message(STATUS "Linker: the compiler's default")
endif()
