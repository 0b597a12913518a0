# Copies the updater, its helper and the helper's description into the user's
# data folder: $XDG_DATA_HOME/Quorvel/updater, or ~/.local/share/Quorvel/updater.
#   cmake -DUPDATER=<program> -DHELPER=<helper> -DHELPER_DESCRIPTION=<plist> -P InstallUpdater.cmake

if(NOT "$ENV{XDG_DATA_HOME}" STREQUAL "" AND IS_ABSOLUTE "$ENV{XDG_DATA_HOME}")
  set(data_home "$ENV{XDG_DATA_HOME}")
elseif(NOT "$ENV{HOME}" STREQUAL "")
  set(data_home "$ENV{HOME}/.local/share")
else()
  message(FATAL_ERROR "Neither XDG_DATA_HOME nor HOME is set: there is no data folder to install into")
endif()

foreach(file IN ITEMS "${UPDATER}" "${HELPER}" "${HELPER_DESCRIPTION}")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "Nothing built at ${file}")
  endif()
endforeach()

set(destination "${data_home}/Quorvel/updater")
file(MAKE_DIRECTORY "${destination}")

# A running updater or helper keeps its program file: a new file renamed over
# the old name leaves the running copy alone.
foreach(file IN ITEMS "${UPDATER}" "${HELPER}" "${HELPER_DESCRIPTION}")
  get_filename_component(name "${file}" NAME)
  file(COPY_FILE "${file}" "${destination}/${name}.installing")
  file(RENAME "${destination}/${name}.installing" "${destination}/${name}")
endforeach()

message(STATUS "Installed the updater into ${destination}")
