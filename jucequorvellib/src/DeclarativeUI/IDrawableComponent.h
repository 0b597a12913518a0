#pragma once

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
/** Marks an element the user draws on with the mouse. An element laid over it
    (a range handle, say) turns drawing off while it owns the gesture, so that
    one drag does not both move the handle and draw. */
class IDrawableComponent
{
public:
    bool IsDrawingAllowed() const { return mDrawingAllowed; }
    void SetDrawingAllowed (bool allowed) { mDrawingAllowed = allowed; }

protected:
    IDrawableComponent() = default;
    ~IDrawableComponent() = default;

private:
    bool mDrawingAllowed = true;
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
