# JUCE compiled once into one position-independent static library, tf_juce.
# JUCE's own module targets are INTERFACE targets that compile their sources into
# every consumer, so they are linked PRIVATE here and only their include
# directories and definitions are passed on.

find_package(JUCE 7.0.5 CONFIG REQUIRED)
find_package(Freetype REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(OpenGL REQUIRED)
find_package(ALSA REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
find_package(X11 REQUIRED)

set(TF_JUCE_MODULES
    juce_core juce_events juce_data_structures juce_graphics juce_gui_basics
    juce_gui_extra juce_audio_basics juce_audio_devices juce_audio_formats juce_opengl juce_cryptography)

set(TF_JUCE_DEFINITIONS
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_USE_CURL=0
    JUCE_WEB_BROWSER=0
    JUCE_JACK=0
    JUCE_ALSA=1
    JUCE_USE_XRANDR=1
    JUCE_USE_XINERAMA=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_STANDALONE_APPLICATION=0
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    JUCE_INCLUDE_PNGLIB_CODE=0
    JUCE_INCLUDE_JPEGLIB_CODE=0
    JUCE_INCLUDE_ZLIB_CODE=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0)

add_library(tf_juce STATIC "${CMAKE_CURRENT_LIST_DIR}/juce_anchor.cpp")
foreach(module IN LISTS TF_JUCE_MODULES)
  target_link_libraries(tf_juce PRIVATE juce::${module})
endforeach()
target_compile_definitions(tf_juce PUBLIC ${TF_JUCE_DEFINITIONS})
target_include_directories(tf_juce SYSTEM INTERFACE
    "$<TARGET_PROPERTY:tf_juce,INCLUDE_DIRECTORIES>")
target_compile_definitions(tf_juce INTERFACE
    "$<TARGET_PROPERTY:tf_juce,COMPILE_DEFINITIONS>")
target_include_directories(tf_juce PRIVATE ${FREETYPE_INCLUDE_DIRS})
target_link_libraries(tf_juce PUBLIC
    Freetype::Freetype PNG::PNG JPEG::JPEG ZLIB::ZLIB OpenGL::GL ALSA::ALSA
    PkgConfig::FONTCONFIG ${CMAKE_DL_LIBS} Threads::Threads rt)
# JUCE's code is not ours to keep warning-free.
target_compile_options(tf_juce PRIVATE -w)
# JUCE's GIF decoder reads two bytes before its buffer when it refills it, a
# read the bounds check stops the run for. The X11 code decodes a GIF for the
# dragging-hand cursor, so every widget that shows that cursor would end a
# sanitized test: the graphics module is built without that one check.
if(TF_SANITIZE)
  get_target_property(tf_juce_graphics_sources juce::juce_graphics INTERFACE_SOURCES)
  foreach(source IN LISTS tf_juce_graphics_sources)
    if(source MATCHES "juce_graphics\\.cpp$")
      set_source_files_properties("${source}" PROPERTIES COMPILE_OPTIONS -fno-sanitize=bounds)
    endif()
  endforeach()
endif()
tf_alias(tf_juce)

# Each of our files that uses JUCE parses the same 200,000 lines of its headers
# before its own: precompiled once per target, they are loaded instead. Only
# C++ files take them, and the layers that know no screen get the core's alone
# (below), so that a GUI header included there still fails to build.
if(TF_PCH)
  target_precompile_headers(tf_juce INTERFACE "$<$<COMPILE_LANGUAGE:CXX>:<juce_gui_basics/juce_gui_basics.h>>")
endif()

# JUCE's core and events modules alone, for the layers that know no screen: the
# same compiled library, but an include folder that holds only those two
# modules, so that a GUI header included there fails to build.
set(tf_juce_core_include "${PROJECT_BINARY_DIR}/layers/tf_juce_core")
file(REMOVE_RECURSE "${tf_juce_core_include}")
file(MAKE_DIRECTORY "${tf_juce_core_include}")
get_target_property(tf_juce_module_dirs juce::juce_core INTERFACE_INCLUDE_DIRECTORIES)
foreach(module IN ITEMS juce_core juce_events)
  set(module_dir)
  foreach(dir IN LISTS tf_juce_module_dirs)
    if(IS_DIRECTORY "${dir}/${module}")
      set(module_dir "${dir}/${module}")
    endif()
  endforeach()
  if(NOT module_dir)
    message(FATAL_ERROR "JUCE module ${module} not found in ${tf_juce_module_dirs}")
  endif()
  file(CREATE_LINK "${module_dir}" "${tf_juce_core_include}/${module}" SYMBOLIC)
endforeach()
add_library(tf_juce_core INTERFACE)
target_include_directories(tf_juce_core SYSTEM INTERFACE "${tf_juce_core_include}")
target_compile_definitions(tf_juce_core INTERFACE "$<TARGET_PROPERTY:tf_juce,COMPILE_DEFINITIONS>")
target_link_libraries(tf_juce_core INTERFACE "$<LINK_ONLY:tf_juce>")
if(TF_PCH)
  target_precompile_headers(tf_juce_core INTERFACE "$<$<COMPILE_LANGUAGE:CXX>:<juce_events/juce_events.h>>")
endif()
tf_alias(tf_juce_core)
