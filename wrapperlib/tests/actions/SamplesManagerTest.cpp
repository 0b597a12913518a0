/*
 * Tests how a samples manager turns a stored choice of sample into a file path for the engine. A
 * sample record names a file, an indexer and a node in it; the manager follows the node to a
 * folder, checks the file system, then writes indexer, record and path to the controller. The
 * fixture owns that controller, a preset manager and a sample folder for the running test, and
 * choose() drives the publishing step while the recorded writes show what was written and in which
 * order. Preset tests first put bytes into the controller, because the manager reads them on
 * creation or when the current preset changes.
 */
#include "actions/SamplesManager.h"
#include "CException.h"
#include "Params/ParamIdSpace.h"
#include "support/FakeController.h"
#include "support/SamplesDescription.h"
#include "TestSupport/LogCapture.h"
#include "xml/xml_tools.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Quorvel;
using namespace Quorvel::WrapperLib;
using Quorvel::JuceQuorvelLib::IPresetManager;
using Quorvel::JuceQuorvelLib::IPresetManagerMessageListener;
using Quorvel::TestSupport::FakeController;
using Quorvel::TestSupport::SamplesDescription;
using Quorvel::TestSupport::LogCapture;
using AudioSample = JuceQuorvelLib::ISamplesManager::AudioSample;
using Result = JuceQuorvelLib::ISamplesManager::SamplesSystemResult;

namespace fs = std::filesystem;

namespace
{
/** The fake controller, recording every internal write the manager makes. */
class RecordingController : public FakeController
{
public:
    // Holds no bytes; tests read those back through valueOf(). A size of 0 is how an emptied
    // processor path shows up.
    struct Write
    {
        std::uint32_t id;
        std::uint32_t size;
        ControllerId origin;
    };

    using FakeController::FakeController;

    // Records first and then forwards, so a write counts even if the base class turns it down, and
    // accepted values can still be read back afterwards.
    bool SetInternalValue (std::uint32_t paramId, std::uint32_t size, const void* data, ControllerId origin) override
    {
        writes.push_back ({paramId, size, origin});
        return FakeController::SetInternalValue (paramId, size, data, origin);
    }

    // Creating a manager already writes here, so tests clear the list right before the step they
    // measure.
    std::vector<Write> writes;
};

/** Counts the notifications a file-chooser widget would get. */
class CountingListener : public JuceQuorvelLib::ISamplesManager::IListener
{
public:
    // Keeps order and repeats, so a listener that is told twice about one parameter shows up as
    // two entries.
    void SampleAndPathChanged (unsigned int sampleParamId) override { ids.push_back (sampleParamId); }
    std::vector<unsigned int> ids;
};

/** A player description with two indexer parameters (Idx, Idx2), two samples
    (Smp, Smp2) and their processor paths (Path, Path2), the controller, the
    preset manager and a folder of sample files of the test's own. */
class SamplesManagerTest : public ::testing::Test
{
protected:
    // The ids can be looked up only once the controller exists, because idOf() asks its parameter
    // descriptions.
    void SetUp() override
    {
        SamplesDescription::BuildInto (store);
        controller = std::make_unique<RecordingController> (store);

        idx = idOf ("Idx");
        idx2 = idOf ("Idx2");
        smp = idOf ("Smp");
        path = idOf ("Path");
        smp2 = idOf ("Smp2");
        path2 = idOf ("Path2");

        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name and process id together keep tests that run at the same time in separate
        // processes out of each other's files.
        root = fs::path (TF_TEST_BINARY_DIR) / "samples-manager"
            / (std::string (test->name()) + "-" + std::to_string (::getpid()));
        // A process id can come round again, so leftovers of an earlier run are removed before the
        // folder is filled.
        fs::remove_all (root);
        // drums.wav is a directory on purpose: its name has the right extension, yet it must be
        // refused as a sample.
        fs::create_directories (root / "Samples" / "drums.wav");
        touch (root / "Samples" / "kick.wav");
        touch (root / "Samples" / "kick.AIF");
        touch (root / "Samples" / "snare.aif");
    }

    void TearDown() override
    {
        // The overload with an error code does not throw when the folder cannot be removed, so
        // cleaning up cannot fail a test that passed.
        std::error_code ignored;
        fs::remove_all (root, ignored);
    }

    // Four bytes are enough, since the results checked here depend on names, paths and file types
    // and not on audio content. The temporary stream closes the file at the end of the statement.
    static void touch (const fs::path& file) { std::ofstream (file) << "RIFF"; }

