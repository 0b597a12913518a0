#include "PresetManager/IPresetManager.h"

#include "jucequorvellib/src/Preset/PresetArchive.h"
#include "jucequorvellib/src/Preset/TextArchiveFormat.h"
#include "jucequorvellib/src/Preset/TextArchiveReader.h"
#include "jucequorvellib/src/Preset/TextArchiveWriter.h"

#include <iterator>
#include <sstream>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
// Class keys of the manager's own records, clear of the preset model's keys.
constexpr unsigned kArchiveClassPresetManager = 30;
constexpr unsigned kArchiveClassPresetState = 31;
constexpr std::uint32_t kManagerClassVersion = 0;
constexpr std::uint32_t kStateClassVersion = 0;
} // namespace

std::ostream& operator<< (std::ostream& out, const IPresetManager& manager)
{
    TextArchiveWriter writer;
    writer.WriteClassInfo (kArchiveClassPresetManager, kManagerClassVersion);
    writer.WriteClassInfo (kArchiveClassPresetState, kStateClassVersion);
    PresetArchive::Write (writer, manager.mState.mCurrentPreset);
    writer.WriteBool (manager.mState.mModified);
    writer.FinishTo (out);
    return out;
}

IPresetManager& operator<< (IPresetManager& manager, const std::istream& in)
{
    // A fresh stream on the given stream's buffer: the given stream's state is not used.
    std::istream source (in.rdbuf());

    TextArchiveReader head (source);
    head.ReadHeader();
    head.ReadClassInfo (kArchiveClassPresetManager);
    head.ReadClassInfo (kArchiveClassPresetState);

    // The preset reader expects an archive of its own: give it the header in
    // front of the rest of the input, then read the flag that follows the preset.
    std::ostringstream header;
    header << head.GetLibraryVersion();
    std::string rest (std::istreambuf_iterator<char> (source), {});
    std::istringstream body ("22 " + std::string (kArchiveSignature) + " " + header.str() + " " + rest);

    IPresetManager::SPresetState state;
    state.mCurrentPreset << body;
    TextArchiveReader tail (body);
    state.mModified = tail.ReadBool();

    manager.mState = std::move (state);
    return manager;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
