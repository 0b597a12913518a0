#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/Signals.h"
#include "DeclarativeUI/Slots.h"

#include <rapidxml/rapidxml.hpp>

#include <set>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
struct SShared;

/** The "linkedcompparamdispatcher" action: a numbered family of parameters
    (prefix + 1 … prefix + count) of which one, the master, drags the linked
    others along, by the same step (relative link) or to the same value
    (absolute link). Which entry is master and which are linked is set through
    the slot "LinkedComponentParamDispatcherStatus"; the master's changes come
    in through "lcpdParamChanged" only, so nothing moves while that slot is
    unconnected. The results are written to the parameters, or emitted as
    "lcpd_updateparam" in signal mode. Message thread only. */
class LinkedComponentParamDispatcher : public ISmartComponentListener
    , public IViewControlled
    , public Signals
    , public Slots
{
public:
    /** The second argument of the status slot; other values change nothing. */
    enum State
    {
        kUnlinked = 0,
        kLinked = 1,
        kMaster = 3
    };

    /** 0 writes the linked parameters, 1 emits "lcpd_updateparam" instead. */
    enum UpdateMode
    {
        kUpdateWrite = 0,
        kUpdateSignal = 1
    };

    static const std::string sTagNode;
    static const std::string sTagUpdateMode;
    static const std::string sTagAttribute_ParamPrefix;
    static const std::string sTagAttribute_ParamsCount;
    static const std::string sTagAttribute_AbsoluteLink;
    static const std::string sSlot_Status;
    static const std::string sSlot_ParamChanged;
    static const std::string sSignal_UpdateParam;

    /** Resolves the family's names through the build context. Throws
        CException for a missing prefix or count, a count beyond what one
        binding may hold and an empty family; the caller owns the result. */
    static LinkedComponentParamDispatcher* Create (const rapidxml::xml_node<char>* node, const std::string& title,
                                                   const SShared& shared);

    LinkedComponentParamDispatcher (const std::string& title, const IParameterControllerGenerator* generator,
                                    const std::vector<unsigned>& paramIds, int updateMode, bool absoluteLink);
    ~LinkedComponentParamDispatcher() override;

    /** Makes entry index (0-based) master, linked or unlinked. An index outside
        the family is logged and changes nothing. */
    void SetStatus (int index, State state);
    /** Moves the linked parameters after a change of the master; a change of
        any other parameter is ignored. */
    void DispatchParamChange (unsigned paramId, float value);

    void onSmartComponentClicked (SmartComponent*, const juce::MouseEvent&) override {}
    /** The element shows nothing; changes reach it through its slot only. */
    void UpdateViewFromModel (unsigned) override {}

    bool HasMaster() const { return mHasMaster; }
    unsigned GetMaster() const { return mMaster; }
    const std::set<unsigned>& GetLinked() const { return mLinked; }
    int GetUpdateMode() const { return mUpdateMode; }
    bool IsAbsoluteLink() const { return mAbsoluteLink; }

private:
    static constexpr float kNoMasterValue = -1.0f;

    bool mHasMaster = false;
    unsigned mMaster = 0;
    std::set<unsigned> mLinked;
    float mLastMasterValue = kNoMasterValue;
    int mUpdateMode;
    bool mAbsoluteLink;
    SignalOf<void (int, float)> mUpdateParam;

    JUCE_DECLARE_NON_COPYABLE (LinkedComponentParamDispatcher)
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
