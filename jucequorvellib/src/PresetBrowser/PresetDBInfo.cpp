/*
 * Merges the metadata of several presets into one record, where a field keeps its value only while
 * the presets agree on it. Text and flag work together: an empty field without a flag still
 * accepts a value, a flagged one stays empty until clear.
 */
#include "PresetBrowser/PresetDBInfo.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
std::string& PresetDBInfo::GetInfoString (InfoIndex index)
{
    switch (index)
    {
        case kName:
            return mName;
        case kTypeId:
            return mTypeId;
        case kTypeName:
            return mTypeName;
        case kPackId:
            return mPackId;
        case kPackName:
            return mPackName;
        case kSoundDesigner:
            return mSoundDesigner;
        case kInstrumentName:
            return mInstrumentName;
        case kFavorite:
            return mFavorite;
        case kFilePath:
            return mFilePath;
        case kComment:
            return mComment;
    }
    return mSpare;
}

void PresetDBInfo::set (InfoIndex index, const std::string& value)
{
    if (index < 0 || index >= kIndexedFieldCount || mDiffering.test (static_cast<std::size_t> (index)))
        return;

    auto& field = GetInfoString (index);
    if (field == value)
        return;
    if (field.empty())
    {
        field = value;
        return;
    }
    // The flag tells this empty field from an unfilled one. After A and then B, a further A would
    // otherwise be taken as the common value.
    field.clear();
    mDiffering.set (static_cast<std::size_t> (index));
}

void PresetDBInfo::clear()
{
    for (int index = 0; index < kIndexedFieldCount; ++index)
        GetInfoString (static_cast<InfoIndex> (index)).clear();
    mPresetKeys.clear();
    mDiffering.reset();
    mHasFactoryPreset = false;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
