# Runs the bundle install into a scratch HOME and checks what lands there.
#   cmake -DINSTALL_SCRIPT=... -DBUNDLE_DIR=... -DBUNDLE_NAME=... -DRESOURCES_DIR=... -DSCRATCH=... -P InstallBundleCheck.cmake

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")

set(install_command
    "${CMAKE_COMMAND}" "-DBUNDLE_DIR=${BUNDLE_DIR}" "-DBUNDLE_NAME=${BUNDLE_NAME}"
    "-DRESOURCES_DIR=${RESOURCES_DIR}" -P "${INSTALL_SCRIPT}")

# Twice: the second install replaces the first.
foreach(round IN ITEMS first second)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env "HOME=${SCRATCH}" ${install_command}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${round} install failed (${result}): ${output}")
  endif()
endforeach()

set(installed "${SCRATCH}/.vst3/${BUNDLE_NAME}.vst3")
set(module "Contents/x86_64-linux/${BUNDLE_NAME}.so")
file(SHA256 "${BUNDLE_DIR}/${module}" built_hash)
if(NOT EXISTS "${installed}/${module}")
  message(FATAL_ERROR "no module installed at ${installed}/${module}")
endif()
file(SHA256 "${installed}/${module}" installed_hash)
if(NOT built_hash STREQUAL installed_hash)
  message(FATAL_ERROR "the installed module differs from the built one")
endif()
if(EXISTS "${installed}/${module}.installing")
  message(FATAL_ERROR "the staged copy was left behind")
endif()

file(GLOB_RECURSE expected RELATIVE "${RESOURCES_DIR}" "${RESOURCES_DIR}/*")
foreach(file IN LISTS expected)
  if(NOT EXISTS "${installed}/Contents/Resources/${file}")
    message(FATAL_ERROR "resource ${file} was not installed")
  endif()
endforeach()

# Without HOME there is nowhere to install: a clear failure, nothing written.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=HOME ${install_command}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0 OR NOT output MATCHES "HOME is not set")
  message(FATAL_ERROR "an install without HOME did not fail clearly: ${output}")
endif()

# A bundle that was never built is refused.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "HOME=${SCRATCH}"
                        "${CMAKE_COMMAND}" "-DBUNDLE_DIR=${SCRATCH}/Missing.vst3" -DBUNDLE_NAME=Missing
                        -P "${INSTALL_SCRIPT}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0 OR EXISTS "${SCRATCH}/.vst3/Missing.vst3")
  message(FATAL_ERROR "a missing bundle was not refused: ${output}")
endif()

file(REMOVE_RECURSE "${SCRATCH}")
message(STATUS "bundle install checked")
