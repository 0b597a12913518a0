# Building and installing VST3 bundles on Linux.
#
#   tf_add_vst3_bundle(<target> <bundle name>
#                      [SOURCES <files...>] [LIBS <libraries...>]
#                      [EXPORTS <extra symbols...>] [RESOURCES <folder>] [PRESETS <folder>]
#                      [NO_INSTALL])
#
# builds a MODULE library into the bundle layout
#   <build>/VST3/<bundle name>.vst3/Contents/x86_64-linux/<bundle name>.so
# The module shares its host's process with engine libraries and other plug-ins,
# so everything in it is hidden: only ModuleEntry, ModuleExit, GetPluginFactory and
# any EXPORTS are dynamic symbols, whatever the static libraries linked into it were
# compiled with. The module must define GetPluginFactory, InitModule and DeinitModule.
#
#   tf_vst3_bundle_resources(<target> <folder>)
#
# declares the folder whose content is installed as the plug-in's resource set.
# The bundle itself carries code only: the resource set goes to the user's program
# data, $XDG_DATA_HOME/Quorvel/<bundle name>/resources/, and a PRESETS folder into
# the presets root $XDG_DATA_HOME/Quorvel/Presets/ (see InstallBundle.cmake).
#
# The target tf_install_bundle installs every bundle not marked NO_INSTALL into
# ~/.vst3/ (the HOME of the user who runs it), with its resources and presets.
#
# Targets get the properties TF_VST3_BUNDLE_NAME and TF_VST3_BUNDLE_DIR, so tests
# can find a built bundle with $<TARGET_PROPERTY:<target>,TF_VST3_BUNDLE_DIR>.
#
#   tf_vst3_install_command(<variable> <target>)
#
# sets <variable> to the command that installs the bundle of <target> with its
# resources and presets (for the HOME it runs with): what the install target
# runs, and what a test that installs into a scratch HOME runs.

# Functions are global but variables are not: keep what they need in the cache.
set(TF_VST3_INSTALL_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/InstallBundle.cmake" CACHE INTERNAL "")
set(TF_VST3_BUNDLE_ROOT "${PROJECT_BINARY_DIR}/VST3" CACHE INTERNAL "")

if(NOT TARGET tf_install_bundle)
  add_custom_target(tf_install_bundle
      COMMENT "Installing the plug-in bundles into ~/.vst3")
endif()

function(tf_vst3_bundle_resources target folder)
  get_filename_component(folder "${folder}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  if(NOT IS_DIRECTORY "${folder}")
    message(FATAL_ERROR "tf_vst3_bundle_resources(${target}): ${folder} is not a folder")
  endif()
  set_target_properties(${target} PROPERTIES TF_VST3_RESOURCES_DIR "${folder}")
endfunction()

function(tf_vst3_install_command variable target)
  set(${variable}
      "${CMAKE_COMMAND}"
      "-DBUNDLE_DIR=$<TARGET_PROPERTY:${target},TF_VST3_BUNDLE_DIR>"
      "-DBUNDLE_NAME=$<TARGET_PROPERTY:${target},TF_VST3_BUNDLE_NAME>"
      "-DRESOURCES_DIR=$<TARGET_PROPERTY:${target},TF_VST3_RESOURCES_DIR>"
      "-DPRESETS_DIR=$<TARGET_PROPERTY:${target},TF_VST3_PRESETS_DIR>"
      -P "${TF_VST3_INSTALL_SCRIPT}"
      PARENT_SCOPE)
endfunction()

function(tf_add_vst3_bundle target bundle_name)
  cmake_parse_arguments(ARG "NO_INSTALL" "RESOURCES;PRESETS" "SOURCES;LIBS;EXPORTS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "tf_add_vst3_bundle(${target}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT bundle_name MATCHES "^[A-Za-z0-9_.+-]+$")
    message(FATAL_ERROR "tf_add_vst3_bundle(${target}): '${bundle_name}' is not a plain file name")
  endif()

  set(bundle_dir "${TF_VST3_BUNDLE_ROOT}/${bundle_name}.vst3")
  set(exports ModuleEntry ModuleExit GetPluginFactory ${ARG_EXPORTS})

  # The version script is what keeps the static libraries' symbols out of the
  # dynamic table; -fvisibility=hidden alone only covers our own objects.
  set(map_file "${CMAKE_CURRENT_BINARY_DIR}/${target}.map")
  list(JOIN exports ";\n    " export_lines)
  file(CONFIGURE OUTPUT "${map_file}"
       CONTENT "{\n  global:\n    ${export_lines};\n  local:\n    *;\n};\n")

  add_library(${target} MODULE ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE vst3 ${ARG_LIBS})
  set_target_properties(${target} PROPERTIES
      PREFIX ""
      OUTPUT_NAME "${bundle_name}"
      SUFFIX ".so"
      # $<0:> keeps multi-config generators from adding a configuration folder.
      LIBRARY_OUTPUT_DIRECTORY "${bundle_dir}/Contents/x86_64-linux$<0:>"
      C_VISIBILITY_PRESET hidden
      CXX_VISIBILITY_PRESET hidden
      VISIBILITY_INLINES_HIDDEN ON
      LINK_DEPENDS "${map_file}"
      TF_VST3_BUNDLE_NAME "${bundle_name}"
      TF_VST3_BUNDLE_DIR "${bundle_dir}")
  set(link_options "LINKER:--version-script=${map_file}")
  # The entry points live in a static library: pull them in by name.
  foreach(symbol IN LISTS exports)
    list(APPEND link_options "LINKER:--undefined=${symbol}")
  endforeach()
  # A missing symbol should fail the link, not the host's dlopen. Sanitizer
  # runtimes are resolved from the executable, so the check is left out there.
  if(NOT TF_SANITIZE AND NOT TF_TSAN AND NOT TF_RTSAN)
    list(APPEND link_options "LINKER:-z,defs")
  endif()
  target_link_options(${target} PRIVATE ${link_options})
  tf_warnings(${target})

  if(ARG_RESOURCES)
    tf_vst3_bundle_resources(${target} "${ARG_RESOURCES}")
  endif()
  if(ARG_PRESETS)
    get_filename_component(presets "${ARG_PRESETS}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    set_target_properties(${target} PROPERTIES TF_VST3_PRESETS_DIR "${presets}")
  endif()

  if(NOT ARG_NO_INSTALL)
    tf_vst3_install_command(install_command ${target})
    add_custom_target(${target}_install
        COMMAND ${install_command}
        DEPENDS ${target}
        COMMENT "Installing ${bundle_name}.vst3 into ~/.vst3"
        VERBATIM)
    add_dependencies(tf_install_bundle ${target}_install)
  endif()
endfunction()
