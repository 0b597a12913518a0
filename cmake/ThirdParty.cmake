# Third-party libraries, all from Debian's packages.

find_package(Threads REQUIRED)
find_package(Boost 1.74 REQUIRED COMPONENTS serialization filesystem system)
# The updater's network, TLS, digest and archive layers.
find_package(OpenSSL REQUIRED)
find_package(Poco REQUIRED COMPONENTS Foundation Net NetSSL Crypto JSON Zip Util)

# rapidxml and utfcpp are header-only.
find_path(RAPIDXML_INCLUDE_DIR rapidxml/rapidxml.hpp REQUIRED)
find_path(UTFCPP_INCLUDE_DIR utf8.h PATH_SUFFIXES utf8cpp REQUIRED)
add_library(tf_rapidxml INTERFACE)
target_include_directories(tf_rapidxml SYSTEM INTERFACE "${RAPIDXML_INCLUDE_DIR}")
tf_alias(tf_rapidxml)
add_library(tf_utfcpp INTERFACE)
target_include_directories(tf_utfcpp SYSTEM INTERFACE "${UTFCPP_INCLUDE_DIR}")
tf_alias(tf_utfcpp)

if(TF_BUILD_TESTS)
  find_package(GTest REQUIRED)
  add_library(tf_gtest_main INTERFACE)
  target_link_libraries(tf_gtest_main INTERFACE GTest::gmock GTest::gtest Threads::Threads)
endif()
if(TF_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

include(JuceLibrary)
include(Vst3Sdk)
