#include "jucequorvellib/src/Preset/PresetWriteLock.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
std::recursive_mutex& GetPresetFileWriteMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
