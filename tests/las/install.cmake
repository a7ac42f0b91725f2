# Installs the LAS reader of the export tests (las-js, pinned by
# package-lock.json) into DIR, where the build copied the package files.
# Run by ctest before tst_exports; it needs npm and the npm registry.
if(NOT NPM)
    message(FATAL_ERROR "npm was not found when the build was configured; the LAS reader check of tst_exports "
                        "needs Node.js and npm on the PATH (then configure again)")
endif()
execute_process(
    COMMAND "${NPM}" ci --prefix "${DIR}" --no-audit --no-fund
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "npm ci of the LAS reader in ${DIR} failed (${result}):\n${output}")
endif()
message(STATUS "LAS reader installed in ${DIR}")
