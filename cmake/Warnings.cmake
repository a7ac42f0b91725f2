add_compile_options(-Wall -Wextra -Wpedantic -Wshadow)
# CI builds with warnings as errors: the tree is clean for the set above.
if(VANDREL_WERROR)
    add_compile_options(-Werror)
endif()
