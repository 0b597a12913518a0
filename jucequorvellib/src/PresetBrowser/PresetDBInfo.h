#pragma once

#include <bitset>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The metadata of the presets selected in the preset information editor,
    gathered field by field: a field on which the selected presets disagree is
    emptied and flagged, so that the editor shows it empty. A plain record,
    copied by value. */
class PresetDBInfo
{
public:
    /** The fields reached by an index. */
    enum InfoIndex : int
    {
        kName = 0,
        kTypeId = 1,
        kTypeName = 2,
        kPackId = 3,
        kPackName = 4,
        kSoundDesigner = 5,
        kInstrumentName = 6,
        kFavorite = 7,
        kFilePath = 8,
        kComment = 9
    };

    static constexpr int kIndexedFieldCount = 10;

    /** Merges one preset's value into the field of index: an empty field takes it,
        an equal one keeps it, a different one is emptied and flagged for good. */
    void set (InfoIndex index, const std::string& value);

    /** The field of index; any other index gives mSpare. */
    std::string& GetInfoString (InfoIndex index);

    /** Empties the indexed fields, the keys, the flags and the factory flag for a
        new selection; mVariationId and mSpare keep their contents. */
    void clear();

    std::string mName;
    std::vector<std::string> mPresetKeys;
    std::string mComment;
    std::string mPackName;
    std::string mPackId;
    std::string mVariationId;
    std::string mInstrumentName;
    std::string mSoundDesigner;
    std::string mTypeId;
    std::string mTypeName;
    std::string mFavorite;
    std::string mFilePath;
    bool mHasFactoryPreset = false;
    std::bitset<kIndexedFieldCount> mDiffering;
    std::string mSpare;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
