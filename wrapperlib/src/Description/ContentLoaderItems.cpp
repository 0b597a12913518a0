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
// Builds the item texts and processor values of a discrete parameter, either by sharing a global
// list or by expanding the element's own items. One pass over the children finds a list reference
// and counts items; without a reference, a second pass appends single items and numbered ranges to
// two vectors of equal length, handing a running value from one to the next. The default item then
// becomes a normalized value. Global lists go through the same reader and are stored by name, so
// they must be parsed before the parameters that refer to them.
constexpr const char* kCategory = "description";
constexpr std::size_t kMaxItemTextSize = 256;
constexpr const char* kNonIntValueMessage =
    " uses a non int discrete value, the items should be mapped to int values for the processor";

/** True when value is a whole number that an int32 holds. */
bool isInt32 (float value)
{
    // Written as a negated range test so that NaN, for which the comparisons are false, is refused
    // too. The bounds also keep the cast below defined; 2147483648.0f is one past the largest
    // int32, hence the strict upper test.
    if (! (value >= -2147483648.0f && value < 2147483648.0f))
        return false;
    return static_cast<float> (static_cast<std::int32_t> (value)) == value;
}

// count is the total the list would reach, so callers test it before they append: a huge range
// throws before its texts are built.
void checkItemCount (std::uint64_t count, const ParameterDescriptor& descriptor)
{
    if (count > ContentLoader::kMaxItemsPerParameter)
        QUORVEL_THROW ("Too many items in " + descriptor.Name() + ": " + std::to_string (count) + " (at most "
                       + std::to_string (ContentLoader::kMaxItemsPerParameter) + ")");
}

/** The attributes of one "item", found in one pass over them: the first of
    each name, as a lookup by name would find it. */
struct ItemAttributes
{
    explicit ItemAttributes (const XmlNode& item)
    {
        for (const XmlAttribute* attribute = item.first_attribute(); attribute != nullptr;
             attribute = attribute->next_attribute())
        {
            const std::string_view name (attribute->name(), attribute->name_size());
            const XmlAttribute** slot = name == kAttrItemText ? &text
                : name == kAttrItemFrom                       ? &from
                : name == kAttrItemTo                         ? &to
                : name == kAttrItemProcessorValue             ? &processorValue
                : name == kAttrItemFirstProcessorValue        ? &firstProcessorValue
                                                              : nullptr;
            if (slot != nullptr && *slot == nullptr)
                *slot = attribute;
        }
    }

    const XmlAttribute* text = nullptr;
    const XmlAttribute* from = nullptr;
    const XmlAttribute* to = nullptr;
    const XmlAttribute* processorValue = nullptr;
    const XmlAttribute* firstProcessorValue = nullptr;
};

/** Appends the items "text" + from ... "text" + to, numbered from value. */
void appendRange (const ItemAttributes& item, std::uint32_t& value, const ParameterDescriptor& descriptor,
                  DiscreteItems& items)
{
    CheckPresent (item.to, __FILE__, __LINE__, kAttrItemTo);
    // Restarts the running value, which carries on after the range. Text "Ch", from 1, to 3 and
    // first value 10 give Ch1, Ch2 and Ch3 with 10, 11 and 12, and leave 13 for the next item.
    if (item.firstProcessorValue != nullptr)
        value = static_cast<std::uint32_t> (DescriptionNumbers::LeadingInt (ValueOf (*item.firstProcessorValue)));

    const std::string prefix = item.text != nullptr ? ValueOf (*item.text) : std::string();

    // Held as long long so that last - first + 1, and the loop's step past last, cannot overflow
    // when the bounds lie at the limits of int.
    const long long first = DescriptionNumbers::LeadingInt (ValueOf (*item.from));
    const long long last = DescriptionNumbers::LeadingInt (ValueOf (*item.to));
    // A reversed range adds no items, yet a first processor value given with it has already moved
    // the running value.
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
void appendSingle (const XmlNode& element, const ItemAttributes& item, std::uint32_t& value, bool& explicitValues,
                   const ParameterDescriptor& descriptor, DiscreteItems& items)
{
    CheckPresent (item.text, __FILE__, __LINE__, kAttrItemText);
    const std::string_view text = ViewOf (*item.text);
    if (text.size() > kMaxItemTextSize)
        QUORVEL_THROW ("Item too long " + std::string (text));

    checkItemCount (items.mTexts.size() + 1, descriptor);
    items.mTexts.emplace_back (text);

    if (item.processorValue != nullptr)
    {
        const float number = DescriptionNumbers::LeadingFloat (ViewOf (*item.processorValue));
        // "2.5" is refused, while "-1" passes and is stored as the unsigned value 4294967295.
        if (! isInt32 (number))
        {
            logger().buildLog (kCategory, eLogError, NameOf (element), kNonIntValueMessage);
            QUORVEL_THROW (descriptor.Name() + kNonIntValueMessage);
        }
        items.mProcessorValues.push_back (static_cast<std::uint32_t> (static_cast<std::int32_t> (number)));
        explicitValues = true;
    }
    else
    {
        if (explicitValues)
            logger().buildLog (kCategory, eLogError, NameOf (element),
                               " uses item without specifying the value for the processor", "\n",
                               std::string (108, ' '),
                               "If you prefer to have automatic values use just never set the processor value for "
                               "any of the items and values will be starting at zero like an enumeration ");
        items.mProcessorValues.push_back (value);

        // Once values are explicit, the engine cannot guess the missing ones.
        if (explicitValues && descriptor.mBinding.mTransmitToEngine)
            QUORVEL_THROW (std::string ("Attribute (") + kAttrItemProcessorValue + ") required not defined");
    }
    // Moves on after explicit values too, without taking them over: an item with value 7 followed
    // by one without gets 7 and then 1, as long as the parameter does not transmit to the engine.
    ++value;
}
} // namespace

