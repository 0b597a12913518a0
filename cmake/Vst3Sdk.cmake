# The VST3 SDK subset shipped inside Debian's JUCE package, compiled once into a
# static library. It is included from the package, never copied; what the subset
# lacks lives in vst3/ of this repository.

set(TF_VST3_SDK_DIR "${JUCE_MODULES_DIR}/juce_audio_processors/format_types/VST3_SDK")
if(NOT EXISTS "${TF_VST3_SDK_DIR}/pluginterfaces/base/funknown.h")
  message(FATAL_ERROR "VST3 SDK subset not found in ${TF_VST3_SDK_DIR}")
endif()

set(TF_VST3_SOURCES
    base/source/baseiids.cpp
    base/source/fbuffer.cpp
    base/source/fdebug.cpp
    base/source/fobject.cpp
    base/source/fstreamer.cpp
    base/source/fstring.cpp
    base/source/updatehandler.cpp
    base/thread/source/flock.cpp
    pluginterfaces/base/conststringtable.cpp
    pluginterfaces/base/coreiids.cpp
    pluginterfaces/base/funknown.cpp
    pluginterfaces/base/ustring.cpp
    public.sdk/source/common/memorystream.cpp
    public.sdk/source/common/pluginview.cpp
    public.sdk/source/vst/vstbus.cpp
    public.sdk/source/vst/vstcomponent.cpp
    public.sdk/source/vst/vstcomponentbase.cpp
    public.sdk/source/vst/vsteditcontroller.cpp
    public.sdk/source/vst/vstinitiids.cpp
    public.sdk/source/vst/vstparameters.cpp
    public.sdk/source/vst/vstpresetfile.cpp
    public.sdk/source/vst/hosting/hostclasses.cpp
    public.sdk/source/vst/hosting/pluginterfacesupport.cpp)
list(TRANSFORM TF_VST3_SOURCES PREPEND "${TF_VST3_SDK_DIR}/")

add_library(tf_vst3sdk STATIC ${TF_VST3_SOURCES})
target_include_directories(tf_vst3sdk SYSTEM PUBLIC "${TF_VST3_SDK_DIR}")
target_compile_definitions(tf_vst3sdk PUBLIC
    $<$<CONFIG:Debug>:DEVELOPMENT=1>
    $<$<NOT:$<CONFIG:Debug>>:RELEASE=1>)
target_link_libraries(tf_vst3sdk PUBLIC Threads::Threads)
target_compile_options(tf_vst3sdk PRIVATE -w)
tf_alias(tf_vst3sdk)

# VST2 declarations for the adapter come from Debian's fst-dev.
find_path(FST_INCLUDE_DIR pluginterfaces/fst/aeffectx.h REQUIRED)
add_library(tf_fst INTERFACE)
target_include_directories(tf_fst SYSTEM INTERFACE "${FST_INCLUDE_DIR}/pluginterfaces/fst")
tf_alias(tf_fst)
