/*
 * Checks that two third-party libraries work inside the test program: JUCE delivers a queued
 * message without a window, and a VST3 memory stream returns the bytes written to it.
 */
#include <juce_events/juce_events.h>

#include <public.sdk/source/common/memorystream.h>

#include <gtest/gtest.h>

TEST (ThirdPartyFrame, JuceMessageLoopRunsHeadless)
{
    juce::ScopedJuceInitialiser_GUI juce;
    auto* mm = juce::MessageManager::getInstance();
    ASSERT_TRUE (mm->isThisTheMessageThread());

    bool delivered = false;
    juce::MessageManager::callAsync ([&delivered]
                                     { delivered = true; });
    // Waits up to 50 rounds of 10 ms and stops as soon as the message arrives.
    for (int i = 0; i < 50 && ! delivered; ++i)
        mm->runDispatchLoopUntil (10);
    EXPECT_TRUE (delivered);
}

TEST (ThirdPartyFrame, Vst3MemoryStreamRoundTrips)
{
    Steinberg::MemoryStream stream;
    const char text[] = "state";
    Steinberg::int32 written = 0;
    ASSERT_EQ (stream.write (const_cast<char*> (text), sizeof text, &written), Steinberg::kResultOk);
    ASSERT_EQ (written, static_cast<Steinberg::int32> (sizeof text));

    Steinberg::int64 pos = 0;
    // Writing leaves the position at the end, so reading needs a rewind first. The six bytes
    // include the closing zero, which the string comparison relies on.
    stream.seek (0, Steinberg::IBStream::kIBSeekSet, &pos);
    char back[sizeof text]{};
    Steinberg::int32 read = 0;
    ASSERT_EQ (stream.read (back, sizeof back, &read), Steinberg::kResultOk);
    EXPECT_STREQ (back, text);
}
