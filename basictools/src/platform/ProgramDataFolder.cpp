#include "platform/ProgramDataFolder.h"

#include "platform/UserFolder.h"

namespace Quorvel
{
namespace Platform
{
std::string GetProgramDataFolder()
{
    return GetUserFolder (UserFolder::data);
}

} // namespace Platform
} // namespace Quorvel
