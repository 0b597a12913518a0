# Runs the updater install into a scratch home and checks what lands there.
#   cmake -DINSTALL_SCRIPT=... -DUPDATER=... -DHELPER=... -DHELPER_DESCRIPTION=... -DSCRATCH=... -P InstallUpdaterCheck.cmake

include("${CMAKE_CURRENT_LIST_DIR}/../../../tests/support/InstallChecks.cmake")

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")

set(install_command
    "${CMAKE_COMMAND}" "-DUPDATER=${UPDATER}" "-DHELPER=${HELPER}" "-DHELPER_DESCRIPTION=${HELPER_DESCRIPTION}"
    -P "${INSTALL_SCRIPT}")

function(check_installed folder)
  foreach(file IN ITEMS "${UPDATER}" "${HELPER}" "${HELPER_DESCRIPTION}")
    get_filename_component(name "${file}" NAME)
    expect_installed_copy("${file}" "${folder}/${name}")
  endforeach()
  # The program must stay executable, the helper beside it included.
  get_filename_component(program "${UPDATER}" NAME)
  execute_process(COMMAND "${folder}/${program}" RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_QUIET)
  if(NOT result EQUAL 1 OR NOT output MATCHES "^Usage: updater --product-sku SKU")
    message(FATAL_ERROR "the installed updater does not run (${result}): ${output}")
  endif()
endfunction()

# Twice into the default folder below HOME: the second install replaces the first.
foreach(round IN ITEMS first second)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env "HOME=${SCRATCH}" --unset=XDG_DATA_HOME ${install_command}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${round} install failed (${result}): ${output}")
  endif()
endforeach()
check_installed("${SCRATCH}/.local/share/Quorvel/updater")

# XDG_DATA_HOME wins over HOME.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "HOME=${SCRATCH}" "XDG_DATA_HOME=${SCRATCH}/data" ${install_command}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "install into XDG_DATA_HOME failed (${result}): ${output}")
endif()
check_installed("${SCRATCH}/data/Quorvel/updater")

# Without either there is nowhere to install: a clear failure.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=HOME --unset=XDG_DATA_HOME ${install_command}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0 OR NOT output MATCHES "no data folder")
  message(FATAL_ERROR "an install without a home did not fail clearly: ${output}")
endif()

file(REMOVE_RECURSE "${SCRATCH}")
message(STATUS "updater install checked")
