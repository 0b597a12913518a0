# Copies one built bundle and its resources into the user's ~/.vst3/.
#   cmake -DBUNDLE_DIR=<built bundle> -DBUNDLE_NAME=<name> [-DRESOURCES_DIR=<folder>] -P InstallBundle.cmake

if("$ENV{HOME}" STREQUAL "")
  message(FATAL_ERROR "HOME is not set: there is no ~/.vst3 to install into")
endif()

set(module "Contents/x86_64-linux/${BUNDLE_NAME}.so")
if(NOT EXISTS "${BUNDLE_DIR}/${module}")
  message(FATAL_ERROR "No built module at ${BUNDLE_DIR}/${module}")
endif()

set(destination "$ENV{HOME}/.vst3/${BUNDLE_NAME}.vst3")
file(MAKE_DIRECTORY "${destination}/Contents/x86_64-linux")

# A running host may have the installed module mapped. Writing into that file
# would change the code under it; a new file renamed over the old name leaves the
# mapped copy alone until the host unloads it.
set(staged "${destination}/${module}.installing")
file(COPY_FILE "${BUNDLE_DIR}/${module}" "${staged}")
file(RENAME "${staged}" "${destination}/${module}")

if(NOT "${RESOURCES_DIR}" STREQUAL "")
  if(NOT IS_DIRECTORY "${RESOURCES_DIR}")
    message(FATAL_ERROR "Resources folder ${RESOURCES_DIR} does not exist")
  endif()
  file(COPY "${RESOURCES_DIR}/" DESTINATION "${destination}/Contents/Resources")
endif()

message(STATUS "Installed ${BUNDLE_NAME}.vst3 into ${destination}")
