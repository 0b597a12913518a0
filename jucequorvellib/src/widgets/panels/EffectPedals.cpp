/*
 * Turns the parameter values of a pedal chain into visible child elements: the chosen pedal, the
 * effects moved to their slots, and the cable bitmaps that join the active positions. Create reads
 * the XML and builds the element; UpdateAfterChildrenLoading then sorts the loaded children and
 * builds the cables, which has to happen before a view update can show anything. From there
 * UpdateViewFromModel frees an effect chosen twice, shows pedal and effects, and ends in
 * UpdateCables, which derives the chain afresh from the controllers. Parameter entry n stands for
 * chain position n - 1, because entry 0 is the routing.
 */
#include "widgets/panels/EffectPedals.h"

#include "DeclarativeUI/IParameterController.h"
#include "DeclarativeUI/ParameterValues.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "widgets/ParameterIds.h"

#include "CException.h"
#include "CLog.h"
#include "CSingleton.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <cmath>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string EffectPedals::sTagNode = "effect-pedals";

namespace
{
// The line number is passed in because __LINE__ expanded here would name this helper instead of
// the place that logs.
void logInit (int line, const char* function, const std::string& message)
{
    CSingleton<CLog>::getInstance()->buildLog ("init", 4, message, " ", function, " ", __FILE__, ":", line);
}
} // namespace

// An absent path attribute is no error here: its string or list stays empty, and makeCable logs
// the cable that cannot be built from it.
EffectPedals::SEffectsAttribute EffectPedals::GetEffectsAttribute (const void* node, const SShared& shared)
{
    const auto* element = AsXmlNode (node);
    const auto* style = GetElementStyle (element, shared);
    SEffectsAttribute attributes;

    const ElementAttributes read (element, shared, style);
    attributes.nbSlots = read.Leniently().IntAtStart ("nb-slots");
    attributes.slotWidth = read.IntExpression ("slot-width");

    const auto path = [&] (const char* name) -> const rapidxml::xml_attribute<char>*
    { return GetFirstAttribute (name, element, style); };
    // Substitution runs on the attribute's text before a number or extension is added, so the XML
    // gives the path without its ending.
    const auto text = [&] (const rapidxml::xml_attribute<char>* attribute)
    { return SubstituteText (AttributeText (attribute), shared); };

    // One input image serves all positions, hence the fixed 1; output and link images are numbered
    // instead.
    if (const auto* in = path ("cable-in-img-path"))
        attributes.inCable = text (in) + "1.png";
    if (const auto* none = path ("cable-nostomp-img-path"))
        attributes.noStompCable = text (none) + ".png";
    if (const auto* none = path ("cable-nostomp-direct-img-path"))
        attributes.noStompDirectCable = text (none) + ".png";
    // With first 1 and last 3, a base "cable" appends cable1.png, cable2.png and cable3.png, so a
    // file's number is its list index plus one.
    const auto numbered = [&] (const char* name, int first, int last, std::vector<std::string>& into)
    {
        const auto* attribute = path (name);
        if (attribute == nullptr)
            return;
        const auto base = text (attribute);
        for (int i = first; i <= last; ++i)
            into.push_back (base + std::to_string (i) + ".png");
    };
    // No chain has more positions than an element has parameters: paths past
    // that bound would never be used, and a huge count must not allocate them.
    const int listed = static_cast<int> (std::min<std::int64_t> (attributes.nbSlots, kMaxMultiParamCount));
    // A zero or negative slot count passes neither test and leaves the numbered lists empty.
    if (listed >= 1)
    {
        numbered ("cable-out-img-path", 1, listed, attributes.outCables);
        numbered ("cable-direct-out-img-path", 1, listed, attributes.directOutCables);
    }
    // Links are numbered by distance: four positions can be 1, 2 or 3 apart and need three images,
    // while a single position has nothing to link.
    if (listed >= 2)
        numbered ("cable-link-img-path", 1, listed - 1, attributes.linkCables);
    return attributes;
}

// Returns a raw pointer to a new element, which the caller has to take over.
EffectPedals* EffectPedals::Create (const void* node, const std::string& title, const SShared& shared)
{
    const auto parameters = GetParameterAttribute (node, title, shared);
    const auto ids = ParameterIds (parameters);
    return new EffectPedals (title, shared.mParamControllerGenerator, ids, GetEffectsAttribute (node, shared));
}

