/*
 * Checks how fonts are found by name: first among the families installed on the system, then as
 * files in the "fonts/" folder of the resource paths. Each test gets a new font registry and a
 * temporary resource folder holding one real font file under another name. The log lines count how
 * often the system was asked, and IsLoaded tells whether a file was read. Most of the later tests
 * make a request fail, supply the file and ask again, because a failure must not be remembered.
 */
#include "AFont.h"

#include "CException.h"
#include "Resources.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TemporaryFolder.h"
#include "UiSupport/JuceGui.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
// The family name stored inside this file is "DejaVu Sans". It stays the same whatever the copy is
// called, so the tests can recognise the font by it.
const char* const kFreeFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/** A resource folder whose "fonts/" holds a free font under the name the UI asks for. */
class AFontTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::EnsureJuceGui();
        TestSupport::LogCapture::EnableCategory ("gui", eLogInfo);
        CSingleton<AFont>::destroyInstance();
        juce::File (mFolder.file ("fonts")).createDirectory();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so a machine without this
        // font reports the missing package and not a series of follow-up errors.
        ASSERT_TRUE (juce::File (kFreeFont).copyFileTo (juce::File (mFolder.file ("fonts/fontawesome-webfont.ttf"))))
            << "the font needs the fonts-dejavu-core package";
        CSingleton<Resources>::getInstance()->AddNewResourcesPath (mFolder.path());
    }
    void TearDown() override { CSingleton<AFont>::destroyInstance(); }

    AFont& fonts() { return *CSingleton<AFont>::getInstance(); }

    // As members, the folder and the log capture exist before SetUp runs and outlast TearDown.
    TestSupport::TemporaryFolder mFolder;
    TestSupport::LogCapture mLog;
};

TEST_F (AFontTest, InstalledFamilyIsUsedDirectlyAndOnlyInItsOwnCase)
{
    const juce::Font font = fonts().GetFont ("DejaVu Sans");
    EXPECT_EQ (font.getTypefaceName(), "DejaVu Sans");
    EXPECT_FALSE (mLog.Contains ("not available on the system"));
    // IsLoaded covers fonts read from files, so an installed family is not reported by it.
    EXPECT_FALSE (fonts().IsLoaded ("DejaVu Sans"));

    // Another letter case is not an installed name; no font file has it either.
    EXPECT_THROW (fonts().GetFont ("dejavu sans"), CException);
    EXPECT_TRUE (mLog.Contains ("Font dejavu sans not available on the system"));
}

TEST_F (AFontTest, FontFileIsReadOnceAndCached)
{
    const juce::Font first = fonts().GetFont ("fontawesome-webfont.ttf");
    EXPECT_TRUE (fonts().IsLoaded ("fontawesome-webfont.ttf"));
    // The typeface name comes from the content of the file and not from the name requested.
    EXPECT_EQ (first.getTypefaceName(), "DejaVu Sans");
    EXPECT_EQ (mLog.Count ("Font fontawesome-webfont.ttf not available on the system"), 1u);

    // The cache answers even when the file is gone.
    ASSERT_TRUE (juce::File (mFolder.file ("fonts/fontawesome-webfont.ttf")).deleteFile());
    const juce::Font second = fonts().GetFont ("fontawesome-webfont.ttf");
    EXPECT_EQ (second.getTypefaceName(), first.getTypefaceName());
    // The count rises although the cache gave the answer: the system is asked, and the miss
    // logged, before the cache is used.
    EXPECT_EQ (mLog.Count ("Font fontawesome-webfont.ttf not available on the system"), 2u);

    // A new instance reads the file again, and it is gone.
    CSingleton<AFont>::destroyInstance();
    EXPECT_THROW (fonts().GetFont ("fontawesome-webfont.ttf"), CException);
}

// The second attempt must fail like the first, which shows that a failure leaves nothing behind
// that could pass for a font.
TEST_F (AFontTest, MissingFontRaisesEveryTimeAndLoadsNothing)
{
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        try
        {
            fonts().GetFont ("nowhere.ttf");
            FAIL() << "a missing font was answered";
        }
        catch (const CException& error)
        {
            EXPECT_NE (std::string (error.what()).find ("Font nowhere.ttf not existing on folder fonts/"),
                       std::string::npos);
        }
    }
    EXPECT_FALSE (fonts().IsLoaded ("nowhere.ttf"));
}

