# What the Windows build has of its own: run-time DLLs, type libraries, resources and exports.
enable_language(RC)
add_compile_definitions(NOMINMAX WIN32_LEAN_AND_MEAN LIBXML_STATIC)
# Without a futex, the C++ library's semaphore can miss a release that comes just as it starts to
# wait. A stop callback that runs on another thread signals its end through one, and whoever takes
# the callback down waits for it: an abort could then leave a sleeping worker stuck until some
# unrelated wake-up frees it. The system's semaphores miss nothing. They change the layout of stop
# callbacks, so clients of the installed libraries build with them too.
set(ZEL_ABI_DEFINITIONS _GLIBCXX_USE_POSIX_SEMAPHORE=1)
add_compile_definitions(${ZEL_ABI_DEFINITIONS})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
set(CMAKE_SHARED_LIBRARY_PREFIX "")
set(CMAKE_SHARED_MODULE_PREFIX "")

# All modules of a process share one C++ run time, or a thrown text could not pass between them.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(libgcc libgcc_s_seh-1.dll)
else()
    set(libgcc libgcc_s_dw2-1.dll)
    # Real numbers then round as they do in the builds that are tested.
    add_compile_options(-msse2 -mfpmath=sse -mstackrealign)
endif()
file(MAKE_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
foreach(dll ${libgcc} libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${CMAKE_STRIP} -o ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${dll} ${path}
        COMMAND_ERROR_IS_FATAL ANY)
    list(APPEND ZEL_RUNTIME_DLLS ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${dll})
endforeach()

# widl reads the libraries that ours refer to. Wine's serve for both processors.
find_path(ZEL_SYSTEM_TYPELIBS stdole2.tlb PATHS /usr/lib/*/wine/x86_64-windows
    NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# Compiles src/typelib/NAME.idl into the given file.
function(zel_type_library name file)
    set(idl ${PROJECT_SOURCE_DIR}/src/typelib)
    file(GLOB all_idl ${idl}/*.idl)
    math(EXPR bits "${CMAKE_SIZEOF_VOID_P} * 8")
    add_custom_command(OUTPUT ${file}
        COMMAND ${WIDL} --nostdinc -I ${idl} -D ZEL_TYPE_LIBRARY --win${bits} -L ${ZEL_SYSTEM_TYPELIBS}
                -L ${PROJECT_BINARY_DIR} -L ${CMAKE_CURRENT_BINARY_DIR}
                -t -o ${file} ${idl}/${name}.idl
        DEPENDS ${all_idl} ${ARGN})
endfunction()

# widl looks for an imported library under the name of its DLL, but reads a bare one as well.
zel_type_library(fdt100 ${PROJECT_BINARY_DIR}/fdt100.dll)
add_custom_target(imported_typelibs DEPENDS ${PROJECT_BINARY_DIR}/fdt100.dll)

# The second half of zel_server, whose arguments it sees.
function(zel_finish_server name)
    set(base ${CMAKE_CURRENT_BINARY_DIR}/${name})
    set(pair "^([^=]+)=(.*)$")

    # The first library is the registered one. Those after it find it under the DLL's name.
    set(index 0)
    foreach(library ${ARG_TYPELIB})
        math(EXPR index "${index} + 1")
        if(index EQUAL 1)
            set(file ${base}.tlb)
            zel_type_library(${library} ${file} imported_typelibs)
            add_custom_command(OUTPUT ${base}.dll COMMAND ${CMAKE_COMMAND} -E copy ${file} ${base}.dll
                DEPENDS ${file})
        else()
            set(file ${CMAKE_CURRENT_BINARY_DIR}/${library}.tlb)
            zel_type_library(${library} ${file} imported_typelibs ${base}.dll)
        endif()
        string(APPEND resources "${index} TYPELIB \"${file}\"\n")
        list(APPEND embedded ${file})
    endforeach()
    if(ARG_SCRIPT_ID)
        cmake_path(ABSOLUTE_PATH ARG_SCRIPT)
        string(APPEND resources "${ARG_SCRIPT_ID} REGISTRY \"${ARG_SCRIPT}\"\n")
        list(APPEND embedded ${ARG_SCRIPT})
    endif()
    list(TRANSFORM ARG_STRINGS REPLACE ${pair} "STRINGTABLE { \\1 \"\\2\" }\n")
    string(APPEND resources ${ARG_STRINGS})

    if(NOT ARG_VERSION)
        set(ARG_VERSION ${PROJECT_VERSION}.0)
    endif()
    if(NOT ARG_LANGUAGE)
        set(ARG_LANGUAGE 0409)
    endif()
    math(EXPR language "0x${ARG_LANGUAGE} & 0x3FF")
    math(EXPR sublanguage "0x${ARG_LANGUAGE} >> 10")
    string(REPLACE . , version ${ARG_VERSION})
    set(texts
        "FileDescription=${name} Module" "FileVersion=V${PROJECT_VERSION} (Release)"
        "InternalName=${name}" "OriginalFilename=${name}.DLL"
        "ProductName=${name} Module" "ProductVersion=V${PROJECT_VERSION} (Release)")
    foreach(text ${ARG_VERSION_TEXTS})
        string(REGEX MATCH "^[^=]+=" key "${text}")
        list(FILTER texts EXCLUDE REGEX "^${key}")
        list(APPEND texts "${text}")
    endforeach()
    list(TRANSFORM texts REPLACE ${pair} "            VALUE \"\\1\", \"\\2\"\n")
    string(CONCAT values ${texts})

    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/Server.rc.in ${base}.rc @ONLY)
    set_source_files_properties(${base}.rc PROPERTIES OBJECT_DEPENDS "${embedded}")

    # The linker finds the decorated 32-bit functions behind these plain names.
    string(JOIN "\n" exports
        DllCanUnloadNow DllGetClassObject DllRegisterServer DllUnregisterServer
        ${ARG_WINDOWS_EXPORTS})
    file(CONFIGURE OUTPUT ${base}.def CONTENT "EXPORTS\n${exports}\n")
    target_link_options(${name} PRIVATE LINKER:--enable-stdcall-fixup)

    target_sources(${name} PRIVATE ${base}.rc ${base}.def)
endfunction()
