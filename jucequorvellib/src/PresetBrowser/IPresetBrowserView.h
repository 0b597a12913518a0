#pragma once

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** What the catalogue asks of the browser view while one is registered: to
    rebuild its filter widgets and its rows after the catalogue changed. */
class IPresetBrowserView
{
public:
    virtual ~IPresetBrowserView() = default;

    /** Refills the filter widgets from the catalogue. */
    virtual void UpdateSmartFilledComponents() = 0;

    /** Rebuilds the rows shown; requery runs the current query first. */
    virtual void filterResultList (bool requery) = 0;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