/** The text GetFont throws for the name, "" when it answers a font. */
std::string failureOf (AFont& fonts, const std::string& name)
{
    // Only CException is turned into text; another exception type would leave the helper and fail
    // the test.
    try
    {
        fonts.GetFont (name);
    }
    catch (const CException& error)
    {
        return std::string (error.what());
    }
    return std::string();
}

TEST_F (AFontTest, AFailedFontIsSearchedAndLoggedAgainByTheNextRequest)
{
    const std::string first = failureOf (fonts(), "late.ttf");
    EXPECT_NE (first.find ("Font late.ttf not existing on folder fonts/"), std::string::npos) << first;
    // The same text again and a second log line show that the whole search was repeated.
    EXPECT_EQ (failureOf (fonts(), "late.ttf"), first);
    EXPECT_EQ (mLog.Count ("Font late.ttf not available on the system"), 2u);
    EXPECT_FALSE (fonts().IsLoaded ("late.ttf"));

    // The file arrives in a folder already searched: the next request finds it.
    ASSERT_TRUE (juce::File (kFreeFont).copyFileTo (juce::File (mFolder.file ("fonts/late.ttf"))));
    EXPECT_EQ (failureOf (fonts(), "late.ttf"), "");
    EXPECT_TRUE (fonts().IsLoaded ("late.ttf"));
    // The successful request logs a miss too, since the name is still not an installed family.
    // That makes two failures plus one success.
    EXPECT_EQ (mLog.Count ("Font late.ttf not available on the system"), 3u);
}

// Here the file lies in a second resource folder, registered only after the first failure, so the
// next request has to search the current list of paths.
TEST_F (AFontTest, AFailedFontIsFoundInAResourceFolderAddedAfterwards)
{
    EXPECT_NE (failureOf (fonts(), "late.ttf"), "");

    TestSupport::TemporaryFolder other;
    juce::File (other.file ("fonts")).createDirectory();
    ASSERT_TRUE (juce::File (kFreeFont).copyFileTo (juce::File (other.file ("fonts/late.ttf"))));
    CSingleton<Resources>::getInstance()->AddNewResourcesPath (other.path());
    EXPECT_EQ (failureOf (fonts(), "late.ttf"), "");
    EXPECT_TRUE (fonts().IsLoaded ("late.ttf"));
}

// One name fails before KeepLookups and one after it. Both files then arrive, and after
// ForgetLookups both names must be found, so neither miss may survive. The font loaded at the
// start must still be loaded.
TEST_F (AFontTest, KeptAndForgottenLookupsNeverHideAFontFileThatArrived)
{
    fonts().GetFont ("fontawesome-webfont.ttf");
    EXPECT_NE (failureOf (fonts(), "kept.ttf"), "");
    fonts().KeepLookups();
    EXPECT_NE (failureOf (fonts(), "later.ttf"), "");
    for (const char* name : {"fonts/kept.ttf", "fonts/later.ttf"})
        ASSERT_TRUE (juce::File (kFreeFont).copyFileTo (juce::File (mFolder.file (name))));

    fonts().ForgetLookups();
    EXPECT_EQ (failureOf (fonts(), "kept.ttf"), "");
    EXPECT_EQ (failureOf (fonts(), "later.ttf"), "");
    EXPECT_TRUE (fonts().IsLoaded ("fontawesome-webfont.ttf")) << "loaded fonts stay loaded";
    EXPECT_EQ (fonts().GetFont ("DejaVu Sans").getTypefaceName(), "DejaVu Sans") << "installed names are asked again";
}

// The file exists but holds no font data. The request throws, and the name is not marked as
// loaded.
TEST_F (AFontTest, UnreadableFontFileIsRefused)
{
    mFolder.write ("fonts/broken.ttf", "not a font");
    EXPECT_THROW (fonts().GetFont ("broken.ttf"), CException);
    EXPECT_FALSE (fonts().IsLoaded ("broken.ttf"));
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
