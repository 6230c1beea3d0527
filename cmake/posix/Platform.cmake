# The second half of zel_server: the library exports its entry points alone, and is registered in
# the build tree once it is built.
function(zel_finish_server name)
    set(exports ${PROJECT_SOURCE_DIR}/cmake/Server.map)
    target_link_options(${name} PRIVATE LINKER:--version-script=${exports})
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${exports})
    add_custom_command(TARGET ${name} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E env --unset=ZELFDT_REGISTRY
                $<TARGET_FILE:zelregsvr> $<TARGET_FILE:${name}>)
    add_dependencies(${name} zelregsvr)
endfunction()