    // Gives the invalid id for an unknown name instead of failing. The manager's parser relies on
    // this through the resolver: a name such as Nope gets the invalid id and is reported as an
    // unknown parameter.
    std::uint32_t idOf (const std::string& name) const
    {
        std::uint32_t id = ParamIdSpace::kInvalidParamId;
        return controller->GetInstrumentParamDescProxy().GetSlotParamIdFromName (0, name, id)
            ? id
            : ParamIdSpace::kInvalidParamId;
    }

    std::unique_ptr<SamplesManager> create (const std::string& xml)
    {
        // The parser works on the buffer of this member, not on the argument, so the characters
        // outlive the call. The member is also declared before the document and therefore
        // destroyed after it.
        text = xml;
        document = std::make_unique<XmlDocument>();
        document->parse<0> (text.data());
        const auto resolver = [this] (const std::string& name) -> unsigned int
        { return idOf (name); };
        // The manager gets plain pointers to the fixture's controller and preset manager. Tests
        // hold it in a local variable, so it is gone before those members are destroyed.
        return std::unique_ptr<SamplesManager> (SamplesManager::Create (document->first_node(), "SamplesManager",
                                                                        resolver, controller.get(), &presetManager));
    }

    std::unique_ptr<SamplesManager> createDefault()
    {
        return create (SamplesDescription::kManagerXml);
    }

    std::string valueOf (std::uint32_t id) const
    {
        std::uint32_t size = 0;
        const void* data = nullptr;
        controller->GetInternalParamDataAndSize (id, size, data);
        // A missing value and a value of zero bytes both read as an empty string. The stored size
        // counts the zero padding, so a published path comes back with 260 characters and must go
        // through c_str() before it is compared with a plain path.
        return data == nullptr ? std::string() : std::string (static_cast<const char*> (data), size);
    }

    void setValue (std::uint32_t id, const std::string& bytes)
    {
        // The qualified call skips the recording override, so bytes planted by a test never appear
        // among the manager's writes.
        controller->FakeController::SetInternalValue (id, static_cast<std::uint32_t> (bytes.size()), bytes.data(),
                                                      kControllerIdPreset);
    }

    /** What a preset stores: indexer 0, of capacity slots, with the Samples
        folder, and Smp's record naming kick.wav in it. */
    void storeKickInPreset (int capacity)
    {
        // Indexer id 0 with parent -1, which means no parent. The capacity is part of the stored
        // value, so a manager that reads it takes over this number instead of its default.
        FilePathIndexer stored (0, -1, capacity);
        int node = -1;
        stored.AddPath ((root / "Samples").string(), node, -1);
        setValue (idx, stored.Serialize());
        const AudioSample record ("kick.wav", 0, node);
        // The raw bytes of the record are its stored form, so a change to the layout of
        // AudioSample also changes what presets hold.
        setValue (smp, std::string (reinterpret_cast<const char*> (&record), sizeof (record)));
    }

    // Reduces the writes to their ids, so one comparison checks both which parameters were written
    // and in what order.
    std::vector<std::uint32_t> writtenIds() const
    {
        std::vector<std::uint32_t> ids;
        for (const auto& write : controller->writes)
            ids.push_back (write.id);
        return ids;
    }

    /** Stores folder in indexer 0 and publishes name from it for Smp. */
    Result choose (SamplesManager& manager, const std::string& folder, const std::string& name)
    {
        int node = -1;
        // Adding a folder that is already stored must succeed too, as several tests call this
        // repeatedly with the same one. The node index it gives back goes into the record below.
        EXPECT_TRUE (manager.AddPathToIndexer (0, folder, node, -1));
        // Cleared between the two steps, so the list holds just what publishing writes.
        controller->writes.clear();
        return manager.ReconstructPathAndNotify (AudioSample (name, 0, node), smp);
    }

    static std::int32_t int32At (const std::string& bytes, std::size_t offset)
    {
        // Copies the bytes because an offset such as 45 is not aligned for a 32-bit read. Four
        // bytes must exist from the offset on, so callers check the size of the value first.
        std::int32_t value = 0;
        std::memcpy (&value, bytes.data() + offset, 4);
        return value;
    }

