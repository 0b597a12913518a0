#include "TonefieldController.h"

#include "Harmonelle2UIBuilder.h"

#include "GUI/Editor/RuzavUIBuilder.h"
#include "Preset/PresetManager.h"
#include "VST3/linux/PluginMessageThread.h"
#include "jucequorvellib/src/Preset/InstrumentTable.h"

#include "CLog.h"

#include <memory>
#include <typeinfo>
#include <utility>

namespace Quorvel
{
namespace Tonefield
{
namespace
{
template <class Builder>
std::unique_ptr<WrapperLib::RuzavUIBuilder> makeBuilder (TonefieldController& controller,
                                                         WrapperLib::PresetManager& presets,
                                                         JuceQuorvelLib::DeclarativeUI::SmartComponent* root,
                                                         std::uint32_t slot)
{
    return std::make_unique<Builder> (presets, controller, root, slot, controller,
                                      controller.GetInstrumentParamDescProxy(), controller.GetParamMappingMgr());
}

TonefieldController* constructController()
{
    return new TonefieldController();
}
} // namespace

Steinberg::FUnknown* TonefieldController::createInstance (void*)
{
    return createInstanceWith (&constructController);
}

Steinberg::FUnknown* TonefieldController::createInstanceWith (Construction construct)
{
    try
    {
        // Construction reaches process-wide objects the message thread also uses.
        const WrapperLib::PluginMessageThread::ScopedAccess access;
        return static_cast<Steinberg::Vst::IEditController*> (construct());
    }
    catch (...)
    {
        // The host is foreign code: nothing may unwind into it. A failed
        // construction has already given its memory back.
    }
    logger().buildLog ("internal", eLogError, "could not create instance of controller\n");
    return nullptr;
}

void TonefieldController::InitUIBuilder (std::uint32_t slot, const std::string& instrumentFolder,
                                         JuceQuorvelLib::DeclarativeUI::SmartComponent* root)
{
    // Exactly the sibling's folder name: no other letter case, no blanks around it.
    const auto siblingFolder = JuceQuorvelLib::GetStandardFolderName (JuceQuorvelLib::kInstrumentHarmonelle);
    // Both builders need the plug-in's preset manager: without it neither is made.
    auto* presetManager = GetPresetManager();
    if (presetManager == nullptr)
        throw std::bad_cast();
    auto& presets = dynamic_cast<WrapperLib::PresetManager&> (*presetManager);
    std::unique_ptr<WrapperLib::RuzavUIBuilder> builder;
    if (instrumentFolder == siblingFolder)
        builder = makeBuilder<Harmonelle::Harmonelle2UIBuilder> (*this, presets, root, slot);
    else
        builder = makeBuilder<WrapperLib::RuzavUIBuilder> (*this, presets, root, slot);
    InstallUIBuilder (slot, std::move (builder));
}

} // namespace Tonefield
} // namespace Quorvel
