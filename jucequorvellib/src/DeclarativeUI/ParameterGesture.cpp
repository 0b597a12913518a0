/*
 * Keeps the list of controllers whose edits one gesture opened, so that End closes exactly those.
 * Begin and End both compare the stored generation with the binding's before they touch the list,
 * because the pointers in it may outlive the controllers. Perform goes through Begin and the
 * destructor through End, so both follow the same bookkeeping.
 */
#include "DeclarativeUI/ParameterGesture.h"

#include "DeclarativeUI/IViewControlled.h"

#include <algorithm>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
ParameterGesture::ParameterGesture (IViewControlled& binding)
    : mBinding (binding)
    , mGeneration (binding.mEditGeneration)
{
}

void ParameterGesture::forgetDroppedEdits()
{
    if (mGeneration == mBinding.mEditGeneration)
        return;
    // Cleared without closeEdit: the binding has already ended these edits, so the old pointers
    // must not be handed back to it.
    mOpen.clear();
    mGeneration = mBinding.mEditGeneration;
}

ParameterGesture::~ParameterGesture()
{
    End();
}

void ParameterGesture::Begin (unsigned paramId)
{
    if (paramId == IViewControlled::kInvalidParamId)
        return;
    Begin (mBinding.GetParameterController (paramId));
}

void ParameterGesture::Begin (const std::vector<unsigned>& paramIds)
{
    for (const auto id : paramIds)
        Begin (id);
}

void ParameterGesture::Begin (IParameterController* controller)
{
    forgetDroppedEdits();
    // The list holds controllers, not ids, so two ids answered by one controller open a single
    // edit.
    if (controller == nullptr || std::find (mOpen.begin(), mOpen.end(), controller) != mOpen.end())
        return;
    mOpen.push_back (controller);
    mBinding.openEdit (controller);
}

void ParameterGesture::Perform (unsigned paramId, float value, bool editCompleted)
{
    Begin (paramId);
    mBinding.NotifyControllerThatOneParameterChange (paramId, value, editCompleted);
}

void ParameterGesture::End()
{
    forgetDroppedEdits();
    // Moved out first: closing an edit may call back into the widget, which may
    // begin a new gesture on this object.
    const auto open = std::move (mOpen);
    mOpen.clear();
    for (auto* controller : open)
        mBinding.closeEdit (controller);
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