    // Declared first, so JUCE is set up before the other members are built and shut down after
    // they are destroyed.
    juce::ScopedJuceInitialiser_GUI juce;
    // The controller is built from this store, so it stays declared ahead of it and outlives it.
    InstrumentParamDescArray store;
    std::unique_ptr<RecordingController> controller;
    IPresetManager presetManager;
    std::string text;
    std::unique_ptr<XmlDocument> document;
    fs::path root;
    std::uint32_t idx = 0, idx2 = 0, smp = 0, path = 0, smp2 = 0, path2 = 0;
};

//==============================================================================
TEST_F (SamplesManagerTest, CreatesOneIndexerPerIndexerElement)
{
    auto manager = create ("<samplesmanager><indexer param=\"Idx\"/>"
                           "<sample param=\"Smp\" processor_param=\"Path\"/></samplesmanager>");
    ASSERT_EQ (manager->GetNumIndexers(), 1u);
    ASSERT_NE (manager->GetIndexerFromId (0), nullptr);
    // The element gives neither capacity nor extension, so 16 and .wav are the defaults.
    EXPECT_EQ (manager->GetIndexerFromId (0)->GetCapacity(), 16);
    EXPECT_EQ (manager->GetSampleExtension(), ".wav");
    EXPECT_EQ (manager->GetIndexerParamIds(), std::vector<std::uint32_t>{idx});
    EXPECT_EQ (manager->GetSampleParamIds(), std::vector<std::uint32_t>{smp});
    EXPECT_EQ (manager->GetProcessorParamIds(), std::vector<std::uint32_t>{path});

    // Creation publishes what the parameters hold: here nothing resolves, so
    // the engine's path is emptied and nothing else is written.
    ASSERT_EQ (controller->writes.size(), 1u);
    EXPECT_EQ (controller->writes[0].id, path);
    EXPECT_EQ (controller->writes[0].size, 0u);
    EXPECT_EQ (controller->writes[0].origin, kControllerIdPlugIn);
}

TEST_F (SamplesManagerTest, MalformedElementsAreRefusedWithTheirMessage)
{
    // One malformed description and a part of the message it must cause. Only a part is compared,
    // so text around it may change.
    struct Case
    {
        const char* xml;
        const char* message;
    };
    // The cases also fix the order of the checks. In the one with both Nope and Gone, the message
    // names Nope, so the sample parameter is looked up before the processor parameter.
    const Case cases[] = {
        {"<samplesmanager><sample param=\"Smp\" processor_param=\"Path\"/></samplesmanager>",
         "[SAMPLE MGR] Indexer count insufficient"},
        {"<samplesmanager><indexer param=\"Idx\"/><sampel/></samplesmanager>",
         "[SAMPLES MANAGER] unknown tag namesampel"},
        {"<samplesmanager><indexer extension=\".aif\"/></samplesmanager>",
         "[SAMPLES MANAGER] missing param id for indexer indexer"},
        {"<samplesmanager><indexer param=\"Nope\"/></samplesmanager>", "[SAMPLES MANAGER] unknown parameter Nope"},
        {"<samplesmanager><indexer param=\"Idx\"/><sample param=\"Smp\"/></samplesmanager>",
         "[SAMPLES MANAGER] missing param id for sample and/or processor path sample"},
        {"<samplesmanager><indexer param=\"Idx\"/><sample param=\"Nope\" processor_param=\"Gone\"/></samplesmanager>",
         "[SAMPLES MANAGER] unknown parameter Nope"},
        {"<samplesmanager><indexer param=\"Idx\"/><sample param=\"Smp\" processor_param=\"Gone\"/></samplesmanager>",
         "[SAMPLES MANAGER] unknown parameter Gone"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.xml);
        try
        {
            // The returned manager is dropped at once; what matters is that the call throws. If it
            // does not, the next line records a failure and the remaining cases still run.
            create (c.xml);
            ADD_FAILURE() << "no exception";
        }
        catch (const CException& e)
        {
            EXPECT_NE (std::string (e.what()).find (c.message), std::string::npos) << e.what();
        }
    }

    // A manager that failed after registering has left the preset manager again.
    presetManager.DeliverNotification (IPresetManagerMessageListener::kPresetCurrentChanged);
}

TEST_F (SamplesManagerTest, MissingControllerOrPresetManagerIsRefused)
{
    EXPECT_THROW (SamplesManager ({idx}, {}, {}, nullptr, &presetManager, ".wav"), CException);
    EXPECT_THROW (SamplesManager ({idx}, {}, {}, controller.get(), nullptr, ".wav"), CException);
    // One sample parameter without a processor parameter: the two lists belong together by
    // position, so different lengths are refused.
    EXPECT_THROW (SamplesManager ({idx}, {smp}, {}, controller.get(), &presetManager, ".wav"), CException);
}

TEST_F (SamplesManagerTest, ChoosingAFileWritesIndexerRecordAndPathInThatOrder)
{
    auto manager = createDefault();
    const std::string folder = (root / "Samples").string();

    ASSERT_EQ (choose (*manager, folder, "kick.wav"), JuceQuorvelLib::ISamplesManager::kSuccess);

    // The path comes last, so whoever reacts to it finds the indexer and the record already up to
    // date.
    EXPECT_EQ (writtenIds(), (std::vector<std::uint32_t>{idx, smp, path}));
    for (const auto& write : controller->writes)
        EXPECT_EQ (write.origin, kControllerIdPlugIn);

    const std::string indexerValue = valueOf (idx);
    // An ASSERT, because the reads at fixed offsets below need a value of full length.
    ASSERT_EQ (indexerValue.size(), 4435u);
    EXPECT_EQ (int32At (indexerValue, 45), 1); // used count
    EXPECT_EQ (int32At (indexerValue, 49), 0); // id

    const std::string record = valueOf (smp);
    // The name field takes 256 bytes and three 32-bit numbers follow, at 256 the name length, at
    // 260 the indexer id and at 264 the node index: 256 + 3 * 4 = 268.
    ASSERT_EQ (record.size(), 268u);
    // The explicit length of 9 keeps the terminating zero in the comparison; without it the string
    // would end after the 8 letters.
    EXPECT_EQ (record.substr (0, 9), std::string ("kick.wav\0", 9));
    EXPECT_EQ (int32At (record, 256), 8);
    EXPECT_EQ (int32At (record, 260), 0);
    EXPECT_EQ (int32At (record, 264), 0);

    const std::string fullPath = folder + "/kick.wav";
    std::string expected = fullPath;
    // The path value has a fixed size of 260 bytes, with zeros after the text.
    expected.resize (260, '\0');
    EXPECT_EQ (valueOf (path), expected);

    const AudioSample read = manager->GetAudioSample (smp);
    EXPECT_EQ (read.GetName(), "kick.wav");
    EXPECT_EQ (read.nameLength, 8);
    EXPECT_EQ (read.indexerId, 0);
    EXPECT_EQ (read.nodeIndex, 0);

    // Has the same 260 bytes as the path value, which is the longest result the call can give,
    // terminator included.
    char buffer[260] = {};
    EXPECT_EQ (manager->ReconstructFullPath (read, buffer), JuceQuorvelLib::ISamplesManager::kSuccess);
    EXPECT_EQ (std::string (buffer), fullPath);
}

TEST_F (SamplesManagerTest, MissingFileEmptiesOnlyTheProcessorPath)
{
    auto manager = createDefault();
    const std::string folder = (root / "Samples").string();
    ASSERT_EQ (choose (*manager, folder, "kick.wav"), JuceQuorvelLib::ISamplesManager::kSuccess);

    // The folder is valid and already stored, so the second choice gets as far as looking for the
    // file and fails there.
    controller->writes.clear();
    EXPECT_EQ (choose (*manager, folder, "missing.wav"), JuceQuorvelLib::ISamplesManager::kFileNotFound);

    ASSERT_EQ (controller->writes.size(), 1u);
    EXPECT_EQ (controller->writes[0].id, path);
    EXPECT_EQ (controller->writes[0].size, 0u);
    EXPECT_EQ (valueOf (path), "");
    EXPECT_EQ (manager->GetAudioSample (smp).GetName(), "kick.wav") << "the record keeps the last good choice";
    EXPECT_EQ (manager->GetIndexerFromId (0)->FindPath (folder), 0) << "the folder stays stored";
}

TEST_F (SamplesManagerTest, FileSystemChecksGiveTheirResult)
{
    const std::string samples = (root / "Samples").string();
    touch (root / "file-not-folder");

    // A full path that just fits the 260-byte value, and one a byte too long.
    const std::string fitting = samples + "/" + std::string (259 - samples.size() - 1 - 4, 'f') + ".wav";
    ASSERT_EQ (fitting.size(), 259u);
    touch (fitting);
    // One letter more gives 260 characters, which leaves no room for the terminating zero. The
    // file does exist, so its length alone is the reason for the refusal.
    const std::string tooLongName = std::string (260 - samples.size() - 1 - 4, 'g') + ".wav";
    touch (samples + "/" + tooLongName);

    struct Case
    {
        std::string folder;
        std::string name;
        std::string extension;
        Result expected;
    };
    // Extensions are compared with regard to case, so kick.AIF fails against .aif. A folder path
    // that names a file and one that names nothing give different results, and a trailing slash on
    // the folder is accepted.
    const Case cases[] = {
        {samples, "kick.wav", ".wav", JuceQuorvelLib::ISamplesManager::kSuccess},
        {samples, "drums.wav", ".wav", JuceQuorvelLib::ISamplesManager::kInvalidFilenameFormat},
        {samples, "snare.aif", ".wav", JuceQuorvelLib::ISamplesManager::kInvalidFilenameFormat},
        {samples, "snare.aif", ".aif", JuceQuorvelLib::ISamplesManager::kSuccess},
        {samples, "kick.AIF", ".aif", JuceQuorvelLib::ISamplesManager::kInvalidFilenameFormat},
        {samples + "/", "kick.wav", ".wav", JuceQuorvelLib::ISamplesManager::kSuccess},
        {(root / "file-not-folder").string(), "kick.wav", ".wav",
         JuceQuorvelLib::ISamplesManager::kInvalidFolderPathFormat},
        {(root / "nowhere").string(), "kick.wav", ".wav", JuceQuorvelLib::ISamplesManager::kPathDoesNotExist},
        {samples, fitting.substr (samples.size() + 1), ".wav", JuceQuorvelLib::ISamplesManager::kSuccess},
        {samples, tooLongName, ".wav", JuceQuorvelLib::ISamplesManager::kInvalidFilenameFormat},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.folder + " | " + c.name);
        // Each case has a new manager but shares the controller, so a path published by an earlier
        // case may still be there and a failing case has to empty it.
        auto manager = createDefault();
        manager->SetSampleExtension (c.extension);

        const Result result = choose (*manager, c.folder, c.name);
        EXPECT_EQ (result, c.expected);

        const std::string written = valueOf (path);
        if (c.expected == JuceQuorvelLib::ISamplesManager::kSuccess)
        {
            ASSERT_EQ (written.size(), 260u);
            EXPECT_EQ (written.back(), '\0');
            EXPECT_EQ (std::string (written.c_str()), SamplesManager::JoinPath (c.folder, c.name));
        }
        else
        {
            // A failure writes the path parameter alone, with no bytes; indexer and record stay as
            // they were.
            EXPECT_EQ (written, "");
            EXPECT_EQ (writtenIds(), std::vector<std::uint32_t>{path});
        }
    }
}

