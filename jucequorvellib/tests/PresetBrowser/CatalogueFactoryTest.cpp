/*
 * Checks that a real preset manager builds a catalogue over a database file, and that it returns
 * null and logs the path when the file cannot be opened. The first test writes a preset before the
 * catalogue is created, then looks it up by name, pack and path.
 */
#include "CatalogueTestSupport.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using namespace CatalogueTestSupport;

class CatalogueFactoryTest : public CatalogueFixture
{
};

TEST_F (CatalogueFactoryTest, ThePresetManagerBuildsARealCatalogue)
{
    writePreset (kInstrumentToneField, "PackA", "Alpha");
    CountingPresetManager manager;

    auto catalogue = manager.CreatePresetBrowserController (dbPath, instrumentNames(), "MULTI", false);

    ASSERT_NE (catalogue, nullptr);
    EXPECT_TRUE (catalogue->findPresetName ("Alpha"));
    EXPECT_TRUE (catalogue->findPackName ("PackA"));
    // An empty pack name must not match, although PackA is there.
    EXPECT_FALSE (catalogue->findPackName (""));
    PresetDataId id ("PackA", "Alpha", "Lead", "Ann", PresetDataId::Single);
    id.instrument = kInstrumentToneField;
    EXPECT_EQ (catalogue->getPresetPath (id), instrumentFolder (kInstrumentToneField) + "/Factory/PackA/Alpha");
}

TEST_F (CatalogueFactoryTest, AFileThatCannotBeOpenedGivesNoCatalogue)
{
    CountingPresetManager manager;

    // The parent folder does not exist, and SQLite creates a database file but not the folders
    // above it, so opening fails.
    auto catalogue =
        manager.CreatePresetBrowserController (root + "/no such folder/db.db3", instrumentNames(), "MULTI", false);

    EXPECT_EQ (catalogue, nullptr);
    EXPECT_TRUE (mSink.Contains ("Failed to open/create database : " + root + "/no such folder/db.db3"));
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
