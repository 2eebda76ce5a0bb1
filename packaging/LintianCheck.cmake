# Builds the Debian package of the build tree into a folder of its own and runs lintian on it:
# any error or warning fails (informational tags and notes do not). CTest's PackagePassesLintian.
#
#   cmake -DBINARY_DIR=<build tree> -DLINTIAN=<lintian> -DOUT_DIR=<folder> -P LintianCheck.cmake
file(REMOVE_RECURSE ${OUT_DIR})
file(MAKE_DIRECTORY ${OUT_DIR})
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G DEB -B ${OUT_DIR}
                        --config ${BINARY_DIR}/CPackConfig.cmake
                WORKING_DIRECTORY ${BINARY_DIR}
                RESULT_VARIABLE failed OUTPUT_VARIABLE cpack_out ERROR_VARIABLE cpack_out)
if(failed)
  message(FATAL_ERROR "cpack failed:\n${cpack_out}")
endif()
file(GLOB debs ${OUT_DIR}/quolix_*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one package in ${OUT_DIR}, found: ${debs}")
endif()
execute_process(COMMAND ${LINTIAN} --fail-on error,warning --tag-display-limit 0 ${debs}
                RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("lintian ${debs}:\n${out}")
if(failed)
  message(FATAL_ERROR "lintian found errors or warnings in the package")
endif()
