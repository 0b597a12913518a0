#pragma once

#include "Params/IParamAction.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Quorvel
{
namespace WrapperLib
{
class IControllerServices;

/** Ties the display name and reset value of one parameter (the destination) to
    the step of a discrete parameter (the source): a mode selector can rename a
    knob. Built from a "param_info_modifier" element of a description; listens to
    the source for its whole life. */
class ParamInfoModifier : public IParamAction
{
public:
    /** What the destination becomes at one step of the source. */
    struct SChildInfo
    {
        std::string mName;
        float mResetValue = 0.5f;
    };

    static const std::string sTagNode; ///< "param_info_modifier"
    static const std::string sTagAttribute_Type; ///< "type" (accepted, not read)
    static const std::string sTagAttribute_Src_param; ///< "src"
    static const std::string sTagAttribute_Dest_param; ///< "dest"
    static const std::string sTagNode_Child; ///< "child"
    static const std::string sTagAttribute_Child_name; ///< "name"
    static const std::string sTagAttribute_Child_resetvalue; ///< "defaultvalnorm"

    /** Builds the action from its element (an XmlNode). paramIdFromName answers
        0xFFFFFFFF for an unknown name. The caller owns the result. Throws
        CException for a malformed element (missing or unknown "src" or "dest",
        a foreign child, a child without "name"), and the controller's
        std::out_of_range when the source has no parameter object. */
    static ParamInfoModifier* Create (const void* node, const std::string& name,
                                      std::function<unsigned int (const std::string&)> paramIdFromName,
                                      IControllerServices* controller);

    /** Registers with the source parameter (ids holds source then destination). */
    ParamInfoModifier (const std::vector<std::uint32_t>& ids, const std::vector<SChildInfo>& children,
                       IControllerServices* controller);

    /** Leaves the source parameter; the destination keeps what was last written. */
    ~ParamInfoModifier() override;

    void ParamChangedNotification (std::uint32_t paramId, const ParamValue& value, ControllerId origin) override;

    const std::vector<SChildInfo>& GetChildren() const noexcept { return mChildren; }
    const std::vector<std::uint32_t>& GetIds() const noexcept { return mIds; }

private:
    std::vector<SChildInfo> mChildren;
    IControllerServices* mController;
    std::vector<std::uint32_t> mIds;

    ParamInfoModifier (const ParamInfoModifier&) = delete;
    ParamInfoModifier& operator= (const ParamInfoModifier&) = delete;
};

} // namespace WrapperLib
} // namespace Quorvel
