# One folder, one target: a library's sources live in <folder>/src (headers are
# public from there), its tests in <folder>/tests. Globbing keeps parallel work
# on different files from colliding in shared list files.

option(TF_WERROR "Treat the compiler's warnings in our own targets as errors (on in CI)" OFF)
set(TF_WARNINGS -Wall -Wextra)
if(TF_WERROR)
  list(APPEND TF_WARNINGS -Werror)
endif()
# GCC's flow analysis misreads sanitizer instrumentation (Boost.Signals2's
# optional group key is reported as used uninitialised); the plain build keeps
# the warning, so nothing goes unchecked.
if((TF_SANITIZE OR TF_TSAN) AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND TF_WARNINGS -Wno-maybe-uninitialized)
endif()
set(TF_TEST_HOME "${PROJECT_BINARY_DIR}/test-home")

function(tf_warnings target)
  target_compile_options(${target} PRIVATE ${TF_WARNINGS})
endfunction()

# tf_alias(<target>): tf::<name> for a library, so that a parent project names
# our libraries unambiguously; a leading "tf_" is not repeated (tf_juce -> tf::juce).
function(tf_alias target)
  string(REGEX REPLACE "^tf_" "" name "${target}")
  add_library(tf::${name} ALIAS ${target})
endfunction()

