# zel_library(NAME SOURCES ... [LINK ...]): a static library whose headers lie in the current folder.
function(zel_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC .)
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
endfunction()

# zel_server(NAME SOURCES ... [SCRIPT file.rgs] [LINK ...]): a COM server, registered once it is
# built. Its sources find the script as kRegistryScript in RegistryScript.h.
function(zel_server name)
    cmake_parse_arguments(ARG "" "SCRIPT" "SOURCES;LINK" ${ARGN})
    add_library(${name} MODULE ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE com_server ${ARG_LINK})
    set_property(GLOBAL APPEND PROPERTY ZEL_SERVERS ${name})

    if(ARG_SCRIPT)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARG_SCRIPT})
        file(READ ${ARG_SCRIPT} script)
        file(CONFIGURE OUTPUT RegistryScript.h @ONLY
             CONTENT "inline constexpr const char* kRegistryScript = R\"(@script@)\";\n")
        target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
    endif()

    set(exports ${PROJECT_SOURCE_DIR}/cmake/Server.map)
    target_link_options(${name} PRIVATE LINKER:--version-script=${exports})
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${exports})
    add_custom_command(TARGET ${name} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E env --unset=ZELFDT_REGISTRY
                $<TARGET_FILE:zelregsvr> $<TARGET_FILE:${name}>)
    add_dependencies(${name} zelregsvr)
endfunction()