TEST_F (SamplesManagerTest, ExtensionComesFromTheIndexerElement)
{
    auto manager = create ("<samplesmanager><indexer param=\"Idx\" extension=\".aif\"/>"
                           "<sample param=\"Smp\" processor_param=\"Path\"/></samplesmanager>");
    EXPECT_EQ (manager->GetSampleExtension(), ".aif");

    const std::string samples = (root / "Samples").string();
    EXPECT_EQ (choose (*manager, samples, "snare.aif"), JuceQuorvelLib::ISamplesManager::kSuccess);
    EXPECT_EQ (choose (*manager, samples, "kick.AIF"), JuceQuorvelLib::ISamplesManager::kInvalidFilenameFormat);
    EXPECT_EQ (choose (*manager, samples, "kick.wav"), JuceQuorvelLib::ISamplesManager::kInvalidFilenameFormat);
}

TEST_F (SamplesManagerTest, RecordsThatNameNothingResolveToTheirResult)
{
    auto manager = createDefault();
    controller->writes.clear();

    // The default value of a sample parameter reads as node 0 of indexer 0, which is free.
    EXPECT_EQ (manager->ReconstructPathAndNotify (manager->GetAudioSample (smp), smp),
               JuceQuorvelLib::ISamplesManager::kPathNotFoundInIndexer);

    // Path is a processor parameter and not a sample, so the manager answers with an empty record
    // whose ids are both -1.
    const AudioSample unknown = manager->GetAudioSample (path);
    EXPECT_EQ (unknown.GetName(), "");
    EXPECT_EQ (unknown.indexerId, -1);
    EXPECT_EQ (unknown.nodeIndex, -1);
    // Passing no buffer is allowed here because an unknown indexer ends the call before a path is
    // written.
    EXPECT_EQ (manager->ReconstructFullPath (unknown, nullptr), JuceQuorvelLib::ISamplesManager::kIndexerNotFound);

    // Without a matching sample the manager has no processor path to empty, so unlike other
    // failures this one must not add a single write.
    const std::size_t before = controller->writes.size();
    EXPECT_EQ (manager->ReconstructPathAndNotify (AudioSample ("kick.wav", 0, 0), path),
               JuceQuorvelLib::ISamplesManager::kInternalError);
    EXPECT_EQ (controller->writes.size(), before) << "an unknown sample parameter writes nothing";

    // A stored record shorter than 268 bytes is not read past its end.
    setValue (smp, "kick");
    const AudioSample shortRecord = manager->GetAudioSample (smp);
    EXPECT_EQ (shortRecord.indexerId, -1);
    EXPECT_EQ (shortRecord.GetName(), "");
}

