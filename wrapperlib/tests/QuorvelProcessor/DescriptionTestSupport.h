#pragma once

#include "CLog.h"
#include "Params/InstrumentParamDescArray.h"
#include "Description/ContentLoader.h"
#include "Description/ProcessorDescriptors.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/ThrownMessage.h"
#include "xml/xml_tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace Quorvel::WrapperLib::DescriptionTesting
{
using TestSupport::LogCapture;

/** Lets the reader's notice lines through, so that tests can see them. */
inline void EnableDescriptionNotices()
{
    LogCapture::EnableCategory ("description", ELogLevel::eLogNotice);
}

/** Empties the process-wide registry and descriptions, as in a fresh process. */
inline void ResetDescriptionState()
{
    CSingleton<ProcessorDescriptors>::destroyInstance();
    auto* descriptions = InstrumentParamDescArray::getInstance();
    for (std::size_t i = 0; i < descriptions->Size(); ++i)
        descriptions->At (i) = InstrumentParamDesc();
}

/** A fresh path for a description: the loader reads every path once per process. */
inline std::string UniqueDescriptionPath (const std::string& stem)
{
    static std::atomic<int> counter{0};
    const std::string folder = std::string (TF_TEST_BINARY_DIR) + "/description-files";
    ::mkdir (folder.c_str(), 0755);
    return folder + "/" + stem + "-" + std::to_string (::getpid()) + "-" + std::to_string (counter++) + ".xml";
}

/** The files written by WriteDescription that the current test has not removed yet. */
inline std::vector<std::string>& WrittenDescriptions()
{
    static std::vector<std::string> paths;
    return paths;
}

/** Writes text into a fresh file and answers its path. */
inline std::string WriteDescription (const std::string& text, const std::string& stem = "description")
{
    const std::string path = UniqueDescriptionPath (stem);
    std::ofstream (path, std::ios::binary) << text;
    WrittenDescriptions().push_back (path);
    return path;
}

inline void RemoveWrittenDescriptions()
{
    for (const auto& path : WrittenDescriptions())
        ::unlink (path.c_str());
    WrittenDescriptions().clear();
}

/** The text of a fixture of the data folder. */
inline std::string ReadFixture (const std::string& name)
{
    std::ifstream file (std::string (TF_TEST_SOURCE_DIR) + "/QuorvelProcessor/data/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

/** The six internal parameters the plug-in addresses by fixed id, valid. */
inline std::string MandatoryInternalParams()
{
    return R"(<param name="PluginEnabled" processor_instance="main" processor_paramname="SAME_AS_VST_NAME"/>
<param name="MIDI Assign" processor_instance="main" processor_paramname="DONT_TRANSMIT_TO_ENGINE"/>
<param name="CurrentParamIdSelectedForMidiCCAssignment" processor_instance="main" processor_paramname="DONT_TRANSMIT_TO_ENGINE"/>
<param name="MIDI Channel" processor_instance="main" processor_paramname="DONT_TRANSMIT_TO_ENGINE">
  <item text="All"/><item text="" from="1" to="16"/>
</param>
<param name="ParamIdMidiAssignmentChanged" processor_instance="main" processor_paramname="DONT_TRANSMIT_TO_ENGINE" datasize="24" notsetmodified="1"/>
<param name="CPU" processor_instance="main" processor_paramname="DONT_TRANSMIT_TO_ENGINE"/>
)";
}

/** A description document: the product's engine, the given sections. */
struct DocumentParts
{
    std::string version = "2.0.3";
    std::string processors = R"(<processor instance="main" libname="mainengine" libpath="engines"/>)";
    std::string itemLists;
    std::string vst;
    std::string internal = MandatoryInternalParams();
    std::string extra;

    std::string text() const
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode version=\"" + version
            + "\" instrument_version_generated=\"7.1\">\n" + processors + "\n" + itemLists + "\n<vst>\n" + vst
            + "</vst>\n<internal>\n" + internal + "</internal>\n" + extra + "</rootnode>\n";
    }
};

/** A snippet parsed in place; keeps its text alive as long as the elements are used. */
class ParsedSnippet
{
public:
    explicit ParsedSnippet (const std::string& xml)
        : mText (xml)
    {
        mDocument.parse<rapidxml::parse_default> (&mText[0]);
    }

    /** The first top-level element. */
    const XmlNode& root() const { return *mDocument.first_node(); }

private:
    std::string mText;
    XmlDocument mDocument;

    ParsedSnippet (const ParsedSnippet&) = delete;
    ParsedSnippet& operator= (const ParsedSnippet&) = delete;
};

/** Base of the reader tests: a fresh process state with the engine "main" registered. */
class DescriptionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnableDescriptionNotices();
        ResetDescriptionState();
        ProcessorDescriptors::getInstance()->AddDescriptor ("engines/libmainengine.so", "main", true);
    }

    void TearDown() override
    {
        ResetDescriptionState();
        RemoveWrittenDescriptions();
    }

    /** Reads a whole document as the product's description (or instrument index). */
    std::int32_t load (const std::string& text, std::uint32_t index = 0,
                       const std::vector<std::string>& controllers = {})
    {
        ResetDescriptionState();
        mPath = WriteDescription (text);
        ContentLoader loader (index, controllers);
        return loader.CheckAndGetContent (mPath);
    }

    InstrumentParamDesc& entry (std::uint32_t index = 0) { return InstrumentParamDescArray::getInstance()->At (index); }

    /** Reads one section's children into a fresh instrument, as the loader does. */
    void readSection (const std::string& sectionXml, bool isVst = true)
    {
        ParsedSnippet snippet (sectionXml);
        ContentLoader::ParametersParsingHelper helper (mSection, isVst, false);
        ContentLoader::ComputeNumberOfParametersForEachBlock (snippet.root(), helper.mBlockCounts);
        ContentLoader::ReadAndInsertParamsTags (snippet.root(), mInfo, helper, 0xFFFFFFFFu, "", "", true);
    }

    /** The names of the section read, in list order. */
    std::vector<std::string> sectionNames (bool isVst = true) const
    {
        std::vector<std::string> names;
        const auto size = isVst ? mSection.GetVstParametersSize() : mSection.GetInternalParametersSize();
        for (std::uint32_t i = 0; i < size; ++i)
            names.push_back (mSection.GetDescriptor (isVst ? i : (i | 0x80000000u)).Name());
        return names;
    }

    std::string mPath;
    InstrumentParamDesc mSection;
    ContentLoader::SPredefinedInfo mInfo;
};

using TestSupport::thrownMessage;

/** what() of a CException is the message followed by its location in brackets. */
inline bool startsWith (const std::string& text, const std::string& prefix)
{
    return text.compare (0, prefix.size(), prefix) == 0;
}

} // namespace Quorvel::WrapperLib::DescriptionTesting
