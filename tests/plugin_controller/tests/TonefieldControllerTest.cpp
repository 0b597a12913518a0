// The product's controller: which UI builder each view record gets, how a new
// builder takes the place of the old one, what a foreign preset manager does,
// and the factory's creation function when construction fails.

#include "ControllerTestSupport.h"

#include "Harmonelle2UIBuilder.h"
#include "TonefieldController.h"

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SElementCreation.h"
#include "DeclarativeUI/SmartComponent.h"
#include "GUI/Editor/RuzavUIBuilder.h"
#include "GUI/Editor/RuzavViewComp.h"
#include "PresetManager/IPresetManager.h"
#include "TestSupport/LogCapture.h"
#include "jucequorvellib/src/Preset/InstrumentTable.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <functional>
#include <stdexcept>
#include <typeinfo>

using namespace Quorvel;
using namespace Quorvel::ControllerTest;
using Harmonelle::Harmonelle2UIBuilder;
using JuceQuorvelLib::DeclarativeUI::SmartComponent;
using Tonefield::TonefieldController;
using WrapperLib::RuzavUIBuilder;

namespace
{
/** The product's controller with its builder choice callable, and a preset
    manager of another type put in front of its own on request. */
class ProbeController : public TonefieldController
{
public:
    ProbeController()
        : TonefieldController ("tonefield2")
    {
    }

    using TonefieldController::InitUIBuilder;

    JuceQuorvelLib::IPresetManager* GetPresetManager() const noexcept override
    {
        return foreignPresets ? &mForeign : TonefieldController::GetPresetManager();
    }

    bool foreignPresets = false;

private:
    mutable JuceQuorvelLib::IPresetManager mForeign;
};

/** An action a builder owns: it tells, when it goes, what the record of its slot holds then. */
class DestructionProbe : public JuceQuorvelLib::DeclarativeUI::ISmartComponentListener
{
public:
    DestructionProbe (const std::string& title, std::function<void()> onDestruction)
        : ISmartComponentListener (title)
        , mOnDestruction (std::move (onDestruction))
    {
    }
    ~DestructionProbe() override { mOnDestruction(); }
    void onSmartComponentClicked (SmartComponent*, const juce::MouseEvent&) override {}

private:
    std::function<void()> mOnDestruction;
};

/** A controller whose construction fails once its base is made. */
class RefusingController : public TonefieldController
{
public:
    RefusingController()
        : TonefieldController ("tonefield2")
    {
        throw std::runtime_error ("refused");
    }

    static Steinberg::FUnknown* create()
    {
        return createInstanceWith ([]() -> TonefieldController*
                                   { return new RefusingController(); });
    }
};

class TonefieldControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CSingleton<Resources>::getInstance()->SetResourcesFolder (privateResources());
        hostApplication.setRunLoop (&runLoop);
        controller = Steinberg::owned (new ProbeController());
        ASSERT_EQ (controller->initialize (&hostApplication), Steinberg::kResultOk);
    }

    void TearDown() override
    {
        controller->foreignPresets = false;
        controller->terminate();
        controller = nullptr;
        pump.runPending();
    }

    RuzavUIBuilder* record (std::uint32_t slot) const { return controller->GetSlotUIBuilder (slot); }

    static bool isSibling (const RuzavUIBuilder* builder)
    {
        return dynamic_cast<const Harmonelle2UIBuilder*> (builder) != nullptr;
    }

    // The roots outlive the controller whose builders point at them.
    SmartComponent roots[3]{SmartComponent ("Root"), SmartComponent ("Slot 1 View Comp"),
                            SmartComponent ("Slot 2 View Comp")};
    TestHost::HostRunLoop runLoop;
    TestHost::MessagePump pump{&runLoop};
    TestHost::TestHostApplication hostApplication;
    TestSupport::TemporaryFolder folder;
    Steinberg::IPtr<ProbeController> controller;
};

TEST_F (TonefieldControllerTest, OnlyTheSiblingsExactFolderNameGetsTheSiblingBuilder)
{
    const std::string sibling = JuceQuorvelLib::GetStandardFolderName (JuceQuorvelLib::kInstrumentHarmonelle);
    ASSERT_EQ (sibling, "Harmonelle V");
    const struct
    {
        std::uint32_t slot;
        std::string folder;
        bool sibling;
    } cases[] = {
        {0, "", false},
        {1, "Harmonelle V", true},
        {2, "harmonelle v", false},
        {1, "Harmonelle V ", false},
        {2, "Harmonelle", false},
        {1, "Corvasse V3", false},
        // The folder name decides, not the slot.
        {0, "Harmonelle V", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.slot) + " '" + c.folder + "'");
        controller->InitUIBuilder (c.slot, c.folder, &roots[c.slot]);
        auto* builder = record (c.slot);
        ASSERT_NE (builder, nullptr);
        EXPECT_EQ (isSibling (builder), c.sibling);
        EXPECT_EQ (builder->GetSlot(), c.slot);
        EXPECT_EQ (builder->GetRootComponent(), &roots[c.slot]);
    }
}