TEST_F (SamplesManagerTest, NodePathsFollowParentIndexers)
{
    auto manager = createDefault();
    auto* first = manager->GetIndexerFromId (0);
    auto* second = manager->GetIndexerFromId (1);
    const std::string lib = root.string();
    fs::create_directories (root / "kit");
    touch (root / "kit" / "hat.wav");

    // Fills nodes 0 and 1 first so that the folder lands on node 2. The parent index of kit then
    // differs from its own index 0, and mixing up the two would show.
    int node = -1;
    first->AddPath ("a", node, -1);
    first->AddPath ("b", node, -1);
    first->AddPath (lib, node, -1);
    ASSERT_EQ (node, 2);
    second->AddPath ("kit", node, 2);
    ASSERT_EQ (node, 0);
    // There is no indexer 7, so the link is refused. Node parents are indices into the parent
    // indexer, so the valid link to indexer 0 is needed before kit can resolve.
    EXPECT_FALSE (manager->SetIndexerParentId (1, 7));
    ASSERT_TRUE (manager->SetIndexerParentId (1, 0));

    std::string folder = "unchanged";
    EXPECT_EQ (manager->ReconstructNodePath (second, 0, folder), JuceQuorvelLib::ISamplesManager::kSuccess);
    EXPECT_EQ (folder, lib + "/kit");

    // The parent fragment now ends in a slash, and the joined path must still have just one.
    first->UpdatePathAtIndex (2, lib + "/", -1);
    EXPECT_EQ (manager->ReconstructNodePath (second, 0, folder), JuceQuorvelLib::ISamplesManager::kSuccess);
    EXPECT_EQ (folder, lib + "/kit");

    controller->writes.clear();
    EXPECT_EQ (manager->ReconstructPathAndNotify (AudioSample ("hat.wav", 1, 0), smp2),
               JuceQuorvelLib::ISamplesManager::kSuccess);
    // The child indexer is written before its parent, and both before the record and the path.
    EXPECT_EQ (writtenIds(), (std::vector<std::uint32_t>{idx2, idx, smp2, path2}));

    // A root node with an empty fragment, and a parent node without parent indexer.
    first->UpdatePathAtIndex (2, "", -1);
    folder = "unchanged";
    EXPECT_EQ (manager->ReconstructNodePath (second, 0, folder), JuceQuorvelLib::ISamplesManager::kPathNotFoundInIndexer);
    // A failed walk must leave the caller's string alone and not hand back half a path.
    EXPECT_EQ (folder, "unchanged");

    // This node has a parent index while its indexer has no parent, so there is nowhere to look
    // the index up.
    first->AddPath ("child", node, 0);
    EXPECT_EQ (manager->ReconstructNodePath (first, node, folder), JuceQuorvelLib::ISamplesManager::kInvalidNodeDependency);
}

