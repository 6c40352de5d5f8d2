# Precompiled headers: the Qt and standard headers nearly every unit of the
# tree parses. Compiling one costs about as much as a dozen units save, so
# targets share them: the libraries built on ZRCore reuse one, test programs
# another and benchmark programs a third, each compiled by a host target whose
# flags and definitions every reusing target shares (GCC refuses a
# precompiled header built with a definition the unit lacks, or with -fPIC
# for a -fPIE unit).
#
# ZR_PCH=OFF builds without them, to check that every file includes what it uses.
option(ZR_PCH "Use precompiled headers" ON)

set(ZR_PCH_STD_HEADERS
    <algorithm> <atomic> <chrono> <cmath> <cstdint> <cstring> <functional> <map> <memory>
    <mutex> <optional> <string> <string_view> <unordered_map> <utility> <vector>)
set(ZR_PCH_QT_HEADERS
    <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QJsonArray>
    <QJsonDocument> <QJsonObject> <QJsonValue> <QList> <QMap> <QObject> <QPointer> <QString>
    <QStringList> <QThread> <QTimer> <QUrl> <QVariant>)

# True when <target> links <dependency>, directly or through other targets.
function(_zr_links target dependency out)
    set(found FALSE)
    set(queue ${target})
    set(seen)
    while(queue AND NOT found)
        list(POP_FRONT queue current)
        if(current IN_LIST seen OR NOT TARGET ${current})
            continue()
        endif()
        list(APPEND seen ${current})
        get_target_property(alias ${current} ALIASED_TARGET)
        if(alias)
            set(current ${alias})
        endif()
        get_target_property(type ${current} TYPE)
        set(deps)
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(direct ${current} LINK_LIBRARIES)
            if(direct)
                list(APPEND deps ${direct})
            endif()
        endif()
        get_target_property(iface ${current} INTERFACE_LINK_LIBRARIES)
        if(iface)
            list(APPEND deps ${iface})
        endif()
        foreach(dep IN LISTS deps)
            if(dep STREQUAL dependency)
                set(found TRUE)
            endif()
            list(APPEND queue ${dep})
        endforeach()
    endwhile()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# zr_precompile(<target> [HEADERS extra...] | REUSE_FROM <host>)
# Call after the target's links are set: the header list follows them.
function(zr_precompile target)
    cmake_parse_arguments(ARG "" "REUSE_FROM" "HEADERS" ${ARGN})
    if(NOT ZR_PCH)
        return()
    endif()
    if(ARG_REUSE_FROM)
        target_precompile_headers(${target} REUSE_FROM ${ARG_REUSE_FROM})
        # A program's moc unit is nearly always empty, and loading the header
        # would cost it more than everything else it does.
        get_target_property(type ${target} TYPE)
        get_target_property(binary_dir ${target} BINARY_DIR)
        if(type STREQUAL "EXECUTABLE")
            set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
                TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        endif()
        return()
    endif()
    set(headers ${ZR_PCH_STD_HEADERS})
    _zr_links(${target} Qt6::Core uses_qt)
    if(uses_qt)
        list(APPEND headers ${ZR_PCH_QT_HEADERS})
    endif()
    _zr_links(${target} fmt::fmt uses_fmt)
    if(uses_fmt)
        list(APPEND headers <fmt/format.h>)
    endif()
    list(APPEND headers ${ARG_HEADERS})
    # C units (none yet) must not get them; ">" inside the expression is escaped.
    set(cxx_headers)
    foreach(header IN LISTS headers)
        string(REPLACE ">" "$<ANGLE-R>" header "${header}")
        list(APPEND cxx_headers "$<$<COMPILE_LANGUAGE:CXX>:${header}>")
    endforeach()
    target_precompile_headers(${target} PRIVATE ${cxx_headers})
endfunction()

# zr_add_pch_host(<name> SOURCES ... LINK ... HEADERS ...)
# A program built only for its precompiled header: it links what every
# reusing program links, so its definitions are a subset of theirs.
function(zr_add_pch_host name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINK;HEADERS" ${ARGN})
    if(NOT ZR_PCH)
        return()
    endif()
    add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LINK})
    zr_precompile(${name} HEADERS ${ARG_HEADERS})
endfunction()

# zr_precompile_library(<target>): the shared header for a library built on
# ZRCore, its own for another library with units enough to repay it.
function(zr_precompile_library target)
    if(NOT ZR_PCH)
        return()
    endif()
    _zr_links(${target} ZRCore on_core)
    if(on_core)
        if(NOT TARGET zr_lib_pch)
            # Links ZRCore and nothing else: it has just the definitions
            # ZRCore gives every library built on it.
            file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/zr_lib_pch.cpp
                CONTENT "// Compiled only for its precompiled header.\n")
            add_library(zr_lib_pch SHARED EXCLUDE_FROM_ALL ${CMAKE_BINARY_DIR}/zr_lib_pch.cpp)
            set_target_properties(zr_lib_pch PROPERTIES DEFINE_SYMBOL "")
            target_link_libraries(zr_lib_pch PRIVATE ZRCore)
            zr_precompile(zr_lib_pch)
        endif()
        zr_precompile(${target} REUSE_FROM zr_lib_pch)
        return()
    endif()
    get_target_property(units ${target} SOURCES)
    list(FILTER units INCLUDE REGEX "\\.(cpp|c)$")
    list(LENGTH units count)
    if(count GREATER_EQUAL 10)
        zr_precompile(${target})
    endif()
endfunction()
