#include "Description/ProcessorDescriptors.h"

#include "CLog.h"

namespace Quorvel
{
namespace WrapperLib
{
namespace
{
constexpr const char* kCategory = "description";

} // namespace

const ProcessorDescriptors::ProcessorDescriptor& ProcessorDescriptors::GetDescriptor (const std::int32_t& index) const
{
    // Compared unsigned, so that a negative index is out of range as well.
    if (static_cast<std::uint32_t> (index) < mDescriptors.size())
        return mDescriptors[static_cast<std::size_t> (index)];

    logger().buildLog (kCategory, eLogError, "parameter not found");
    return mNullDescriptor;
}

const ProcessorDescriptors::ProcessorDescriptor& ProcessorDescriptors::GetDescriptor (const std::string& instanceName) const
{
    if (const auto* found = findByName (instanceName))
        return *found;

    logger().buildLog (kCategory, eLogError, "ProcessorDescriptors: processor not found: ", instanceName);
    return mNullDescriptor;
}

bool ProcessorDescriptors::HasDescriptor (const std::string& instanceName) const
{
    return findByName (instanceName) != nullptr;
}

const ProcessorDescriptors::ProcessorDescriptor&
ProcessorDescriptors::GetDescriptorFromFullName (const std::string& text) const
{
    for (const auto& descriptor : mDescriptors)
        if (descriptor.mProcessorLibPath.find (text) != std::string::npos)
            return descriptor;

    logger().buildLog (kCategory, eLogError, "The processor fullname has not been found in any libpath xml tags for ",
                       text);
    return mNullDescriptor;
}

bool ProcessorDescriptors::AddDescriptor (const std::string& libPath, const std::string& instanceName, bool isMain)
{
    if (libPath.empty() || instanceName.empty())
    {
        logger().buildLog (kCategory, eLogError, "empty id or type of descriptor");
        return false;
    }

    ProcessorDescriptor descriptor;
    descriptor.mProcessorLibPath = libPath;
    descriptor.mProcessorInstanceName = instanceName;
    descriptor.mProcessorId = static_cast<std::int32_t> (mDescriptors.size());
    descriptor.mIsMain = isMain;
    mDescriptors.push_back (std::move (descriptor));
    return true;
}

std::string ProcessorDescriptors::toString() const
{
    std::string text;
    for (std::size_t i = 0; i < mDescriptors.size(); ++i)
    {
        const auto& descriptor = mDescriptors[i];
        text += "ProcessorDescriptor idx" + std::to_string (i) + " Type:" + descriptor.mProcessorLibPath
            + " Name:" + descriptor.mProcessorInstanceName + " Id:" + std::to_string (descriptor.mProcessorId)
            + "\n";
    }
    return text;
}

const ProcessorDescriptors::ProcessorDescriptor* ProcessorDescriptors::findByName (const std::string& instanceName) const
{
    for (const auto& descriptor : mDescriptors)
        if (descriptor.mProcessorInstanceName == instanceName)
            return &descriptor;
    return nullptr;
}

} // namespace WrapperLib
} // namespace Quorvel