TEST_F (SamplesManagerTest, LoopingIndexerChainsEndWithoutWriting)
{
    auto manager = createDefault();
    auto* first = manager->GetIndexerFromId (0);
    auto* second = manager->GetIndexerFromId (1);
    // The parents are set on the indexers themselves, not through the manager, to build the loop:
    // 0 leads to 1 and 1 back to 0.
    first->SetParentId (1);
    second->SetParentId (0);

    // Nodes that point at each other through the loop: the walk gives up.
    int node = -1;
    first->AddPath ("a", node, 0);
    second->AddPath ("b", node, 0);
    std::string folder;
    EXPECT_EQ (manager->ReconstructNodePath (first, 0, folder), JuceQuorvelLib::ISamplesManager::kInvalidNodeDependency);

    controller->writes.clear();
    EXPECT_EQ (manager->ReconstructPathAndNotify (AudioSample ("kick.wav", 0, 0), smp),
               JuceQuorvelLib::ISamplesManager::kInvalidNodeDependency);
    // The node walk itself failed, so the path is emptied as for other unresolved files. The case
    // below differs: there the file resolves and even the path stays unwritten.
    EXPECT_EQ (writtenIds(), std::vector<std::uint32_t>{path});

    // Nodes that reach a root while the indexers still loop: the file resolves,
    // but publishing the chain would never end, so nothing is published.
    first->UpdatePathAtIndex (0, (root / "Samples").string(), -1);
    controller->writes.clear();
    EXPECT_EQ (manager->ReconstructPathAndNotify (AudioSample ("kick.wav", 0, 0), smp),
               JuceQuorvelLib::ISamplesManager::kInvalidNodeDependency);
    EXPECT_FALSE (manager->NotifyIndexerAndParents (0));
    EXPECT_TRUE (controller->writes.empty());
}

