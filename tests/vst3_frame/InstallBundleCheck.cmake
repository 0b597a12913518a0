# Runs the bundle install into a scratch HOME and checks what lands there.
#   cmake -DINSTALL_SCRIPT=... -DBUNDLE_DIR=... -DBUNDLE_NAME=... -DRESOURCES_DIR=... -DSCRATCH=... -P InstallBundleCheck.cmake

include("${CMAKE_CURRENT_LIST_DIR}/../support/InstallChecks.cmake")

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")

# The presets: a factory preset of the fixture's own.
set(presets "${SCRATCH}/shipped-presets")
file(WRITE "${presets}/Frame/Factory/Demo/Shipped" "factory v1")

set(install_command
    "${CMAKE_COMMAND}" "-DBUNDLE_DIR=${BUNDLE_DIR}" "-DBUNDLE_NAME=${BUNDLE_NAME}"
    "-DRESOURCES_DIR=${RESOURCES_DIR}" "-DPRESETS_DIR=${presets}" -P "${INSTALL_SCRIPT}")

function(install_into home)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env "HOME=${home}" --unset=XDG_DATA_HOME ${ARGN} ${install_command}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "install failed (${result}): ${output}")
  endif()
endfunction()

function(expect_file path content)
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "${path} is missing")
  endif()
  file(READ "${path}" actual)
  if(NOT actual STREQUAL content)
    message(FATAL_ERROR "${path} holds '${actual}', expected '${content}'")
  endif()
endfunction()

set(home "${SCRATCH}/home")
set(data "${home}/.local/share")
set(installed "${home}/.vst3/${BUNDLE_NAME}.vst3")
set(module "Contents/x86_64-linux/${BUNDLE_NAME}.so")

# An older install kept the resources inside the bundle and the plug-in wrote
# beside them: that user data moves out, the stale resources go.
file(WRITE "${installed}/Contents/Resources/frame.xml" "stale")
file(WRITE "${installed}/Contents/tmp/plugin.pref.xml" "old preferences")
file(WRITE "${installed}/Contents/User/plugin.playlist.xml" "old playlists")
file(WRITE "${installed}/Contents/preset/Frame/User/Mine/Old" "old user preset")

install_into("${home}")

expect_installed_copy("${BUNDLE_DIR}/${module}" "${installed}/${module}")

# The bundle holds the module and nothing else.
file(GLOB_RECURSE in_bundle LIST_DIRECTORIES false RELATIVE "${installed}" "${installed}/*")
if(NOT in_bundle STREQUAL module)
  message(FATAL_ERROR "the bundle holds more than its module: ${in_bundle}")
endif()

set(resources "${data}/Quorvel/${BUNDLE_NAME}/resources")
file(GLOB_RECURSE expected RELATIVE "${RESOURCES_DIR}" "${RESOURCES_DIR}/*")
foreach(file IN LISTS expected)
  if(NOT EXISTS "${resources}/${file}")
    message(FATAL_ERROR "resource ${file} was not installed into ${resources}")
  endif()
endforeach()
expect_file("${data}/Quorvel/Presets/Frame/Factory/Demo/Shipped" "factory v1")
expect_file("${data}/Quorvel/${BUNDLE_NAME}/tmp/plugin.pref.xml" "old preferences")
expect_file("${data}/Quorvel/${BUNDLE_NAME}/User/plugin.playlist.xml" "old playlists")
expect_file("${data}/Quorvel/Presets/Frame/User/Mine/Old" "old user preset")

# A reinstall refreshes what was shipped and keeps what the user made.
file(WRITE "${presets}/Frame/Factory/Demo/Shipped" "factory v2")
file(WRITE "${data}/Quorvel/Presets/Frame/User/Mine/New" "user preset")
file(WRITE "${data}/Quorvel/${BUNDLE_NAME}/tmp/plugin.pref.xml" "preferences")
file(WRITE "${data}/Quorvel/${BUNDLE_NAME}/tmp/plugin.prefmidi.xml" "assignments")
file(WRITE "${data}/Quorvel/${BUNDLE_NAME}/User/plugin.playlist.xml" "playlists")
file(WRITE "${resources}/sounddesignmode.txt" "a file of the user's beside the resources")
install_into("${home}")
expect_file("${data}/Quorvel/Presets/Frame/Factory/Demo/Shipped" "factory v2")
expect_file("${data}/Quorvel/Presets/Frame/User/Mine/New" "user preset")
expect_file("${data}/Quorvel/Presets/Frame/User/Mine/Old" "old user preset")
expect_file("${data}/Quorvel/${BUNDLE_NAME}/tmp/plugin.pref.xml" "preferences")
expect_file("${data}/Quorvel/${BUNDLE_NAME}/tmp/plugin.prefmidi.xml" "assignments")
expect_file("${data}/Quorvel/${BUNDLE_NAME}/User/plugin.playlist.xml" "playlists")
expect_file("${resources}/sounddesignmode.txt" "a file of the user's beside the resources")

# An absolute XDG_DATA_HOME is the program-data folder; a relative one is ignored.
set(other "${SCRATCH}/other")
install_into("${other}" "XDG_DATA_HOME=${SCRATCH}/xdg-data/")
if(NOT EXISTS "${SCRATCH}/xdg-data/Quorvel/${BUNDLE_NAME}/resources/frame.xml"
   OR NOT EXISTS "${SCRATCH}/xdg-data/Quorvel/Presets/Frame/Factory/Demo/Shipped"
   OR EXISTS "${other}/.local/share")
  message(FATAL_ERROR "XDG_DATA_HOME was not followed")
endif()
install_into("${other}" "XDG_DATA_HOME=relative/data")
if(NOT EXISTS "${other}/.local/share/Quorvel/${BUNDLE_NAME}/resources/frame.xml" OR EXISTS "relative/data")
  message(FATAL_ERROR "a relative XDG_DATA_HOME was not ignored")
endif()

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
