#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/IViewControlled.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
struct SShared;

/** The "data_dispatcher" action: watches one source parameter and writes other
    parameters from it. Without children (value mode) the source's value, or
    its step plus an offset, goes to one destination, optionally only while the
    destination holds a given value. With "data_block" children (split mode)
    the source's data block is cut into consecutive blocks, each written to its
    own destination as one float or as a data block, skipped blocks leaving
    gaps. Message thread only: the writes happen inside the source's change
    notification. */
class DataDispatcher : public IViewControlled
    , public ISmartComponentListener
{
public:
    static const std::string sTagNode;
    static const std::string sTagNode_DataBlock;
    static const std::string sTagAttribute_BlockSize;
    static const std::string sTagAttribute_ForwardTo;
    static const std::string sTagAttribute_DestOffset;
    static const std::string sTagAttribute_IfDestEquals;
    static const std::string sTagAttribute_Skip;

    /** A destination id and its size in bytes; kSkippedBlock marks a gap. */
    using Block = std::pair<std::uint32_t, std::int32_t>;
    static constexpr std::uint32_t kSkippedBlock = 0xFFFFFFFFu;

    /** Throws CException for a missing parameter, an unknown child element, a
        negative size and a number that does not read; the caller owns the result. */
    static DataDispatcher* Create (const rapidxml::xml_node<char>* node, const std::string& title,
                                   const SShared& shared);
    /** Appends the blocks the element describes. */
    static void GetDispatchDataBlocks (const rapidxml::xml_node<char>* node, const SShared& shared,
                                       std::vector<Block>& blocks);

    /** boundIds: the source, then every destination of a block that is not skipped. */
    DataDispatcher (const std::string& name, const IParameterControllerGenerator* generator,
                    const std::vector<unsigned>& boundIds, std::vector<Block> blocks, bool splitData,
                    float ifDestEquals, float destOffset);
    ~DataDispatcher() override;

    void UpdateViewFromModel (unsigned paramId) override;
    void onSmartComponentClicked (SmartComponent*, const juce::MouseEvent&) override {}

    unsigned GetSourceParamId() const { return mSrcParamId; }
    const std::vector<Block>& GetBlocks() const { return mBlocks; }
    bool IsSplitting() const { return mSplitData; }

private:
    void dispatchValue();
    void dispatchBlocks();

    std::uint32_t mSrcParamId;
    bool mSplitData;
    std::vector<Block> mBlocks;
    float mIfDestEquals;
    float mDestOffset;
    /** Set while a change is dispatched: a destination that is the source (or
        that feeds it back) must not start a dispatch inside the dispatch. */
    bool mDispatching = false;

    JUCE_DECLARE_NON_COPYABLE (DataDispatcher)
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
