// ContentLoader: the items of discrete parameters and the document's global item lists.

#include "Description/ContentLoader.h"

#include "CLog.h"
#include "Description/DescriptionNumbers.h"
#include "Description/DescriptionVocabulary.h"
#include "Description/DescriptionXml.h"

namespace Quorvel
{
namespace WrapperLib
{
using namespace DescriptionXml;

namespace
{
constexpr const char* kCategory = "description";
constexpr std::size_t kMaxItemTextSize = 256;
constexpr const char* kNonIntValueMessage =
    " uses a non int discrete value, the items should be mapped to int values for the processor";

/** True when value is a whole number that an int32 holds. */
bool isInt32 (float value)
{
    if (! (value >= -2147483648.0f && value < 2147483648.0f))
        return false;
    return static_cast<float> (static_cast<std::int32_t> (value)) == value;
}

void checkItemCount (std::uint64_t count, const ParameterDescriptor& descriptor)
{
    if (count > ContentLoader::kMaxItemsPerParameter)
        QUORVEL_THROW ("Too many items in " + descriptor.Name() + ": " + std::to_string (count) + " (at most "
                       + std::to_string (ContentLoader::kMaxItemsPerParameter) + ")");
}

/** Appends the items "text" + from ... "text" + to, numbered from value. */
void appendRange (const XmlNode& item, std::uint32_t& value, const ParameterDescriptor& descriptor,
                  DiscreteItems& items)
{
    const std::string to = Require (item, kAttrItemTo, __FILE__, __LINE__);
    if (const XmlAttribute* firstValue = Find (item, kAttrItemFirstProcessorValue))
        value = static_cast<std::uint32_t> (DescriptionNumbers::LeadingInt (ValueOf (*firstValue)));

    const XmlAttribute* textAttribute = Find (item, kAttrItemText);
    const std::string prefix = textAttribute != nullptr ? ValueOf (*textAttribute) : std::string();

    const long long first = DescriptionNumbers::LeadingInt (ValueOf (*Find (item, kAttrItemFrom)));
    const long long last = DescriptionNumbers::LeadingInt (to);
    if (first > last)
        return;

    checkItemCount (items.mTexts.size() + static_cast<std::uint64_t> (last - first + 1), descriptor);
    for (long long number = first; number <= last; ++number)
    {
        items.mTexts.push_back (prefix + std::to_string (number));
        items.mProcessorValues.push_back (value);
        ++value;
    }
}

/** Appends one item; explicitValues tells whether an earlier item gave its value. */
void appendSingle (const XmlNode& item, std::uint32_t& value, bool& explicitValues,
                   const ParameterDescriptor& descriptor, DiscreteItems& items)
{
    const XmlAttribute* textAttribute = Find (item, kAttrItemText);
    CheckPresent (textAttribute, __FILE__, __LINE__, kAttrItemText);
    const std::string_view text = ViewOf (*textAttribute);
    if (text.size() > kMaxItemTextSize)
        QUORVEL_THROW ("Item too long " + std::string (text));

    checkItemCount (items.mTexts.size() + 1, descriptor);
    items.mTexts.emplace_back (text);

    auto& log = logger();
    if (const XmlAttribute* processorValue = Find (item, kAttrItemProcessorValue))
    {
        const float number = DescriptionNumbers::LeadingFloat (ViewOf (*processorValue));
        if (! isInt32 (number))
        {
            log.buildLog (kCategory, eLogError, NameOf (item), kNonIntValueMessage);
            QUORVEL_THROW (descriptor.Name() + kNonIntValueMessage);
        }
        items.mProcessorValues.push_back (static_cast<std::uint32_t> (static_cast<std::int32_t> (number)));
        explicitValues = true;
    }
    else
    {
        if (explicitValues)
            log.buildLog (kCategory, eLogError, NameOf (item),
                          " uses item without specifying the value for the processor", "\n", std::string (108, ' '),
                          "If you prefer to have automatic values use just never set the processor value for any "
                          "of the items and values will be starting at zero like an enumeration ");
        items.mProcessorValues.push_back (value);

        // Once values are explicit, the engine cannot guess the missing ones.
        if (explicitValues && descriptor.mBinding.mTransmitToEngine)
            QUORVEL_THROW (std::string ("Attribute (") + kAttrItemProcessorValue + ") required not defined");
    }
    ++value;
}
} // namespace

void ContentLoader::ReadDiscreteParamsAttributes (const XmlNode& element, const SPredefinedInfo& info,
                                                  ParameterDescriptor& descriptor)
{
    descriptor.mIsDiscrete = true;
    descriptor.ShareItems (nullptr);

    if (const XmlNode* listReference = FirstChild (element, kXmlNodeItemList))
    {
        const std::string listName = Require (*listReference, Attribute_kName, __FILE__, __LINE__);
        const auto found = info.mItemLists.find (listName);
        if (found == info.mItemLists.end())
            QUORVEL_THROW ("Item List " + listName + " not existing");

        descriptor.ShareItems (found->second);
    }
    else
    {
        std::size_t itemCount = 0;
        for (const XmlNode* item = FirstChild (element, kXmlNodeItem); item != nullptr;
             item = NextSibling (*item, kXmlNodeItem))
            ++itemCount;
        DiscreteItems items;
        items.mTexts.reserve (itemCount);
        items.mProcessorValues.reserve (itemCount);

        std::uint32_t value = 0;
        bool explicitValues = false;
        for (const XmlNode* item = FirstChild (element, kXmlNodeItem); item != nullptr;
             item = NextSibling (*item, kXmlNodeItem))
        {
            if (Find (*item, kAttrItemFrom) != nullptr)
                appendRange (*item, value, descriptor, items);
            else
                appendSingle (*item, value, explicitValues, descriptor, items);
        }
        descriptor.SetItems (std::move (items.mTexts), std::move (items.mProcessorValues));
    }

    const std::size_t count = descriptor.Items().size();
    const XmlAttribute* defaultItem = Find (element, Attribute_kDefaultItem);
    if (defaultItem == nullptr || count == 0)
    {
        descriptor.mData.SetFloat (0.0f);
    }
    else if (count == 1)
    {
        descriptor.mData.SetFloat (0.0f);
        descriptor.mResetValueNormalized = 0.0f;
    }
    else
    {
        const int index = DescriptionNumbers::LeadingInt (ValueOf (*defaultItem));
        const float value = static_cast<float> (index) / static_cast<float> (count - 1);
        descriptor.mData.SetFloat (value);
        descriptor.mResetValueNormalized = value;
    }
}

void ContentLoader::ParseGlobalItemLists (const XmlNode& root)
{
    mPredefinedInfo.mItemLists.clear();

    for (const XmlNode* list = FirstChild (root, kXmlNodeItemList); list != nullptr;
         list = NextSibling (*list, kXmlNodeItemList))
    {
        const std::string name = Require (*list, Attribute_kName, __FILE__, __LINE__);
        if (mPredefinedInfo.mItemLists.count (name) != 0)
            QUORVEL_THROW ("Duplicated Item List name " + name);

        // Read with the lists defined so far, so a list may reuse an earlier one.
        ParameterDescriptor descriptor;
        ReadDiscreteParamsAttributes (*list, mPredefinedInfo, descriptor);

        mPredefinedInfo.mItemLists[name] = descriptor.SharedItems();
    }
}

} // namespace WrapperLib
} // namespace Quorvel
