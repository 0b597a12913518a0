#pragma once

#include "DeclarativeUI/SResolution.h"
#include "SConstants.h"
#include "jucequorvellib/src/Preset/InstrumentTable.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace juce
{
class Component;
}

namespace Quorvel
{
namespace JuceQuorvelLib
{
class ISamplesManager;
class MultiModulationsCache;
class ParamTooltipManager;

namespace DeclarativeUI
{
class SmartComponent;
class ISmartComponentListener;
class IParameterControllerGenerator;

/** The build context every element reader receives: constants, resolutions,
    styles, built actions, shared objects and flags of the build in progress.
    The named constants come from SConstants. The UI builder owns the live instance; attribute readers that extend the
    constants for one element work on a copy (copying copies pointers, never
    the objects they point to). Nothing here is owned. */
struct SShared : SConstants
{
    /** Converts a parameter reference written in the XML (title text, parameter
        text) into a parameter id, telling through the flag whether it is internal. */
    using ParamStringConverter = std::function<unsigned (const std::string&, const std::string&, bool&)>;

    std::vector<SResolution> mResolutions;
    std::string mCurrentResolution;
    float mScaleFactor = 1.0f;
    std::uint32_t mSlot = 0;
    std::string mSkin;
    std::string mSizeText;
    std::int32_t mSizeParamId = -1;
    bool mDesignMode = false;
    SmartComponent* mRootComponent = nullptr;
    MultiModulationsCache* mModulationsCache = nullptr;
    juce::Component* mMessageManagerComponent = nullptr;
    ParamTooltipManager* mParamTooltipManager = nullptr;
    ISamplesManager* mSamplesManager = nullptr;
    std::map<std::string, rapidxml::xml_node<char>*> mPredefinedStyles;
    std::map<std::string, ISmartComponentListener*> mListeners;
    IParameterControllerGenerator* mParamControllerGenerator = nullptr;
    bool mRecordUsedComponents = false;
    std::set<std::string> mUsedComponents;
    ParamStringConverter mConvertParamStringToId;
    bool mStrictParamIds = false;
    bool mHosted = false;
    bool mHasNksHost = false;
    bool mCheckBounds = true;
    /** The product the tree is built for, as its builder tells: the library's
        widgets take their product-only looks and rules from it, never from the
        application they happen to run in. None in a build no product made. */
    InstrumentId mProduct = kInstrumentNone;
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
