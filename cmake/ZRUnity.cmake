# Unity builds: the units of a library or test program are compiled in
# batches, each batch one translation unit. At -O2 -g most of a unit's time
# goes to generating code for the inline and template functions of the Qt and
# standard headers it uses, once per unit; a batch generates each of them once.
#
# ZR_UNITY=OFF compiles every file on its own (what a developer's edit-compile
# cycle wants, and a check that every file stands alone); ZR_UNITY_BATCH sets
# how many files a batch holds.
#
# In a batch, the files share one translation unit: what one file declares
# file-local (an anonymous namespace, a static function, a using-directive, a
# macro) is visible to the files after it. File-local helpers therefore live
# in a namespace named after the file, or have names no other file of the
# target uses (README.md, "Build times").
option(ZR_UNITY "Compile the units of each library and test program in batches" ON)
set(ZR_UNITY_BATCH 8 CACHE STRING "Files per unity batch")

# zr_unity(<target>): compile <target>'s units in batches when ZR_UNITY is on.
# Units with properties of their own (definitions, options) stay on their own.
function(zr_unity target)
    if(NOT ZR_UNITY)
        return()
    endif()
    set_target_properties(${target} PROPERTIES
        UNITY_BUILD ON UNITY_BUILD_MODE BATCH UNITY_BUILD_BATCH_SIZE ${ZR_UNITY_BATCH})
    # GCC takes the files a batch includes for headers and warns of each class
    # that uses a file-local type, which is right in a source file; a build
    # with ZR_UNITY=OFF still warns of such a class in a real header.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()
