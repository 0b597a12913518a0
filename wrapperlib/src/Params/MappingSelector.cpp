/*
 * Takes a recorded selector out of its manager when destroyed, so no dangling pointer stays.
 */
#include "Params/MappingSelector.h"

#include "Params/ParamMappingMgr.h"

namespace Quorvel
{
namespace WrapperLib
{
MappingSelector::~MappingSelector()
{
    if (mRecordedBy != nullptr)
        mRecordedBy->ForgetParamSelector (this);
}

} // namespace WrapperLib
} // namespace Quorvel
