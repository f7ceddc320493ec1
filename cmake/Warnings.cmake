# The warnings every target of the project is built with, gcc and clang alike.
# Set for the whole tree before its folders are added, so each target gets them;
# Qt, GoogleTest and Google Benchmark come in as system headers and stay quiet.
option(THSERVICE_WARNINGS_AS_ERRORS "Fail the build on any compiler warning" OFF)

add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion)
if(THSERVICE_WARNINGS_AS_ERRORS)
    add_compile_options(-Werror)
endif()
