# Installs one built bundle for the user who runs it.
#   cmake -DBUNDLE_DIR=<built bundle> -DBUNDLE_NAME=<name> [-DRESOURCES_DIR=<folder>] [-DPRESETS_DIR=<folder>]
#         -P InstallBundle.cmake
#
#   module     ~/.vst3/<name>.vst3/Contents/x86_64-linux/<name>.so
#   resources  <data>/Quorvel/<name>/resources/   (the last resource folder the plug-in searches)
#   presets    <data>/Quorvel/Presets/            (the presets root the plug-in prefers)
# where <data> is $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
#
# The bundle holds code only: the plug-in may find it read-only, and everything it
# writes (tmp/, User/, the catalogue, user presets) lands beside the resources or
# in the presets root. A reinstall copies the shipped files over the old ones and
# deletes nothing there, so the user's presets, preferences and playlists stay.

if("$ENV{HOME}" STREQUAL "")
  message(FATAL_ERROR "HOME is not set: there is no ~/.vst3 to install into")
endif()

set(module "Contents/x86_64-linux/${BUNDLE_NAME}.so")
if(NOT EXISTS "${BUNDLE_DIR}/${module}")
  message(FATAL_ERROR "No built module at ${BUNDLE_DIR}/${module}")
endif()
foreach(folder IN ITEMS RESOURCES_DIR PRESETS_DIR)
  if(NOT "${${folder}}" STREQUAL "" AND NOT IS_DIRECTORY "${${folder}}")
    message(FATAL_ERROR "${folder} ${${folder}} does not exist")
  endif()
endforeach()

set(data_home "$ENV{XDG_DATA_HOME}")
if(NOT data_home MATCHES "^/")
  set(data_home "$ENV{HOME}/.local/share")
endif()
string(REGEX REPLACE "/+$" "" data_home "${data_home}")
set(product_data "${data_home}/Quorvel/${BUNDLE_NAME}")
set(presets_root "${data_home}/Quorvel/Presets")

set(destination "$ENV{HOME}/.vst3/${BUNDLE_NAME}.vst3")
file(MAKE_DIRECTORY "${destination}/Contents/x86_64-linux")

# Copies every file of from into to that to does not have yet: user data an older
# layout kept inside the bundle moves out without overwriting newer data.
function(move_missing_files from to)
  if(NOT IS_DIRECTORY "${from}")
    return()
  endif()
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${from}" "${from}/*")
  foreach(file IN LISTS files)
    if(NOT EXISTS "${to}/${file}")
      get_filename_component(parent "${to}/${file}" DIRECTORY)
      file(MAKE_DIRECTORY "${parent}")
      file(COPY_FILE "${from}/${file}" "${to}/${file}")
    endif()
  endforeach()
  file(REMOVE_RECURSE "${from}")
endfunction()

# Copies every file of from over its namesake in to, by content (a time stamp
# says nothing about a changed file), and deletes nothing in to.
function(copy_shipped_files from to)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${from}" "${from}/*")
  foreach(file IN LISTS files)
    get_filename_component(parent "${to}/${file}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(COPY_FILE "${from}/${file}" "${to}/${file}" ONLY_IF_DIFFERENT)
  endforeach()
endfunction()

# Older installs put the resources inside the bundle, and the plug-in wrote beside
# them. Left there they would be found before the program-data copy.
move_missing_files("${destination}/Contents/tmp" "${product_data}/tmp")
move_missing_files("${destination}/Contents/User" "${product_data}/User")
move_missing_files("${destination}/Contents/preset" "${presets_root}")
file(REMOVE_RECURSE "${destination}/Contents/Resources")

# A running host may have the installed module mapped. Writing into that file
# would change the code under it; a new file renamed over the old name leaves the
# mapped copy alone until the host unloads it.
set(staged "${destination}/${module}.installing")
file(COPY_FILE "${BUNDLE_DIR}/${module}" "${staged}")
file(RENAME "${staged}" "${destination}/${module}")

if(NOT "${RESOURCES_DIR}" STREQUAL "")
  copy_shipped_files("${RESOURCES_DIR}" "${product_data}/resources")
  message(STATUS "Installed the ${BUNDLE_NAME} resources into ${product_data}/resources")
endif()

if(NOT "${PRESETS_DIR}" STREQUAL "")
  copy_shipped_files("${PRESETS_DIR}" "${presets_root}")
  message(STATUS "Installed the ${BUNDLE_NAME} presets into ${presets_root}")
endif()

message(STATUS "Installed ${BUNDLE_NAME}.vst3 into ${destination}")