// Needs a descriptor whose binding has been read, because appendSingle looks at mTransmitToEngine.
// A list reference wins: items written next to it in the same element are not read.
void ContentLoader::ReadDiscreteParamsAttributes (const XmlNode& element, const SPredefinedInfo& info,
                                                  ParameterDescriptor& descriptor)
{
    descriptor.mIsDiscrete = true;
    descriptor.ShareItems (nullptr);

    // One pass over the children finds the list named and counts the items:
    // a description has thousands of discrete parameters.
    const XmlNode* listReference = nullptr;
    std::size_t itemCount = 0;
    for (const XmlNode* child = element.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (IsNamed (*child, kXmlNodeItem))
            ++itemCount;
        else if (listReference == nullptr && IsNamed (*child, kXmlNodeItemList))
            listReference = child;
    }

    if (listReference != nullptr)
    {
        const XmlAttribute* listName = Find (*listReference, Attribute_kName);
        CheckPresent (listName, __FILE__, __LINE__, Attribute_kName);
        const auto found = info.mItemLists.find (ViewOf (*listName));
        if (found == info.mItemLists.end())
            QUORVEL_THROW ("Item List " + ValueOf (*listName) + " not existing");

        descriptor.ShareItems (found->second);
    }
    else if (itemCount != 0)
    {
        DiscreteItems items;
        // Reserves one entry per item element; a range can still make the vectors grow.
        items.mTexts.reserve (itemCount);
        items.mProcessorValues.reserve (itemCount);

        std::uint32_t value = 0;
        bool explicitValues = false;
        for (const XmlNode* child = element.first_node(); child != nullptr; child = child->next_sibling())
        {
            if (! IsNamed (*child, kXmlNodeItem))
                continue;
            const ItemAttributes item (*child);
            if (item.from != nullptr)
                appendRange (item, value, descriptor, items);
            else
                appendSingle (*child, item, value, explicitValues, descriptor, items);
        }
        descriptor.SetItems (std::move (items.mTexts), std::move (items.mProcessorValues));
    }

    const std::size_t count = descriptor.Items().size();
    const XmlAttribute* defaultItem = Find (element, Attribute_kDefaultItem);
    if (defaultItem == nullptr || count == 0)
    {
        // mResetValueNormalized is not written here, so it keeps what the descriptor came with.
        descriptor.mData.SetFloat (0.0f);
    }
    else if (count == 1)
    {
        // Kept apart from the general case, where count - 1 would be a zero divisor.
        descriptor.mData.SetFloat (0.0f);
        descriptor.mResetValueNormalized = 0.0f;
    }
    else
    {
        const int index = DescriptionNumbers::LeadingInt (ValueOf (*defaultItem));
        // Spreads the indexes evenly from 0 to 1: index 2 of 5 items gives 2 / 4 = 0.5.
        const float value = static_cast<float> (index) / static_cast<float> (count - 1);
        descriptor.mData.SetFloat (value);
        descriptor.mResetValueNormalized = value;
    }
}

// Rebuilds the table from nothing, in document order. A duplicate name throws, and the lists
// stored before it stay in the table.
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

        // Stored after the list was read, so one that refers to itself or to a later list fails
        // the lookup and throws.
        mPredefinedInfo.mItemLists[name] = descriptor.SharedItems();
    }
}

} // namespace WrapperLib
} // namespace Quorvel