# tf_add_library(<name> [SRC_DIR <dir>] [PUBLIC <libs...>] [PRIVATE <libs...>])
function(tf_add_library name)
  cmake_parse_arguments(ARG "" "SRC_DIR" "PUBLIC;PRIVATE" ${ARGN})
  if(NOT ARG_SRC_DIR)
    set(ARG_SRC_DIR "${CMAKE_CURRENT_SOURCE_DIR}/src")
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${ARG_SRC_DIR}/*.cpp" "${ARG_SRC_DIR}/*.h" "${ARG_SRC_DIR}/*.hpp")
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(NOT sources)
    message(FATAL_ERROR "tf_add_library(${name}): no .cpp file in ${ARG_SRC_DIR}")
  endif()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${ARG_SRC_DIR}/*.h" "${ARG_SRC_DIR}/*.hpp")
  add_library(${name} STATIC ${sources} ${headers})
  target_include_directories(${name} PUBLIC "$<BUILD_INTERFACE:${ARG_SRC_DIR}>")
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  tf_warnings(${name})
  tf_alias(${name})
endfunction()

# tf_add_support_library(<name> <folder> [ALIAS] [PUBLIC <libs...>] [PRIVATE <libs...>])
# A static library of the sources in <folder>, below the current source folder,
# which its users include as "<folder>/<header>"; ALIAS adds its tf:: name.
function(tf_add_support_library name folder)
  cmake_parse_arguments(ARG "ALIAS" "" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  tf_warnings(${name})
  if(ARG_ALIAS)
    tf_alias(${name})
  endif()
endfunction()

# tf_add_to_threads_suites(<targets...>): what `ctest -L threads` runs needs these
# built. The target threads_suites builds the suites that run threads of their own
# (label "threads") and nothing else, for the ThreadSanitizer build.
function(tf_add_to_threads_suites)
  if(NOT TARGET threads_suites)
    add_custom_target(threads_suites)
  endif()
  add_dependencies(threads_suites ${ARGN})
endfunction()

# tf_add_layer(<name> [SRC_DIR <dir>] [FOLDERS <folders...>] [FILES <files...>]
#              [EXCLUDE <files...>] [QUALIFIED <folders...>] [PUBLIC <libs...>] [PRIVATE <libs...>])
# One layer of a library whose source folder holds several layers: its sources
# are the named folders (recursively) and files under SRC_DIR, but the EXCLUDE
# files. Its headers are reached only through an include folder of its own in
# the build tree, which links each of them under its path below SRC_DIR: a
# layer's code sees its own headers and those of the layers it links, nothing
# else, so an include that runs back up the layers fails to build. The headers
# of a QUALIFIED folder are linked under their path from the project's root
# instead (jucequorvellib/src/Preset/...), where another library has a folder
# of the same name.
function(tf_add_layer name)
  cmake_parse_arguments(ARG "" "SRC_DIR" "FOLDERS;FILES;EXCLUDE;QUALIFIED;PUBLIC;PRIVATE" ${ARGN})
  if(NOT ARG_SRC_DIR)
    set(ARG_SRC_DIR "${CMAKE_CURRENT_SOURCE_DIR}/src")
  endif()
  set(files)
  foreach(folder IN LISTS ARG_FOLDERS)
    if(NOT IS_DIRECTORY "${ARG_SRC_DIR}/${folder}")
      message(FATAL_ERROR "tf_add_layer(${name}): no folder ${ARG_SRC_DIR}/${folder}")
    endif()
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${ARG_SRC_DIR}/${folder}/*.cpp" "${ARG_SRC_DIR}/${folder}/*.h")
    list(APPEND files ${found})
  endforeach()
  foreach(file IN LISTS ARG_FILES)
    if(NOT EXISTS "${ARG_SRC_DIR}/${file}")
      message(FATAL_ERROR "tf_add_layer(${name}): no file ${ARG_SRC_DIR}/${file}")
    endif()
    list(APPEND files "${ARG_SRC_DIR}/${file}")
  endforeach()
  foreach(file IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM files "${ARG_SRC_DIR}/${file}")
  endforeach()
  set(sources ${files})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(NOT sources)
    message(FATAL_ERROR "tf_add_layer(${name}): no .cpp file")
  endif()

  set(include_root "${CMAKE_CURRENT_BINARY_DIR}/layers/${name}")
  file(REMOVE_RECURSE "${include_root}")
  file(RELATIVE_PATH src_from_root "${PROJECT_SOURCE_DIR}" "${ARG_SRC_DIR}")
  foreach(file IN LISTS files)
    if(NOT file MATCHES "\\.h$")
      continue()
    endif()
    file(RELATIVE_PATH relative "${ARG_SRC_DIR}" "${file}")
    foreach(folder IN LISTS ARG_QUALIFIED)
      if(relative MATCHES "^${folder}/")
        set(relative "${src_from_root}/${relative}")
      endif()
    endforeach()
    get_filename_component(link_dir "${include_root}/${relative}" DIRECTORY)
    file(MAKE_DIRECTORY "${link_dir}")
    file(CREATE_LINK "${file}" "${include_root}/${relative}" SYMBOLIC)
  endforeach()

  add_library(${name} STATIC ${files})
  target_include_directories(${name} PUBLIC "$<BUILD_INTERFACE:${include_root}>")
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  tf_warnings(${name})
  tf_alias(${name})
endfunction()

# tf_add_tests(<library> [LIBS <libs...>] [DIR <dir>] [EXCLUDE <sub-folders...>] [LABELS <labels...>]
#              [UNITY [UNITY_SKIP <files...>] [UNITY_SKIP_MATCHING <regex>]])
# Builds <library>_tests from every .cpp under the tests folder (but the EXCLUDE
# sub-folders, which hold support code built as a library of its own) and registers
# each GoogleTest case with ctest, with the given ctest labels: "realtime" for
# suites that drive the audio path, run with `ctest -L realtime` in a TF_RTSAN
# build; "threads" for suites that run threads, run with `ctest -L threads` in a
# TF_TSAN build after building the target threads_suites. Every suite links
# tf_test_support. Tests run with HOME and the XDG folders
# pointed into the build tree so that nothing touches the real home folder.
function(tf_add_tests library)
  if(NOT TF_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "UNITY" "DIR;UNITY_SKIP_MATCHING" "LIBS;EXCLUDE;LABELS;UNITY_SKIP" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR "${CMAKE_CURRENT_SOURCE_DIR}/tests")
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp" "${ARG_DIR}/*.h")
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${ARG_DIR}/${excluded}/")
  endforeach()
  if(NOT sources)
    return()
  endif()
  set(target ${library}_tests)
  add_executable(${target} ${sources})
  # A stage that runs one label builds only that label's suites: tests/ turns
  # these lists into <label>_suites targets.
  foreach(label IN LISTS ARG_LABELS)
    set_property(GLOBAL APPEND PROPERTY TF_SUITES_WITH_LABEL_${label} ${target})
    set_property(GLOBAL APPEND PROPERTY TF_SUITE_LABELS ${label})
  endforeach()
  # The shared test support (tests/support) and, exactly once per executable,
  # the replaced allocation operators that feed its AllocationCounter.
  target_link_libraries(${target} PRIVATE ${library} ${ARG_LIBS} tf_test_support tf_test_allocation_operators
                                          tf_test_main tf_gtest_main)
  target_include_directories(${target} PRIVATE "${ARG_DIR}")
  if(TF_PCH)
    # GoogleTest's header is the other one every test file parses.
    target_precompile_headers(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:<gtest/gtest.h>>")
  endif()
  target_compile_options(${target} PRIVATE ${TF_TEST_CODE_OPTIMIZATION})
  if(TF_TEST_CODE_OPTIMIZATION AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # At -O1 GCC's flow analysis loses track of values that a library's inline
    # code sets on one path and reads on another (rapidxml's attribute list);
    # the libraries keep the warning at the build type's optimisation.
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
  endif()
  if(ARG_UNITY AND TF_UNITY_TESTS)
    # Eight test files to a compilation: each one alone spends most of its
    # time on the headers and templates that every one of them shares. The
    # files of one batch share one anonymous namespace, so helpers of the
    # same name in two files collide: a file whose helpers must keep their
    # names is compiled alone (UNITY_SKIP).
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # A fixture in an anonymous namespace is then no longer in the main file,
    # which GCC reports although every batch is one program's own.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    foreach(skipped IN LISTS ARG_UNITY_SKIP)
      if(NOT EXISTS "${ARG_DIR}/${skipped}")
        message(FATAL_ERROR "tf_add_tests(${library}): no test file ${ARG_DIR}/${skipped} to compile alone")
      endif()
      set_source_files_properties("${ARG_DIR}/${skipped}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
    # Files that use a helper several support headers define under one name
    # (found by UNITY_SKIP_MATCHING, a regular expression of their text).
    if(ARG_UNITY_SKIP_MATCHING)
      foreach(source IN LISTS sources)
        if(source MATCHES "\\.cpp$")
          file(STRINGS "${source}" hits REGEX "${ARG_UNITY_SKIP_MATCHING}" LIMIT_COUNT 1)
          if(hits)
            set_source_files_properties("${source}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
          endif()
        endif()
      endforeach()
    endif()
  endif()
  target_compile_definitions(${target} PRIVATE
      TF_TEST_SOURCE_DIR="${ARG_DIR}"
      TF_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
  tf_warnings(${target})
  file(MAKE_DIRECTORY "${TF_TEST_HOME}")
  # The build tree's test home; each test process makes a home of its own
  # inside it (tests/support/Main), so that parallel tests share no user files.
  # The environment goes through a launcher rather than the ENVIRONMENT
  # property: a list value there is spread over the property pairs that
  # gtest_discover_tests writes, which silently shifted every later property.
  set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR
      "${CMAKE_COMMAND}" -E env
      "HOME=${TF_TEST_HOME}"
      "XDG_DATA_HOME=${TF_TEST_HOME}/.local/share"
      "XDG_STATE_HOME=${TF_TEST_HOME}/.local/state"
      "TF_TEST_HOME=${TF_TEST_HOME}")
  gtest_discover_tests(${target}
      WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
      DISCOVERY_TIMEOUT 60
      PROPERTIES
        TIMEOUT 300)
  if(ARG_LABELS)
    # The labels are set by a file ctest reads after the discovered list: passed
    # through gtest_discover_tests a list of two labels is split into two
    # property arguments.
    set(labels_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake")
    file(WRITE "${labels_file}"
         "if(DEFINED ${target}_TESTS)\n"
         "  set_tests_properties(\${${target}_TESTS} PROPERTIES LABELS \"${ARG_LABELS}\")\n"
         "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${labels_file}")
  endif()
  if("threads" IN_LIST ARG_LABELS)
    tf_add_to_threads_suites(${target})
  endif()
endfunction()

# tf_add_benchmark(<name> <sources...> LIBS <libs...>)
function(tf_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  tf_warnings(${name})
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt, in name
# order; used where each sub-folder is one program or one scenario suite.
function(tf_add_subfolders)
  file(GLOB children RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
  list(SORT children)
  foreach(child IN LISTS children)
    get_filename_component(dir "${child}" DIRECTORY)
    add_subdirectory("${dir}")
  endforeach()
endfunction()

# tf_add_fuzz_target(<name> <harness.cpp> INSTRUMENTED <sources...> LIBS <libs...>
#                    [INCLUDES <dirs...>])
# A libFuzzer program (clang, -DTF_FUZZ=ON). The reader sources named under
# INSTRUMENTED are compiled into the program itself so that coverage guides the
# fuzzer; everything else comes, uninstrumented, from the libraries.
function(tf_add_fuzz_target name harness)
  cmake_parse_arguments(ARG "" "" "INSTRUMENTED;LIBS;INCLUDES" ${ARGN})
  add_executable(${name} ${harness} ${ARG_INSTRUMENTED})
  target_include_directories(${name} PRIVATE ${ARG_INCLUDES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address -fno-omit-frame-pointer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  tf_warnings(${name})
endfunction()
