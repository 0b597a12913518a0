/*
 * Joins the pick of the nearest point to one open parameter edit, so mPicked and mEdit change
 * together: Pick goes through Release first, then stores the index and begins each of the point's
 * controllers.
 */
#include "widgets/graphs/PointDragGesture.h"

#include "widgets/graphs/GraphEditorMouse.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
PointDragGesture::PointDragGesture (DeclarativeUI::IViewControlled& binding)
    : mEdit (binding)
{
}

int PointDragGesture::Pick (int first, int last, float x, float y, float hitDistance, const PointAt& pointAt,
                            const ControllersOf& controllersOf)
{
    Release();
    mPicked = GraphEditorMouse::NearestPoint (first, last, x, y, hitDistance, pointAt);
    // On a miss, controllersOf is not called, so it need not handle -1.
    if (mPicked != -1)
        for (auto* controller : controllersOf (mPicked))
            mEdit.Begin (controller);
    return mPicked;
}

void PointDragGesture::Release()
{
    mEdit.End();
    mPicked = -1;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
