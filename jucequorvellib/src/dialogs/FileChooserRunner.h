#pragma once

#include "DeclarativeUI/PlatformSeam.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** Asks the user for one file or folder and waits for the answer. The real one
    runs the desktop's native chooser; tests install one that answers at once. */
class IFileChooserRunner
{
public:
    virtual ~IFileChooserRunner() = default;

    /** The chosen path, empty when the user cancelled. */
    virtual std::string Choose (const std::string& title, const juce::File& startFolder, const std::string& pattern,
                                bool directory) = 0;
};

/** The toolkit's synchronous native chooser (modal loops are enabled in this build). */
class FileChooserRunner : public IFileChooserRunner
{
public:
    std::string Choose (const std::string& title, const juce::File& startFolder, const std::string& pattern,
                        bool directory) override;
};

/** Where widgets reach the file chooser. */
using FileChooserSeam = DeclarativeUI::PlatformSeam<IFileChooserRunner, FileChooserRunner>;

} // namespace JuceQuorvelLib
} // namespace Quorvel
