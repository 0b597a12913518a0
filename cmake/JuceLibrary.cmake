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
    juce_gui_extra juce_audio_basics juce_audio_devices juce_opengl juce_cryptography)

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
tf_alias(tf_juce)
