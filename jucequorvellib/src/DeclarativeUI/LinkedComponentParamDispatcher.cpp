/*
 * Links a numbered group of parameters so that one of them, the master, moves the others. Create
 * turns the XML attributes into a list of parameter ids, and the constructor registers the two
 * slots that feed the object and the signal it can emit. SetStatus records the master and the
 * linked ids; DispatchParamChange then turns a change of the master into new values for the linked
 * ones. A master has to be set before a change has any effect, and relative steps are measured
 * from the master value remembered last.
 */
#include "DeclarativeUI/LinkedComponentParamDispatcher.h"

#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/UIBuilderUtils.h"

#include "CException.h"
#include "CLog.h"

#include <cstdlib>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
const std::string LinkedComponentParamDispatcher::sTagNode = "linkedcompparamdispatcher";
const std::string LinkedComponentParamDispatcher::sTagUpdateMode = "update-mode";
const std::string LinkedComponentParamDispatcher::sTagAttribute_ParamPrefix = "param_prefix";
const std::string LinkedComponentParamDispatcher::sTagAttribute_ParamsCount = "params_count";
const std::string LinkedComponentParamDispatcher::sTagAttribute_AbsoluteLink = "absolute_link";
const std::string LinkedComponentParamDispatcher::sSlot_Status = "LinkedComponentParamDispatcherStatus";
const std::string LinkedComponentParamDispatcher::sSlot_ParamChanged = "lcpdParamChanged";
const std::string LinkedComponentParamDispatcher::sSignal_UpdateParam = "lcpd_updateparam";

namespace
{
const std::string kErrorPrefix = "[LINKED COMPONENT PARAM DISPATCHER] ";
} // namespace

LinkedComponentParamDispatcher* LinkedComponentParamDispatcher::Create (const rapidxml::xml_node<char>* node,
                                                                        const std::string& title,
                                                                        const SShared& shared)
{
    const auto* mode = node->first_attribute (sTagUpdateMode.c_str());
    // Only the exact text "signal" selects signal mode; a missing attribute or any other text
    // means the parameters are written directly.
    const int updateMode = mode != nullptr && AttributeText (mode) == "signal" ? kUpdateSignal : kUpdateWrite;

    const auto* prefix = node->first_attribute (sTagAttribute_ParamPrefix.c_str());
    if (prefix == nullptr)
        QUORVEL_THROW (kErrorPrefix + "Missing attribute " + sTagAttribute_ParamPrefix);
    const auto* count = node->first_attribute (sTagAttribute_ParamsCount.c_str());
    if (count == nullptr)
        QUORVEL_THROW (kErrorPrefix + "Missing attribute " + sTagAttribute_ParamsCount);

    // A word such as "true" reads as 0 and gives a relative link.
    const auto read = ElementAttributes (node, title, shared).Leniently();
    const bool absoluteLink = read.Int (sTagAttribute_AbsoluteLink, 0) == 1;

    // Each entry is a name lookup and a controller: a count from a typing
    // slip must fail the build rather than stall the editor.
    const long long entries = read.Int (count);
    if (entries > kMaxMultiParamCount)
        QUORVEL_THROW (kErrorPrefix + sTagAttribute_ParamsCount + " above " + std::to_string (kMaxMultiParamCount)
                       + ": " + AttributeText (count));

    // Names count from 1 while entries count from 0: prefix "gain" with a count of 3 resolves
    // gain1, gain2 and gain3 as entries 0, 1 and 2. A count of 0 or less leaves the list empty.
    std::vector<unsigned> ids;
    for (long long i = 1; i <= entries; ++i)
    {
        bool internal = false;
        ids.push_back (shared.mConvertParamStringToId ("", AttributeText (prefix) + std::to_string (i), internal));
    }
    return new LinkedComponentParamDispatcher (title, shared.mParamControllerGenerator, ids, updateMode,
                                               absoluteLink);
}

LinkedComponentParamDispatcher::LinkedComponentParamDispatcher (const std::string& title,
                                                                const IParameterControllerGenerator* generator,
                                                                const std::vector<unsigned>& paramIds,
                                                                int updateMode, bool absoluteLink)
    : ISmartComponentListener (title)
    , IViewControlled (generator, paramIds, nullptr)
    , mUpdateMode (updateMode)
    , mAbsoluteLink (absoluteLink)
{
    RegisterSignal<void (int, float)> (sSignal_UpdateParam, e_void_int_float, &mUpdateParam);
    // The second number is cast without a check here; SetStatus drops values that are not a State,
    // such as 2.
    RegisterSlot (sSlot_Status, std::function<void (int, int)> ([this] (int index, int state)
                                                                { SetStatus (index, static_cast<State> (state)); }));
    RegisterSlot (sSlot_ParamChanged,
                  std::function<void (int, float)> ([this] (int id, float value)
                                                    { DispatchParamChange (static_cast<unsigned> (id), value); }));
}

LinkedComponentParamDispatcher::~LinkedComponentParamDispatcher() = default;

void LinkedComponentParamDispatcher::SetStatus (int index, State state)
{
    if (state != kUnlinked && state != kLinked && state != kMaster)
        return;
    // An index outside the family names no parameter: acting on the invalid id
    // would fall back on the first entry's controller and move a parameter
    // nobody chose. The lookup logs the index.
    const unsigned id = GetParamIdFromIdx (index);
    if (index < 0 || static_cast<std::size_t> (index) >= GetParamCount())
        return;
    switch (state)
    {
        case kMaster:
            mHasMaster = true;
            mMaster = id;
            // Read now so that the first step starts from where the new master stands, not from
            // the last value of the former one.
            mLastMasterValue = GetParameterController (id)->GetValue();
            // A master left in the linked set would be moved by its own change. The former master
            // is not put among the linked ones; it needs a status of its own for that.
            mLinked.erase (id);
            break;
        case kLinked:
            mLinked.insert (id);
            break;
        case kUnlinked:
            mLinked.erase (id);
            break;
    }
}

void LinkedComponentParamDispatcher::DispatchParamChange (unsigned paramId, float value)
{
    if (! mHasMaster || paramId != mMaster)
        return;
    const float last = mLastMasterValue;
    // Stored before the loop, and even when nothing is linked, so that the next step starts from
    // this value.
    mLastMasterValue = value;
    const float step = last == kNoMasterValue ? 0.0f : value - last;

    for (const unsigned id : mLinked)
    {
        const float current = GetParameterController (id)->GetValue();
        // In a relative link, a master going from 0.40 to 0.50 gives a step of 0.10, so a linked
        // 0.95 aims at 1.05 and stops at 1.0. When the master returns to 0.40 the linked one goes
        // to 0.90, as the part cut off is not remembered.
        float target = mAbsoluteLink ? value : current + step;
        if (target < 0.0f)
            target = 0.0f;
        else if (target > 1.0f)
            target = 1.0f;
        // A parameter already at its target, for instance one resting at 1.0 while the master
        // rises, gets neither a write nor a signal.
        if (target == current)
            continue;
        // In signal mode nothing is written here: whoever receives the signal has to apply the
        // target.
        if (mUpdateMode == kUpdateSignal)
            mUpdateParam (static_cast<int> (id), target);
        else
            NotifyControllerThatOneParameterChange (id, target, true);
    }
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