TEST_F (TonefieldControllerTest, ANewBuilderTakesThePlaceBeforeTheOldOneGoesAndOtherSlotsKeepTheirs)
{
    for (std::uint32_t slot = 0; slot < 3; ++slot)
        controller->InitUIBuilder (slot, "", &roots[slot]);
    auto* main = record (0);
    auto* first = record (1);
    auto* other = record (2);

    // The first builder owns an action that reads the record when the builder goes.
    bool gone = false;
    const RuzavUIBuilder* seenWhenGone = first;
    first->RegisterAction ("destruction-probe",
                           [&] (const JuceQuorvelLib::DeclarativeUI::SElementCreation& c)
                               -> JuceQuorvelLib::DeclarativeUI::ISmartComponentListener*
                           {
                               return new DestructionProbe (c.title,
                                                            [&]
                                                            {
                                                                gone = true;
                                                                seenWhenGone = record (1);
                                                            });
                           });
    folder.write ("probe.xml", "<rootnode><components x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>"
                               "<actions><destruction-probe title=\"Probe\"/></actions></rootnode>");
    ASSERT_TRUE (first->BuildUI (folder.file ("probe.xml"), "", false));
    ASSERT_FALSE (gone);

    controller->InitUIBuilder (1, "Harmonelle V", &roots[1]);
    auto* second = record (1);
    ASSERT_TRUE (gone);
    EXPECT_TRUE (isSibling (second));
    EXPECT_EQ (seenWhenGone, second);
    EXPECT_EQ (record (0), main);
    EXPECT_EQ (record (2), other);
}

TEST_F (TonefieldControllerTest, AForeignPresetManagerIsABadCastForEitherBuilderAndTheRecordsStay)
{
    controller->InitUIBuilder (1, "", &roots[1]);
    auto* before = record (1);
    controller->foreignPresets = true;
    for (const std::string folderName : {"", "Harmonelle V"})
    {
        SCOPED_TRACE (folderName);
        EXPECT_THROW (controller->InitUIBuilder (1, folderName, &roots[1]), std::bad_cast);
        EXPECT_EQ (record (1), before);
        EXPECT_THROW (controller->InitUIBuilder (2, folderName, &roots[2]), std::bad_cast);
        EXPECT_EQ (record (2), nullptr);
    }
}

TEST_F (TonefieldControllerTest, ASlotWhoseBuilderCannotBeMadeIsLeftWithoutBuilderOrPanel)
{
    ASSERT_TRUE (controller->BuildUI (false));
    auto* container = controller->GetViewComp()->GetChild ("Slot 1 View", true, 0);
    ASSERT_NE (container, nullptr);
    controller->BuildSlotUI (1, "Corvasse V3");
    ASSERT_NE (record (1), nullptr);
    ASSERT_EQ (container->getNumChildComponents(), 1);

    // The error reaches the caller; the panel made for the builder goes with it.
    controller->foreignPresets = true;
    EXPECT_THROW (controller->BuildSlotUI (1, "Corvasse V3"), std::bad_cast);
    EXPECT_EQ (record (1), nullptr);
    EXPECT_EQ (container->getNumChildComponents(), 0);
}

TEST (TonefieldControllerCreation, TheFactoryGetsTheEditControllerOrNullWithOneLine)
{
    CSingleton<Resources>::getInstance()->SetResourcesFolder (privateResources());
    // The last controller to go stops the logger the capture listens to: the
    // host holds another instance here.
    const auto other = Steinberg::owned (new TonefieldController ("tonefield2"));
    {
        TestSupport::LogCapture log;
        Steinberg::FUnknown* created = TonefieldController::createInstance (nullptr);
        ASSERT_NE (created, nullptr);
        Steinberg::FUnknownPtr<Steinberg::Vst::IEditController> controller (created);
        EXPECT_NE (controller, nullptr);
        EXPECT_NE (dynamic_cast<TonefieldController*> (controller.get()), nullptr);
        created->release();
        EXPECT_FALSE (log.Contains ("could not create instance of controller"));
    }

    TestSupport::LogCapture log;
    EXPECT_EQ (RefusingController::create(), nullptr);
    EXPECT_EQ (log.Count ("could not create instance of controller"), 1u) << log.GetText();
    std::size_t internalErrors = 0;
    for (const auto& line : log.GetLines())
        if (line.find ("| internal") != std::string::npos && line.find ("| error") != std::string::npos)
            ++internalErrors;
    EXPECT_EQ (internalErrors, 1u) << log.GetText();
}

} // namespace