TEST_F (SamplesManagerTest, UnknownIndexersAreLoggedAndLeaveTheNodeAlone)
{
    auto manager = createDefault();
    LogCapture log;

    // Starts at a value that is no default, so a refused call that changed it would be noticed.
    int node = 5;
    EXPECT_FALSE (manager->AddPathToIndexer (9, "/x", node, -1));
    EXPECT_EQ (node, 5);
    EXPECT_FALSE (manager->UpdateIndexerPath (9, 0, "/x", -1));
    // The log text includes a source position, so these two checks depend on the exact numbers in
    // the manager's messages.
    EXPECT_TRUE (log.Contains ("wrapperlib/src/actions/SamplesManager:104"));
    EXPECT_TRUE (log.Contains ("wrapperlib/src/actions/SamplesManager:116"));
    EXPECT_FALSE (manager->NotifyIndexerAndParents (-1));
    EXPECT_FALSE (manager->NotifyIndexerAndParents (9));

    // Negative ids and ids in use are refused. The default description already has indexers 0 and
    // 1, so 2 is the first free one.
    EXPECT_FALSE (manager->AddIndexer (-1, 16));
    EXPECT_FALSE (manager->AddIndexer (1, 16));
    EXPECT_TRUE (manager->AddIndexer (2, 4));
    EXPECT_EQ (manager->GetIndexerFromId (2)->GetCapacity(), 4);
}

TEST_F (SamplesManagerTest, CurrentPresetRebuildsIndexersAndRepublishesSamples)
{
    auto manager = createDefault();
    CountingListener listener;
    manager->AddListener (&listener);
    // Registered twice on purpose: the lists below hold each sample once, so a repeated
    // registration must have no effect.
    manager->AddListener (&listener);

    storeKickInPreset (16);
    controller->writes.clear();

    presetManager.DeliverNotification (IPresetManagerMessageListener::kPresetCurrentChanged);

    EXPECT_EQ (std::string (valueOf (path).c_str()), (root / "Samples" / "kick.wav").string());
    EXPECT_EQ (valueOf (path2), "") << "the second sample resolves to nothing";
    // The first sample publishes indexer, record and path. The second has no folder, so its path
    // is emptied and nothing else is written for it.
    EXPECT_EQ (writtenIds(), (std::vector<std::uint32_t>{idx, smp, path, path2}));
    // Listeners hear about both samples, including the one that did not resolve, as its path
    // changed as well.
    EXPECT_EQ (listener.ids, (std::vector<unsigned int>{smp, smp2}));
    EXPECT_EQ (manager->GetIndexerFromId (0)->GetUsedCount(), 1);

    // Nothing else changes on a manager notification; after removal nobody is told.
    manager->RemoveListener (&listener);
    controller->writes.clear();
    presetManager.DeliverNotification (IPresetManagerMessageListener::kPresetManagerChanged);
    EXPECT_TRUE (controller->writes.empty());
    presetManager.DeliverNotification (IPresetManagerMessageListener::kPresetCurrentChanged);
    EXPECT_EQ (listener.ids.size(), 2u);

    // A deleted manager has left the preset manager.
    manager.reset();
    // If the manager were still registered, this would call into a destroyed object.
    presetManager.DeliverNotification (IPresetManagerMessageListener::kPresetCurrentChanged);
}

