#pragma once

#include "jucequorvellib/src/Preset/PresetDataId.h"

#include <cstdint>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** One row of the browser's result list: the preset's identity, its catalogue
    key, its file and whether it has a featured place. A plain value. */
class ResultListData : public PresetDataId
{
public:
    ResultListData() = default;

    const PresetDataId& getDataId() const { return *this; }
    std::uint64_t getDBId() const { return mDbId; }
    const std::string& getPresetPath() const { return mPresetPath; }
    bool IsFeatured() const { return mFeatured; }

    /** Copies every field of id and sets the three others. */
    void setContent (const PresetDataId& id, std::uint64_t dbId, const std::string& presetPath, bool featured)
    {
        static_cast<PresetDataId&> (*this) = id;
        mDbId = dbId;
        mPresetPath = presetPath;
        mFeatured = featured;
    }

    /** The identity, to be written field by field in place. */
    PresetDataId& editDataId() { return *this; }
    /** Sets the three fields beside the identity. */
    void setCatalogueContent (std::uint64_t dbId, const char* presetPath, bool featured)
    {
        mDbId = dbId;
        mPresetPath.assign (presetPath);
        mFeatured = featured;
    }

private:
    std::uint64_t mDbId = 0;
    std::string mPresetPath;
    bool mFeatured = false;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
