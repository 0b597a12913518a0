#pragma once

#include "DeclarativeUI/IParameterControllerGenerator.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** An input jack of a cable manager: a plain element bound to the discrete
    parameter that says which output it is connected to. The manager does all
    the work; the jack carries its parameter and the values its menu writes. */
class CableInput : public DeclarativeUI::SmartComponent
{
public:
    static const std::string sTagNode;

    /** Throws CException when the element names no parameter. */
    static CableInput* Create (const void* node, const std::string& title, const DeclarativeUI::SShared& shared);

    /** The generator is not used: the manager binds the parameter. */
    CableInput (const std::string& name, const DeclarativeUI::IParameterControllerGenerator* generator,
                unsigned paramId);

    unsigned GetParamId() const { return mParamId; }
    /** The value index "Remove Connection" writes; only meaningful when HasNoneIndex. */
    void SetNoneIndex (int index)
    {
        mNoneIndex = index;
        mHasNoneIndex = true;
    }
    int GetNoneIndex() const { return mNoneIndex; }
    bool HasNoneIndex() const { return mHasNoneIndex; }
    /** The value index "Bypass Default Connection" writes; -1 when the jack has none. */
    void SetBypassIndex (int index) { mBypassIndex = index; }
    int GetBypassIndex() const { return mBypassIndex; }

private:
    unsigned mParamId;
    int mNoneIndex = -1;
    bool mHasNoneIndex = false;
    int mBypassIndex = -1;

    JUCE_DECLARE_NON_COPYABLE (CableInput)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
