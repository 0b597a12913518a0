#pragma once

#include "DeclarativeUI/ParameterGesture.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class IParameterController;

/** The drag of one numbered point of a graph editor, as the host sees it: the press picks the
    point nearest the pointer within reach and opens the edit of the parameters that point writes;
    the release (or the editor going away) closes it. The point editors pick, open and close
    through it, so that they all do it alike. Message thread only. */
class PointDragGesture
{
public:
    using PointAt = std::function<juce::Point<float> (int)>;
    using ControllersOf = std::function<std::vector<IParameterController*> (int)>;

    explicit PointDragGesture (DeclarativeUI::IViewControlled& binding);

    /** Picks among the points first to last (see GraphEditorMouse::NearestPoint) and opens the
        edit of controllersOf (picked); -1, opening nothing, when no point is within reach. A
        pick closes the edit an earlier pick left open. */
    int Pick (int first, int last, float x, float y, float hitDistance, const PointAt& pointAt,
              const ControllersOf& controllersOf);

    /** Closes the edit; no point is picked after. */
    void Release();

    /** The picked point, -1 when none is. */
    int GetPicked() const { return mPicked; }

private:
    DeclarativeUI::ParameterGesture mEdit;
    int mPicked = -1;

    JUCE_DECLARE_NON_COPYABLE (PointDragGesture)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
