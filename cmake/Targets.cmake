# zel_library(NAME SOURCES ... [LINK ...]): a static library whose headers lie in the current folder.
function(zel_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC .)
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
endfunction()

# zel_server(NAME SOURCES ... [LINK ...] [SCRIPT file.rgs] ...): a COM server. Its sources find the
# script as kRegistryScript in RegistryScript.h. The other arguments say what the DLL carries:
#   SHARED                     others may link against it
#   TYPELIB name ...           the libraries of src/typelib/name.idl; the first is registered
#   SCRIPT_ID number           the script, as that REGISTRY resource
#   STRINGS number=text ...
#   VERSION a.b.c.d            if not the project's
#   VERSION_TEXTS key=text ... beside or in place of those made from the name and that version
#   LANGUAGE hex               if not 0409
#   WINDOWS_EXPORTS name ...   beside the four entry points and what the sources mark for export
function(zel_server name)
    cmake_parse_arguments(ARG SHARED "SCRIPT;SCRIPT_ID;VERSION;LANGUAGE"
                          "SOURCES;LINK;TYPELIB;STRINGS;VERSION_TEXTS;WINDOWS_EXPORTS" ${ARGN})
    if(ARG_SHARED)
        add_library(${name} SHARED ${ARG_SOURCES})
    else()
        add_library(${name} MODULE ${ARG_SOURCES})
    endif()
    target_link_libraries(${name} PRIVATE com_server ${ARG_LINK})
    set_property(GLOBAL APPEND PROPERTY ZEL_SERVERS ${name})

    if(ARG_SCRIPT)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARG_SCRIPT})
        file(READ ${ARG_SCRIPT} script)
        file(CONFIGURE OUTPUT RegistryScript.h @ONLY
             CONTENT "inline constexpr const char* kRegistryScript = R\"(@script@)\";\n")
        target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
    endif()

    zel_finish_server(${name})
endfunction()
