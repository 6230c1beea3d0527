# The settings with which ./dev builds libxml2 for Windows: the parser alone, as a static library.
foreach(feature C14N CATALOG DEBUG DOCB FTP HTML HTTP ICONV LEGACY LZMA MODULES PATTERN PROGRAMS
        PYTHON READER REGEXPS SCHEMAS SCHEMATRON TESTS WRITER XINCLUDE XPATH XPTR ZLIB)
    set(LIBXML2_WITH_${feature} OFF CACHE BOOL "")
endforeach()
set(BUILD_SHARED_LIBS OFF CACHE BOOL "")
set(CMAKE_BUILD_TYPE Release CACHE STRING "")
set(CMAKE_INSTALL_MESSAGE NEVER CACHE STRING "")
# Otherwise it starts clean-up threads, which would outlive an unloaded DLL.
set(CMAKE_C_FLAGS_RELEASE "-O2 -w -DLIBXML_STATIC -DLIBXML_STATIC_FOR_DLL" CACHE STRING "")