TEST_F (SamplesManagerTest, CreationPublishesWhatTheParametersHold)
{
    storeKickInPreset (8);

    auto manager = createDefault();
    EXPECT_EQ (std::string (valueOf (path).c_str()), (root / "Samples" / "kick.wav").string());
    // The description gives no capacity, so 8 instead of 16 shows that the indexer was rebuilt
    // from the stored value.
    EXPECT_EQ (manager->GetIndexerFromId (0)->GetCapacity(), 8);
}

TEST_F (SamplesManagerTest, HostileStoredValuesNeverReachOutOfRange)
{
    auto manager = createDefault();
    const std::string samples = (root / "Samples").string();

    // An indexer stored under an id that has no parameter, one whose parent
    // is itself, garbage, and a record pointing at all of them.
    FilePathIndexer foreign (7, -1, 16);
    int node = -1;
    foreign.AddPath (samples, node, -1);
    setValue (idx, foreign.Serialize());

    FilePathIndexer selfParent (1, 1, 16);
    // Node 0 names node 0 as its parent, and the indexer is its own parent, so the walk would
    // return to the same place for ever without a limit.
    selfParent.AddPath ("x", node, 0);
    setValue (idx2, selfParent.Serialize());

    const AudioSample toForeign ("kick.wav", 7, 0);
    setValue (smp, std::string (reinterpret_cast<const char*> (&toForeign), sizeof (toForeign)));
    const AudioSample toSelf ("kick.wav", 1, 0);
    setValue (smp2, std::string (reinterpret_cast<const char*> (&toSelf), sizeof (toSelf)));

    LogCapture log;
    controller->writes.clear();
    presetManager.DeliverNotification (IPresetManagerMessageListener::kPresetCurrentChanged);

    EXPECT_EQ (manager->GetIndexerFromId (7)->GetPathNodeAtIndex (0)->GetPath(), samples);
    // Folder and file exist, but indexer 7 has no parameter to be written to, so the choice cannot
    // be published.
    EXPECT_EQ (manager->ReconstructPathAndNotify (toForeign, smp), JuceQuorvelLib::ISamplesManager::kIndexerNotFound);
    EXPECT_EQ (manager->ReconstructPathAndNotify (toSelf, smp2), JuceQuorvelLib::ISamplesManager::kInvalidNodeDependency);
    EXPECT_EQ (valueOf (path), "");
    EXPECT_EQ (valueOf (path2), "");

    // Garbage in an indexer parameter: logged, and the indexer starts empty at its position.
    setValue (idx, std::string (100, '\x7f'));
    presetManager.DeliverNotification (IPresetManagerMessageListener::kPresetCurrentChanged);
    EXPECT_TRUE (log.Contains ("[FILE PATH INDEXER]: Unable to deserialize indexer data, boost exception: "));
    ASSERT_NE (manager->GetIndexerFromId (0), nullptr);
    EXPECT_EQ (manager->GetIndexerFromId (0)->GetUsedCount(), 0);
}

TEST (SamplesManagerTextTest, ErrorMessagesAndPathJoining)
{
    // The position in the list is the numeric value of the result, so a new result in the middle
    // shifts the texts after it. Value 9 lies past the last text and must give an empty one.
    const char* const messages[] = {"Success",
                                    "Internal error",
                                    "Indexer not found",
                                    "Path not found in indexer",
                                    "Path doesn't exist on filesystem",
                                    "Invalid folder path format",
                                    "File not found on filesystem",
                                    "Invalid filename format",
                                    "Invalid node dependency",
                                    ""};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (JuceQuorvelLib::ISamplesManager::GetErrorMessage (static_cast<Result> (i)), messages[i]) << i;

    struct Join
    {
        const char* left;
        const char* right;
        const char* joined;
    };
    // A separator is added only if neither side has one and both have text. Slashes already there
    // are kept, so a/ and /x give a//x.
    const Join joins[] = {{"a", "x", "a/x"}, {"a/", "x", "a/x"}, {"a", "/x", "a/x"}, {"a/", "/x", "a//x"}, {"a", "", "a"}, {"", "x", "x"}, {"", "", ""}, {"/", "x", "/x"}};
    for (const auto& j : joins)
        EXPECT_EQ (SamplesManager::JoinPath (j.left, j.right), j.joined) << j.left << " + " << j.right;

    const AudioSample longName (std::string (300, 'n'), 2, 3);
    // The length keeps the 300 characters that were passed in, while the name is cut to the 256
    // bytes of its field. GetName() must therefore not trust the length alone.
    EXPECT_EQ (longName.nameLength, 300);
    EXPECT_EQ (longName.GetName(), std::string (256, 'n'));
}

} // namespace
