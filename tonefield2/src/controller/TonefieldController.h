#pragma once

#include "Controller/BaseController.h"

#include <cstdint>
#include <string>

namespace Quorvel
{
namespace Tonefield
{
/** The product's edit controller: the plug-in's controller in every respect
    but the UI builder of each view. A slot that plays the sibling instrument
    gets the sibling builder, which knows that instrument's panels; the main
    view and every other slot get the plug-in's plain builder. Message thread
    only, like its base; it adds no state of its own. */
class TonefieldController : public WrapperLib::BaseController
{
public:
    /** BaseController's constructors: from the module's file name, or from a
        module base name for tests that run without a bundle. */
    using BaseController::BaseController;

    /** The factory's creation function: the new controller as its edit
        controller, or null when it could not be made (logged once, nothing
        thrown to the host). */
    static Steinberg::FUnknown* createInstance (void* context);

protected:
    /** Chooses the slot's builder by the instrument's folder name alone
        (exactly the sibling's, letter case and blanks included), makes it and
        installs it in the slot's record before the previous one goes. Throws
        std::bad_cast when the preset manager is not the plug-in's; the record
        then keeps what it held. */
    void InitUIBuilder (std::uint32_t slot, const std::string& instrumentFolder,
                        JuceQuorvelLib::DeclarativeUI::SmartComponent* root) override;

    /** createInstance with the construction given, which tests make fail. */
    using Construction = TonefieldController* (*) ();
    static Steinberg::FUnknown* createInstanceWith (Construction construct);
};

} // namespace Tonefield
} // namespace Quorvel
