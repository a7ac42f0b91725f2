add_compile_options(-Wall -Wextra -Wpedantic -Wshadow)
# CI builds with warnings as errors: the tree is clean for the set above.
if(VANDREL_WERROR)
    add_compile_options(-Werror)
    # GCC's sanitizer instrumentation makes -Wstringop-overflow report writes
    # into QByteArray data as writes past its header; a warning, not an error.
    if(VANDREL_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        add_compile_options(-Wno-error=stringop-overflow)
    endif()
endif()