EffectPedals::EffectPedals (const std::string& name, const IParameterControllerGenerator* generator,
                            const std::vector<unsigned>& paramIds, const SEffectsAttribute& attributes)
    : SmartComponent (name)
    , IViewControlled (generator, paramIds, this)
    , mParamIds (paramIds)
    , mAttributes (attributes)
    , mNoStompOwned (std::make_unique<SmartComponent> ("No Stomp Cable"))
    , mNoStompDirectOwned (std::make_unique<SmartComponent> ("No Stomp Direct Cable"))
{
    // Exactly two parameters are accepted: the chain then has position 0 alone and no effect
    // slots.
    if (paramIds.size() < 2)
        QUORVEL_THROW ("Effect Pedals - " + name + " needs the output routing and the pedal parameters");
}

EffectPedals::~EffectPedals() = default;

// An entry beyond the parameter list reads as 0, the value that UpdateCables treats as inactive.
int EffectPedals::discreteValue (std::size_t entry) const
{
    if (entry >= mParamIds.size())
        return 0;
    return DeclarativeUI::ItemOf (*GetParameterController (mParamIds[entry]));
}

// Takes ownership in either case. A cable that loads moves into mCableElements, and the returned
// pointer stays valid as that vector grows, since only the owning pointers move. A cable that
// fails is destroyed on return.
SmartComponent* EffectPedals::makeCable (std::unique_ptr<SmartComponent> cable, const std::string& path, const char* what)
{
    // The order of the tests matters: an empty path is never handed to the loader, and the image
    // is checked for null before it is asked whether it is valid.
    if (path.empty() || ! cable->SetBackgroundImage (path) || cable->GetBackgroundImage() == nullptr
        || ! cable->GetBackgroundImage()->isValid())
    {
        logInit (__LINE__, "makeCable", std::string ("There is no background image for the ") + what + " " + path);
        return nullptr;
    }
    mCableElements.push_back (std::move (cable));
    return mCableElements.back().get();
}

// Adds the cable without making it visible; showing it is left to UpdateCables. The cable must
// outlive its use as a child, as JUCE does not own children added this way.
void EffectPedals::place (SmartComponent& cable, int x, int y, int w, int h, bool atBack)
{
    cable.setBounds (x, y, w, h);
    if (atBack)
    {
        addChildComponent (cable, 0);
        cable.toBack();
    }
    else
    {
        addChildComponent (cable);
        cable.toFront (false);
    }
}

namespace
{
// The empty string is static because the function returns a reference, which must not point to a
// temporary. makeCable refuses an empty path, so a list that is too short costs only the cables
// past its end.
const std::string& pathAt (const std::vector<std::string>& paths, int index)
{
    static const std::string none;
    return index >= 0 && index < static_cast<int> (paths.size()) ? paths[static_cast<std::size_t> (index)] : none;
}
} // namespace

// Must run once: a second pass would list the children twice and find the no-effect cables already
// moved away.
void EffectPedals::UpdateAfterChildrenLoading()
{
    for (std::size_t i = 0; i < GetChildCount(); ++i)
    {
        auto* child = GetChildByIdx (static_cast<unsigned> (i));
        if (child == nullptr)
            continue;
        const std::string childName = child->getName().toStdString();
        // The order of the children becomes the order of the lists, and a parameter's discrete
        // value is an index into them. A name containing both words counts as a pedal; a child
        // with neither is hidden and put in no list.
        if (childName.find ("Pedal") != std::string::npos)
            mPedals.push_back (child);
        else if (childName.find ("Effect") != std::string::npos)
            mEffects.push_back (child);
        child->setVisible (false);
        // Cables are brought to the front as they are placed; this flag keeps pedals and effects
        // above them.
        child->setAlwaysOnTop (true);
    }
    buildCables();
}

