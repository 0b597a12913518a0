/*
 * Checks that a preset state written to a host stream reads back equal, and that a damaged one
 * never reaches the preset it was meant for. Writing uses operator<< on the stream. Reading has
 * two forms: operator<< on the preset throws on bad input, while ReadPresetState logs, returns
 * false and keeps the current preset. A stream that moves less than asked covers the partial
 * transfers a host may make.
 */
#include "PresetFixture.h"
#include "Preset/PresetStateStream.h"

#include <gtest/gtest.h>

#include <boost/archive/archive_exception.hpp>
#include <public.sdk/source/common/memorystream.h>

#include <sstream>
#include <string>

using namespace Quorvel;
using namespace Quorvel::WrapperLib;
using namespace Quorvel::TestSupport;
using JuceQuorvelLib::PresetData;

namespace
{
/** A host stream that takes only part of what is written. */
class ShortWriteStream : public Steinberg::IBStream
{
public:
    // The out pointer is cleared on failure, as callers of queryInterface expect.
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** object) override
    {
        *object = nullptr;
        return Steinberg::kNoInterface;
    }
    // The object lives on the test's stack, so the reference count is a constant and release never
    // deletes it.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    // Delivers no bytes and reports failure, which the reader must notice before it parses
    // anything.
    Steinberg::tresult PLUGIN_API read (void*, Steinberg::int32, Steinberg::int32* read) override
    {
        if (read != nullptr)
            *read = 0;
        return Steinberg::kResultFalse;
    }
    // Reports success although half of the bytes are refused: of 100 offered, 50 are taken. A
    // writer that looks at the result code alone would miss the loss.
    Steinberg::tresult PLUGIN_API write (void*, Steinberg::int32 count, Steinberg::int32* written) override
    {
        if (written != nullptr)
            *written = count / 2;
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API seek (Steinberg::int64, Steinberg::int32, Steinberg::int64*) override
    {
        return Steinberg::kResultFalse;
    }
    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* position) override
    {
        *position = 0;
        return Steinberg::kResultOk;
    }
};

class PresetStateStreamTest : public PresetManagerFixture
{
protected:
    static PresetData makeState()
    {
        PresetData state = makeProduct (makeSingle ("Leads", "Bright", JuceQuorvelLib::kInstrumentCorvasse, "Cutoff", 0.3f),
                                        makeSingle ("Pads", "Warm", JuceQuorvelLib::kInstrumentPellane, "Drive", 0.7f));
        // The explicit length of 10 is needed because the literal starts with a zero byte; without
        // it the string would end before its first character. The control characters and the
        // newline test that bytes survive the archive.
        state.dataValues["_Slot2_Wave"] = std::string ("\0\1\2 bytes\n", 10);
        return state;
    }

    // Gives the archive as a string, so that a test can cut it at a chosen place.
    static std::string archiveOf (const PresetData& state)
    {
        std::ostringstream text;
        text << state;
        return text.str();
    }
};

TEST_F (PresetStateStreamTest, StateReadsBackEqualFromStreamPosition)
{
    const PresetData state = makeState();

    Steinberg::MemoryStream stream;
    Steinberg::int32 written = 0;
    // Four foreign bytes ahead of the state show that reading starts at the stream's position and
    // not at its beginning.
    stream.write (const_cast<char*> ("HEAD"), 4, &written);
    stream << state;
    EXPECT_FALSE (mLog->Contains ("error while writing in IBstream"));

    stream.seek (4, Steinberg::IBStream::kIBSeekSet, nullptr);
    PresetData read;
    read << stream;
    EXPECT_EQ (read, state);
    // The byte blocks are compared on their own too, so they are checked whatever operator==
    // covers.
    EXPECT_EQ (read.dataValues, state.dataValues);
}

TEST_F (PresetStateStreamTest, CorruptOrTruncatedStateIsRefusedAndKeepsCurrent)
{
    const std::string archive = archiveOf (makeState());

    struct Case
    {
        const char* what;
        std::string bytes;
    };

    // The inputs fail at different depths. The one that lacks six bytes at the end matters most,
    // since nearly the whole state has been read by then.
    const Case cases[] = {
        {"truncated", archive.substr (0, archive.size() / 2)},
        {"cut in the last value", archive.substr (0, archive.size() - 6)},
        {"garbage", "this is no state at all"},
        {"wrong signature", "22 serialization::archivX 10 0 0 5"},
        {"empty", ""},
    };

    for (const auto& c : cases)
    {
        mLog->Clear();
        // The stream reads from the bytes of the case itself, which outlive it.
        Steinberg::MemoryStream stream (const_cast<char*> (c.bytes.data()), static_cast<Steinberg::TSize> (c.bytes.size()));
        // A valid preset that shares nothing with the archive, so that even a partly applied state
        // would show.
        PresetData current = makeSingle ("Keep", "Me", JuceQuorvelLib::kInstrumentLumarch, "Tone", 0.4f);
        const PresetData before = current;

        EXPECT_FALSE (ReadPresetState (stream, current)) << c.what;
        EXPECT_EQ (current, before) << c.what;
        EXPECT_TRUE (mLog->Contains ("State refused, the current preset is kept")) << c.what;

        // The first attempt has moved the position; the second must meet the same bytes.
        stream.seek (0, Steinberg::IBStream::kIBSeekSet, nullptr);
        EXPECT_ANY_THROW (current << stream) << c.what;
        EXPECT_EQ (current, before) << c.what;
    }
}

TEST_F (PresetStateStreamTest, ShortWriteAndShortReadAreLogged)
{
    ShortWriteStream stream;
    // The short write does not throw. One log line is the only sign of it.
    stream << makeState();
    EXPECT_EQ (mLog->Count ("error while writing in IBstream"), 1u);

    PresetData current;
    EXPECT_THROW (current << stream, boost::archive::archive_exception);
    EXPECT_EQ (mLog->Count ("error while reading in IBstream"), 1u);
}

} // namespace
