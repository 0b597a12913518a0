#pragma once

#include "DeclarativeUI/AnimationClock.h"
#include "DeclarativeUI/SmartComponent.h"
#include "DeclarativeUI/SmartComponentTestSupport.h"

#include <rapidxml/rapidxml.hpp>

#include <chrono>
#include <memory>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
/** Synthetic time for the animators: starts at an arbitrary point and moves
    only when the test says so. */
class ManualClock
{
public:
    explicit ManualClock (AnimationClock& clock)
    {
        clock.Set ([this]
                   { return mNow; });
    }
    void Advance (int milliseconds) { mNow += std::chrono::milliseconds (milliseconds); }
    AnimationClock::TimePoint Now() const { return mNow; }

private:
    AnimationClock::TimePoint mNow = AnimationClock::TimePoint{} + std::chrono::hours (1);
};

/** An XML text parsed in place, kept alive with its document. */
class XmlText
{
public:
    explicit XmlText (const std::string& text)
        : mBuffer (text)
    {
        mDocument.parse<0> (&mBuffer[0]);
    }
    rapidxml::xml_node<char>* Root() { return mDocument.first_node(); }

private:
    std::string mBuffer;
    rapidxml::xml_document<char> mDocument;
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