void EffectPedals::buildCables()
{
    const float width = static_cast<float> (getWidth());
    // The slot width is kept as a share of the element's width so that effects follow a resize. A
    // width of 100 in an element 800 wide gives 0.125, and at 1600 wide the slots are 200 apart. A
    // zero width gives 0 instead of a division by zero.
    mRelativeSlotWidth = width > 0.0f ? static_cast<float> (mAttributes.slotWidth) / width : 0.0f;
    const float slot = width * mRelativeSlotWidth;
    const int s = static_cast<int> (slot);
    if (mPedals.empty())
    {
        logInit (__LINE__, "UpdateAfterChildrenLoading", "The list of pedals is empty");
        return;
    }
    // The first pedal is the anchor from which the cable coordinates below are measured.
    const int x0 = mPedals.front()->getX();
    const int y0 = mPedals.front()->getY();
    const int w0 = mPedals.front()->getWidth();
    const int count = positions();
    // Filling with null first lets a cable that fails to load stay a null entry at its own index,
    // so the others keep their positions.
    mInCables.assign (static_cast<std::size_t> (count), nullptr);
    mLinkCables.assign (static_cast<std::size_t> (count), {});
    mOutCables.assign (static_cast<std::size_t> (count), nullptr);
    mDirectOutCables.assign (static_cast<std::size_t> (count), nullptr);

    for (int i = 0; i < count; ++i)
    {
        const auto index = static_cast<std::size_t> (i);
        auto* in = makeCable (std::make_unique<SmartComponent> ("In Cable " + std::to_string (i)), mAttributes.inCable,
                              "IN cable");
        // Without an input cable the position gets no link or output cables either, and its link
        // list stays empty.
        if (in == nullptr)
            continue;
        const auto* inImage = in->GetBackgroundImage();
        // The bottom edge of the cable lies s / 6 below the pedal's top: with y0 200, s 100 and an
        // image 80 high, y is 200 + 16 - 80 = 136.
        place (*in, static_cast<int> (slot * static_cast<float> (i)), y0 + s / 6 - inImage->getHeight(),
               inImage->getWidth(), inImage->getHeight(), false);
        mInCables[index] = in;

        // Only later positions are linked, as the chain runs one way. Of four positions, position
        // 1 has two entries, for positions 2 and 3.
        mLinkCables[index].assign (static_cast<std::size_t> (count - i - 1), nullptr);
        for (int j = i + 1; j < count; ++j)
        {
            auto* link = makeCable (std::make_unique<SmartComponent> ("Link Cable " + std::to_string (i) + " to "
                                                                      + std::to_string (j)),
                                    pathAt (mAttributes.linkCables, j - i - 1), "link cable");
            if (link == nullptr)
                continue;
            const auto* image = link->GetBackgroundImage();
            // With slot 100, x0 10 and w0 90, the links leaving position 2 start at 200 + 10 + 90
            // - 50 = 250.
            place (*link, static_cast<int> (slot * static_cast<float> (i) + static_cast<float> (x0 + w0 - s / 2)),
                   y0 - s / 4, image->getWidth(), image->getHeight(), false);
            mLinkCables[index][static_cast<std::size_t> (j - i - 1)] = link;
        }

        auto* out = makeCable (std::make_unique<SmartComponent> ("Out Cable " + std::to_string (i)),
                               pathAt (mAttributes.outCables, i), "out cable");
        if (out == nullptr)
            continue;
        const auto* outImage = out->GetBackgroundImage();
        // The output cables share one origin whatever their position; what differs between
        // positions is the numbered image.
        const int outX = x0 + w0 - s / 2;
        const int outY = y0 - s / 3 - 12;
        place (*out, outX, outY, outImage->getWidth() + 20, outImage->getHeight() + 10, false);
        mOutCables[index] = out;
        auto* direct = makeCable (std::make_unique<SmartComponent> ("Out Cable " + std::to_string (i)),
                                  pathAt (mAttributes.directOutCables, i), "direct out cable");
        if (direct != nullptr)
        {
            place (*direct, outX, outY, outImage->getWidth() + 20, outImage->getHeight() + 10, true);
            mDirectOutCables[index] = direct;
        }
    }

    const int noStompY = (2 * s) / 5 + 8;
    mNoStomp = makeCable (std::move (mNoStompOwned), mAttributes.noStompCable, "no stomp cable");
    // Failing here also skips the direct variant. Both pointers are then null, which UpdateCables
    // tests before use.
    if (mNoStomp == nullptr)
        return;
    const auto* image = mNoStomp->GetBackgroundImage();
    // With s and slot both 100 this x is 233 + 128 = 361, and the direct variant below starts at
    // 230 + 128 = 358.
    place (*mNoStomp, static_cast<int> (static_cast<float> (s) / 3.0f + 2.0f * slot) + 128, noStompY,
           image->getWidth() + 20, image->getHeight() + 10, true);
    mNoStompDirect = makeCable (std::move (mNoStompDirectOwned), mAttributes.noStompDirectCable, "no stomp direct cable");
    if (mNoStompDirect == nullptr)
        return;
    const auto* directImage = mNoStompDirect->GetBackgroundImage();
    place (*mNoStompDirect, static_cast<int> (2.0f * slot + 30.0f) + 128, noStompY, directImage->getWidth() + 20,
           directImage->getHeight() + 10, true);
}

// Before the children are loaded both lists are empty, and a resize then stops at the base class.
void EffectPedals::BoundsChanged()
{
    SmartComponent::BoundsChanged();
    if (! mEffects.empty() && ! mPedals.empty())
        UpdateViewFromModel (0);
}

