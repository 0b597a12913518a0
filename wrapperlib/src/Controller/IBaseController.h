#pragma once

#include <public.sdk/source/vst/vsteditcontroller.h>
#include <pluginterfaces/vst/ivstmidicontrollers.h>

#include <string>

namespace Quorvel
{
namespace WrapperLib
{
/** The edit controller as the VST3 side sees it: a controller with units and
    MIDI mapping, plus the two operations every product's controller provides
    (where its description files are, and building its user interface). */
class IBaseController : public Steinberg::Vst::EditControllerEx1
    , public Steinberg::Vst::IMidiMapping
{
public:
    /** Derives the description paths from the module's base name. */
    virtual void SetXmlFiles (const std::string& name) = 0;

    /** Builds the user interface; false when it could not be built. */
    virtual bool BuildUI (bool force) = 0;
};

} // namespace WrapperLib
} // namespace Quorvel
