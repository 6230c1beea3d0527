# An installation: the servers, the tools, the data, and a CMake package for clients.
get_property(servers GLOBAL PROPERTY ZEL_SERVERS)
if(WIN32)
    install(TARGETS ${servers} zelframe RUNTIME DESTINATION bin LIBRARY DESTINATION bin)
    install(FILES ${ZEL_RUNTIME_DLLS} DESTINATION bin)
    set(client_libraries com zelruntime os text)
    set(system_libraries "")
else()
    install(TARGETS ${servers} zelruntime zelframe zelregsvr zelsim
        RUNTIME DESTINATION bin LIBRARY DESTINATION lib)
    set(client_libraries com os text)
    set(system_libraries "\${prefix}/lib/libzelruntime.so")

    # The registry holds full paths, so a staged installation is registered once it is in place.
    foreach(server ${servers})
        install(CODE "if(NOT DEFINED ENV{DESTDIR})
            execute_process(COMMAND_ERROR_IS_FATAL ANY COMMAND \${CMAKE_INSTALL_PREFIX}/bin/zelregsvr
                            \${CMAKE_INSTALL_PREFIX}/lib/$<TARGET_FILE_NAME:${server}>)
        endif()")
    endforeach()
endif()

install(DIRECTORY data/ DESTINATION share/zelfdt)

# The interfaces, and the COM layer with what it stands on.
file(GLOB headers src/typelib/*.h)
install(FILES ${headers} ${ZEL_INTERFACE_HEADERS} DESTINATION include/zelfdt)
install(FILES src/platform/xml/DomInterfaceIds.h DESTINATION include/zelfdt/xml)
set(include_directories "\${prefix}/include/zelfdt")
foreach(folder text os com com/${ZEL_PLATFORM} os/${ZEL_PLATFORM} xml/${ZEL_PLATFORM})
    file(GLOB headers src/platform/${folder}/*.h)
    install(FILES ${headers} DESTINATION include/zelfdt/${folder})
    list(APPEND include_directories "\${prefix}/include/zelfdt/${folder}")
endforeach()

install(TARGETS ${client_libraries} ARCHIVE DESTINATION lib/zelfdt)
list(TRANSFORM client_libraries REPLACE "(.+)" "\${prefix}/lib/zelfdt/lib\\1.a")
configure_file(cmake/ZelFDTConfig.cmake.in ZelFDTConfig.cmake @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/ZelFDTConfig.cmake DESTINATION lib/cmake/ZelFDT)
