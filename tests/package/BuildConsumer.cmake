# Installs the package into PACKAGE_PREFIX, then configures and builds the consumer project
# against it in CONSUMER_BUILD (a fresh folder each time, so that nothing of a last run is used).
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}")
  endif()
endfunction()

# The README shows the consumer's CMakeLists.txt as it is.
file(READ ${CONSUMER_SOURCE}/CMakeLists.txt consumer_lists)
file(READ ${README} readme)
string(FIND "${readme}" "${consumer_lists}" at)
if(at LESS 0)
  message(FATAL_ERROR "README.md does not show ${CONSUMER_SOURCE}/CMakeLists.txt as it is")
endif()

file(REMOVE_RECURSE ${PACKAGE_PREFIX} ${CONSUMER_BUILD})
run(${CMAKE_COMMAND} --install ${PROJECT_BUILD} --prefix ${PACKAGE_PREFIX})
run(${CMAKE_COMMAND} -S ${CONSUMER_SOURCE} -B ${CONSUMER_BUILD} -G ${GENERATOR}
    -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
    -DCMAKE_PREFIX_PATH=${PACKAGE_PREFIX})
run(${CMAKE_COMMAND} --build ${CONSUMER_BUILD})
