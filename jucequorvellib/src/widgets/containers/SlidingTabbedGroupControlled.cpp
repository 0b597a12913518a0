/*
 * Animates page changes of a tabbed group with a timer, always taking the target from the bound
 * parameter. SetActive compares that target with mFrom and mTo, picks a direction and starts the
 * timer; timerCallback then moves the two pages a step at a time and announces the switch at the
 * end. While idle, mFrom is the settled page; during a slide it is the outgoing one and mTo the
 * incoming one.
 */
#include "widgets/containers/SlidingTabbedGroupControlled.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
SlidingTabbedGroupControlled::SlidingTabbedGroupControlled (
    const std::string& name, bool selectOnMouseEntry, const DeclarativeUI::IParameterControllerGenerator* generator,
    int paramId)
    : TabbedGroupControlled (name, selectOnMouseEntry, generator, paramId)
{
}

SlidingTabbedGroupControlled::~SlidingTabbedGroupControlled()
{
    stopTimer();
}

DeclarativeUI::SmartComponent* SlidingTabbedGroupControlled::pageAt (int index) const
{
    return index >= 0 ? GetPage (static_cast<std::size_t> (index)) : nullptr;
}

void SlidingTabbedGroupControlled::UpdateViewFromModel (unsigned)
{
    SetActive (GetIdxAssociatedToParam());
}

void SlidingTabbedGroupControlled::SetActive (int)
{
    const int target = GetIdxAssociatedToParam();
    const bool running = isTimerRunning();
    // Nothing to do when the target is already being approached or already settled. A first call
    // for page 0 also ends here, since mFrom starts at 0 and TabbedGroup::AddConnection has opened
    // that page.
    if ((running && target == mTo) || (! running && target == mFrom))
    {
        mStarted = true;
        return;
    }
    // A slide in progress is abandoned at its target, which becomes the start.
    if (running)
        mFrom = mTo;
    mTo = target;
    const int count = static_cast<int> (mConnections.size());
    // With no connections count is 0, so this return also keeps the modulo below from dividing by
    // zero.
    if (mTo >= count || mFrom < 0 || mFrom >= count)
        return;

    for (int i = 0; i < count; ++i)
        if (auto* page = pageAt (i); page != nullptr && i != mFrom && page->isVisible())
            page->setVisible (false);
    mStep = 0;
    // Steps to the target going up the ring; adding count keeps the remainder from being negative.
    // With five pages, 4 to 1 gives 2 against 3, so the page enters from the right; 1 to 4 gives 3
    // against 2, so it enters from the left.
    const int forward = ((mTo - mFrom) % count + count) % count;
    mDirection = forward > count - forward;

    // The running timer carries on with the new pages from step 0.
    if (running)
        return;
    if (mStarted)
    {
        startTimer (kTickMs);
        return;
    }
    // The first activation shows its page without animation.
    mStarted = true;
    for (int i = 0; i < count; ++i)
        if (auto* page = pageAt (i))
            page->setVisible (i == mTo);
    mFrom = mTo;
}

void SlidingTabbedGroupControlled::timerCallback()
{
    ++mStep;
    // The pages may have gone (a deletion empties the connection list).
    auto* from = pageAt (mFrom);
    if (from == nullptr)
    {
        stopTimer();
        return;
    }
    auto* to = pageAt (mTo);
    // The twelfth tick draws no further frame: it hides the old page, puts the new one at the
    // origin and only then makes it the settled page.
    if (mStep >= kTicks)
    {
        stopTimer();
        from->setVisible (false);
        if (to != nullptr)
        {
            to->setTopLeftPosition (0, 0);
            mFrom = mTo;
        }
        emitSwitched (mFrom);
        return;
    }
    if (to == nullptr)
    {
        stopTimer();
        return;
    }
    const int width = from->getWidth();
    const double t = static_cast<double> (mStep) / kTicks;
    // Quadratic ease-in and ease-out, meeting at 0.5: tick 3 gives 0.125, tick 9 gives 0.875. For
    // a width of 400, tick 3 puts the incoming page at -350 from the left or at 350 from the
    // right.
    const double eased = t < 0.5 ? 2.0 * t * t : t * (4.0 - 2.0 * t) - 1.0;
    if (mDirection)
    {
        const int x = static_cast<int> (eased * width);
        from->setTopLeftPosition (x, 0);
        to->setTopLeftPosition (x - width, 0);
    }
    else
    {
        const int x = static_cast<int> (width - eased * width);
        from->setTopLeftPosition (x - width, 0);
        to->setTopLeftPosition (x, 0);
    }
    if (! from->isVisible())
        from->setVisible (true);
    if (! to->isVisible())
        to->setVisible (true);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