void EffectPedals::UpdateViewFromModel (unsigned paramId)
{
    // Effect slots are exclusive: the slot that held the chosen effect is emptied.
    for (std::size_t entry = 2; entry < mParamIds.size(); ++entry)
        if (mParamIds[entry] == paramId)
        {
            // If entry 2 changes to 3 while entry 4 already holds 3, entry 4 is set to 0. This
            // runs before anything is shown because each effect has a single component, which
            // cannot stand in two slots. An id that belongs to no slot changes nothing here.
            const int chosen = discreteValue (entry);
            for (std::size_t other = 2; other < mParamIds.size(); ++other)
                if (other != entry && mParamIds[other] != paramId && discreteValue (other) == chosen)
                    NotifyControllerThatOneParameterChange (mParamIds[other], 0.0f, false);
            break;
        }

    for (auto* pedal : mPedals)
        pedal->setVisible (false);
    // Value 0 still shows the first pedal, although UpdateCables leaves it out of the chain. A
    // value past the list shows none.
    const int pedal = discreteValue (1);
    if (pedal < static_cast<int> (mPedals.size()))
        mPedals[static_cast<std::size_t> (pedal)]->setVisible (true);

    for (auto* effect : mEffects)
        effect->setVisible (false);
    const float slot = static_cast<float> (getWidth()) * mRelativeSlotWidth;
    for (std::size_t entry = 2; entry < mParamIds.size(); ++entry)
    {
        const int value = discreteValue (entry);
        if (value >= static_cast<int> (mEffects.size()))
            continue;
        auto* effect = mEffects[static_cast<std::size_t> (value)];
        const auto k = static_cast<float> (entry - 2);
        // Only x is computed, the height stays as loaded. With slots of 100, entry 2 lands at 110
        // and entry 4 at 310.
        effect->setTopLeftPosition (static_cast<int> ((k + 1.0f) * slot) + 10, effect->getY());
        effect->setVisible (true);
    }
    UpdateCables();
    repaint();
}

SmartComponent* EffectPedals::GetInCable (int position) const
{
    return position >= 0 && position < static_cast<int> (mInCables.size()) ? mInCables[static_cast<std::size_t> (position)]
                                                                           : nullptr;
}

// The index is the distance minus one, not the target position: the link from 1 to 3 is
// GetLinkCable (1, 1).
SmartComponent* EffectPedals::GetLinkCable (int from, int index) const
{
    if (from < 0 || from >= static_cast<int> (mLinkCables.size()))
        return nullptr;
    const auto& links = mLinkCables[static_cast<std::size_t> (from)];
    return index >= 0 && index < static_cast<int> (links.size()) ? links[static_cast<std::size_t> (index)] : nullptr;
}

SmartComponent* EffectPedals::GetOutCable (int position) const
{
    return position >= 0 && position < static_cast<int> (mOutCables.size())
        ? mOutCables[static_cast<std::size_t> (position)]
        : nullptr;
}

SmartComponent* EffectPedals::GetDirectOutCable (int position) const
{
    return position >= 0 && position < static_cast<int> (mDirectOutCables.size())
        ? mDirectOutCables[static_cast<std::size_t> (position)]
        : nullptr;
}

// Positions are collected in ascending order, so the distance between neighbours is at least 1 and
// the link index never negative. With the pedal and entries 3 and 5 active the chain is 0, 2, 4:
// input cable 0, links (0, 1) and (2, 1), and an output cable for 4.
void EffectPedals::UpdateCables()
{
    mActiveChain.clear();
    if (discreteValue (1) != 0)
        mActiveChain.push_back (0);
    for (std::size_t entry = 2; entry < mParamIds.size(); ++entry)
        if (discreteValue (entry) != 0)
            mActiveChain.push_back (static_cast<int> (entry - 1));

    for (auto& cable : mCableElements)
        cable->setVisible (false);
    const bool routed = discreteValue (0) != 0;
    if (mActiveChain.empty())
    {
        // With nothing active a single cable replaces the chain, and the routing picks which one.
        if (auto* cable = routed ? mNoStomp : mNoStompDirect)
        {
            cable->setVisible (true);
            cable->toBack();
        }
        return;
    }
    const auto show = [] (SmartComponent* cable)
    {
        if (cable != nullptr)
            cable->setVisible (true);
    };
    show (GetInCable (mActiveChain.front()));
    // A chain of one position skips this loop, and its input and output cables meet at the same
    // place.
    for (std::size_t i = 0; i + 1 < mActiveChain.size(); ++i)
        show (GetLinkCable (mActiveChain[i], mActiveChain[i + 1] - mActiveChain[i] - 1));
    show (routed ? GetOutCable (mActiveChain.back()) : GetDirectOutCable (mActiveChain.back()));
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
