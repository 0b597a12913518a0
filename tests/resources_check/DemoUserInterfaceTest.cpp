/*
 * Checks two resources the user interface depends on, working from the files alone without opening
 * a window. The instrument list in the interface description is split into names, resolved to
 * preset folder names and compared with the folders really present in the demo set. The menu icons
 * are parsed as XML and held to one view box and to black or unpainted shapes.
 */
#include "DemoPresetRecipes.h"
#include "ResourceCheckSupport.h"

#include "jucequorvellib/src/Preset/InstrumentTable.h"
#include "xml/xml_tools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

namespace Quorvel::ResourceCheck
{
namespace
{
namespace fs = std::filesystem;

/** The catalogue's instruments as the controller reads them from the user-interface description. */
std::vector<std::string> catalogueInstruments()
{
    std::unique_ptr<XmlDocument> document;
    std::string buffer;
    std::string error;
    // A fatal assertion cannot be used in a function that returns a value, so a failed read is
    // recorded and the null checks below carry it on to the empty result.
    EXPECT_TRUE (ReadXml (ResourcePath ("tonefield2_gui.xml"), document, buffer, false, error)) << error;
    const auto* root = document != nullptr ? document->first_node ("rootnode") : nullptr;
    const auto* database = root != nullptr ? root->first_node ("database") : nullptr;
    const auto* instruments = database != nullptr ? database->first_attribute ("instruments") : nullptr;
    if (instruments == nullptr)
    {
        ADD_FAILURE() << "no rootnode/database element with an instruments attribute";
        return {};
    }

    std::vector<std::string> names;
    std::istringstream list (std::string (instruments->value(), instruments->value_size()));
    // Splits at commas without trimming: "A,B" gives "A" and "B", but "A, B" gives " B" with its
    // space.
    for (std::string name; std::getline (list, name, ',');)
        names.push_back (name);
    return names;
}

TEST (DemoUserInterface, TheCatalogueCoversTheInstrumentsOfTheFactoryPresets)
{
    // An unknown name stops the controller's initialize; a missing one hides its presets from the browser.
    std::set<std::string> listed;
    for (const auto& name : catalogueInstruments())
    {
        SCOPED_TRACE (name);
        const auto id = JuceQuorvelLib::GetInstrumentId (name);
        ASSERT_NE (id, JuceQuorvelLib::kInstrumentNone);
        // Converting the identifier back to its folder name puts both sets in the same spelling.
        listed.insert (JuceQuorvelLib::GetStandardFolderName (id));
    }

    std::set<std::string> presetFolders;
    // Looks at the top level only and skips plain files there, such as the featured list.
    for (const auto& entry : fs::directory_iterator (DemoPresetsFolder()))
        if (entry.is_directory())
            presetFolders.insert (entry.path().filename().string());
    // Two empty sets would compare equal, so an empty presets folder has to fail separately.
    EXPECT_FALSE (presetFolders.empty());
    EXPECT_EQ (listed, presetFolders);
}

TEST (DemoUserInterface, TheMenuIconsAreBlackLineDrawingsOnASquare)
{
    // The preset bar refuses to build without them; the menus and buttons paint their black in the text colour.
    for (const char* name : {"Save", "Export", "Import", "Infos", "Zoom", "Settings"})
    {
        SCOPED_TRACE (name);
        std::unique_ptr<XmlDocument> document;
        std::string buffer;
        std::string error;
        ASSERT_TRUE (ReadXml (ResourcePath (std::string ("bitmap/predefined/") + name + ".svg"), document, buffer, false,
                              error))
            << error;
        const auto* svg = document->first_node ("svg");
        ASSERT_NE (svg, nullptr);
        const auto* box = svg->first_attribute ("viewBox");
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (std::string (box->value(), box->value_size()), "0 0 24 24");
        int shapes = 0;
        for (const auto* shape = svg->first_node(); shape != nullptr; shape = shape->next_sibling())
        {
            ++shapes;
            // A shape may leave out either attribute; only a colour that is stated is checked.
            for (const char* paint : {"stroke", "fill"})
                if (const auto* colour = shape->first_attribute (paint))
                {
                    const std::string value (colour->value(), colour->value_size());
                    EXPECT_TRUE (value == "#000000" || value == "none") << shape->name() << " " << paint << "=" << value;
                }
        }
        // An empty drawing would otherwise pass, as the loop would have nothing to check.
        EXPECT_GT (shapes, 0);
    }
}

} // namespace
} // namespace Quorvel::ResourceCheck
