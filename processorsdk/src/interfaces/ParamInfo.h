#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Quorvel
{
namespace Processor
{
/** Description of one engine parameter, filled by IProcessor::GetParamInfo.

    The plug-in clears the record and sets the presets of Preset() before each
    call, so an engine may leave fields it has nothing to say about untouched. */
struct ParamInfo
{
    /** The value kind of a parameter: a float or a block of bytes of fixed size. */
    enum Type : int32_t
    {
        kType_Data = 0,
        kType_Float = 1
    };

    /** Size of the name field, terminating NUL included. */
    static constexpr size_t kNameSize = 256;

    /** NUL-terminated engine parameter name; an empty name marks an unusable parameter. */
    char mName[kNameSize];
    /** Not read by the plug-in; lowest engine value. */
    float mMinValue;
    /** Not read by the plug-in; highest engine value. */
    float mMaxValue;
    /** Number of discrete engine values; 0 for a continuous parameter, or when the
        plug-in's own item count applies. */
    uint32_t mValuesNb;
    /** Not read by the plug-in. */
    uint32_t mReserved;
    /** kType_Float or kType_Data. */
    Type mType;
    /** Not read by the plug-in. */
    uint64_t mUserData;

    /** Clears the record and sets the values the plug-in presets before asking an engine. */
    void Preset() noexcept
    {
        std::memset (this, 0, sizeof (*this));
        mMinValue = 0.0f;
        mMaxValue = 1.0f;
        mValuesNb = 0;
        mType = kType_Float;
    }

    /** Copies text into mName, cut to fit and always NUL-terminated. */
    void SetName (const char* text) noexcept
    {
        std::memset (mName, 0, sizeof (mName));
        if (text != nullptr)
            std::strncpy (mName, text, sizeof (mName) - 1);
    }
};

static_assert (sizeof (ParamInfo) == 288, "ParamInfo is a binary contract");
static_assert (alignof (ParamInfo) == 8, "ParamInfo is a binary contract");
static_assert (sizeof (ParamInfo::Type) == 4, "ParamInfo::Type is 32 bits wide");
static_assert (offsetof (ParamInfo, mName) == 0, "ParamInfo layout");
static_assert (offsetof (ParamInfo, mMinValue) == 256, "ParamInfo layout");
static_assert (offsetof (ParamInfo, mMaxValue) == 260, "ParamInfo layout");
static_assert (offsetof (ParamInfo, mValuesNb) == 264, "ParamInfo layout");
static_assert (offsetof (ParamInfo, mReserved) == 268, "ParamInfo layout");
static_assert (offsetof (ParamInfo, mType) == 272, "ParamInfo layout");
static_assert (offsetof (ParamInfo, mUserData) == 280, "ParamInfo layout");

} // namespace Processor
} // namespace Quorvel
