#pragma once

#include <functional>
#include <string>

namespace Steinberg
{
class FUnknown;
}

namespace Quorvel
{
namespace JuceQuorvelLib
{
class IPresetManager;
}

namespace WrapperLib
{
class RuzavUIBuilder;

/** What the editor view and its root need of the edit controller that made
    them, so that the editor sits above the plug-in classes without knowing them. */
class IEditorHost
{
public:
    virtual ~IEditorHost() = default;

    /** Builds the main UI again (new root, new builder); false when the build failed. */
    virtual bool BuildUI (bool recordUsedComponents) = 0;

    /** The builder of the main tree, null before the first build. */
    virtual RuzavUIBuilder* GetMainUIBuilder() const = 0;

    virtual JuceQuorvelLib::IPresetManager* GetPresetManager() const = 0;

    /** Passes a resolution of the main UI on to the slot panels. */
    virtual void SetSlotsResolution (const std::string& resolution) = 0;

    /** The host's run loop of an editor's plug frame starts (null frame: ends)
        serving the toolkit's events and timers. Called outside RunWithMessageThreadAccess. */
    virtual void AttachEditorRunLoop (Steinberg::FUnknown* frame) = 0;

    /** Runs body as the toolkit's message thread (see PluginMessageThread). */
    virtual void RunWithMessageThreadAccess (const std::function<void()>& body) = 0;
};

} // namespace WrapperLib
} // namespace Quorvel
