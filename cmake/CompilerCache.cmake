# Builds through ccache when it is installed, so a rebuild compiles only what
# changed, whatever folder the tree was cloned into. The cache itself lives
# outside the clone (ccache's own default, or CCACHE_DIR); its size cap is
# ccache's setting (CI sets CCACHE_MAXSIZE).
option(THSERVICE_CCACHE "Compile through ccache when it is installed" ON)

find_program(THSERVICE_CCACHE_PROGRAM ccache)
if(THSERVICE_CCACHE AND THSERVICE_CCACHE_PROGRAM)
    # base_dir makes the paths on each command line relative to the tree, so a
    # clone elsewhere hits the same entries. The precompiled headers need the
    # sloppiness: their time stamps and their __DATE__-style macros are not
    # part of what a compile means.
    set(CMAKE_CXX_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env
        CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
        CCACHE_NOHASHDIR=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${THSERVICE_CCACHE_PROGRAM})
    message(STATUS "Compiling through ${THSERVICE_CCACHE_PROGRAM}")
endif()
