#pragma once

#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class IParameterController;

namespace DeclarativeUI
{
class IViewControlled;

/** One user gesture on the parameters of a binding, as the host sees it: a
    begin before the first value, the values, an end when the gesture is over.

    Begin opens a parameter's edit, Perform sends a value and opens the edit
    first if it is not open yet, End (or the destructor, when the component
    goes away mid-gesture) closes what this gesture opened, in the order it
    was opened. The binding counts the open edits of each of its controllers,
    so gestures that overlap on one parameter reach the host as one begin and
    one end. Message thread only. */
class ParameterGesture
{
public:
    explicit ParameterGesture (IViewControlled& binding);
    ~ParameterGesture();

    /** Opens the edit of the controller that answers for paramId; a parameter
        this gesture holds already, or an id that names no entry, opens nothing. */
    void Begin (unsigned paramId);
    void Begin (const std::vector<unsigned>& paramIds);
    /** Opens the edit of one controller of the binding. */
    void Begin (IParameterController* controller);

    /** Sends a value to the controller that answers for paramId inside this
        gesture, opening its edit first when needed. */
    void Perform (unsigned paramId, float value, bool editCompleted);

    /** Closes every edit this gesture opened; nothing when none is open. */
    void End();

    /** A write that is a gesture of its own (a click, a menu choice): the
        controller's edit opens, write runs, the edit closes. */
    template <typename Write>
    static void Once (IViewControlled& binding, IParameterController* controller, Write&& write)
    {
        ParameterGesture gesture (binding);
        gesture.Begin (controller);
        write();
    }

    /** Whether this gesture holds an open edit. */
    bool IsActive() const { return ! mOpen.empty(); }

private:
    /** Forgets the edits the binding ended itself when it dropped their controllers. */
    void forgetDroppedEdits();

    IViewControlled& mBinding;
    std::vector<IParameterController*> mOpen;
    unsigned mGeneration;

    ParameterGesture (const ParameterGesture&) = delete;
    ParameterGesture& operator= (const ParameterGesture&) = delete;
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
