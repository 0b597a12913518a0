#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/Signals.h"
#include "DeclarativeUI/Slots.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
struct SShared;

/** The "param_copier" action: copies and pastes the settings of groups of
    parameters that repeat with the same layout. A row of selector parameters
    says which groups a copy records (values, reset values or data blocks); a
    paste writes the recorded groups, in order, into consecutive groups from
    the one a designator parameter names (its item 1 is group 0). Reached
    through its slots "Copy" and "Paste"; reports every copied parameter and
    every pasted group through "CopySignal" and "PasteSignal". Message thread
    only. */
class ParamCopier : public IViewControlled
    , public ISmartComponentListener
    , public Signals
    , public Slots
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_SelectorsCount;
    static const std::string sTagAttribute_IsData;
    static const std::string sTagAttribute_Reset;
    static const std::string sSignal_CopySignal;
    static const std::string sSignal_PasteSignal;
    static const std::string sSlot_Copy;
    static const std::string sSlot_Paste;

    /** The largest data block a copy records. */
    static constexpr unsigned kMaxDataSize = 1024;
    /** The size of the buffer kept for each recorded block. */
    static constexpr unsigned kDataBufferSize = 4096;

    /** Reads the n selectors, the first and last id of group 0 and the
        designator, and expands the groups. Throws CException for a list that
        is not n + 3 ids long, a negative count, a last id below the first and
        a layout too large to hold. The caller owns the result. */
    static ParamCopier* Create (const rapidxml::xml_node<char>* node, const std::string& name, const SShared& shared);

    /** paramIds: the selectors, the groups one after the other, the designator. */
    ParamCopier (const std::string& name, const IParameterControllerGenerator* generator,
                 std::vector<unsigned int> paramIds, int selectorsCount, int paramsPerGroup, bool isData, bool reset);
    ~ParamCopier() override;

    /** Records the groups whose selector is exactly 1. False when a parameter's
        kind does not match "is_data" or a block is too large; what was recorded
        before stays recorded. */
    bool Copy();
    /** Writes the recorded whole groups from the designated group on, as far as
        groups exist. Nothing happens without a recorded group. */
    void Paste();

    void UpdateViewFromModel (unsigned int) override {}
    void onSmartComponentClicked (SmartComponent*, const juce::MouseEvent&) override {}

    int GetCopiedCount() const { return mCopiedCount; }
    int GetParamsPerGroup() const { return mParamsPerGroup; }
    const std::vector<unsigned int>& GetParamIds() const { return mParamIds; }

private:
    struct SDataValue
    {
        std::unique_ptr<std::uint8_t[]> buffer;
        unsigned size = 0;
    };

    unsigned groupParamId (int group, int index) const;

    bool mIsData;
    bool mReset;
    int mSelectorsCount;
    int mParamsPerGroup;
    std::vector<unsigned int> mParamIds;
    std::vector<float> mValues;
    std::vector<SDataValue> mDataValues;
    int mCopiedCount = 0;
    SignalOf<void (int)> mCopySignal;
    SignalOf<void (int)> mPasteSignal;

    JUCE_DECLARE_NON_COPYABLE (ParamCopier)
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
