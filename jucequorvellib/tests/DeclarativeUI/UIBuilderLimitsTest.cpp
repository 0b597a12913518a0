// What a hostile UI file can cost: the element limit of a build and the memory
// of a plain element.

#include "DeclarativeUI/TestUIBuilder.h"
#include "DeclarativeUI/UIBuilderFixture.h"

#include "DeclarativeUI/SmartComponent.h"
#include "UIBuilder/UIBuilder.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstddef>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kHeapIsMeasurable = false; // the sanitizer's allocator is not glibc's
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kHeapIsMeasurable = false;
#else
constexpr bool kHeapIsMeasurable = true;
#endif
#else
constexpr bool kHeapIsMeasurable = true;
#endif

/** Bytes of the process heap in use, small blocks and mapped ones. */
std::size_t heapInUse()
{
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

/** count copies of an element in one array, each titled with its index. */
std::string arrayOf (int count, const std::string& element)
{
    return R"(<rootnode><constants><string name="K" value=""/><string name="L" value=""/></constants>)"
           R"(<components x="0" y="0" w="400" h="300"><array><replace src="K" from="1" to=")"
        + std::to_string (count) + R"("/><components>)" + element + "</components></array></components></rootnode>";
}

class UIBuilderLimitsTest : public UIBuilderFixture
{
};

TEST_F (UIBuilderLimitsTest, APlainElementCostsWellUnderTwoKilobytes)
{
    if (! kHeapIsMeasurable)
        GTEST_SKIP() << "heap figures need glibc's allocator";

    constexpr int kCount = 4000;
    const std::pair<const char*, const char*> kinds[] = {
        {"label", R"(<label title="lK" x="0" y="0" w="10" h="10" text="K"/>)"},
        {"smartcomponent", R"(<smartcomponent title="sK" x="0" y="0" w="10" h="10"/>)"},
    };
    for (const auto& [kind, element] : kinds)
    {
        SCOPED_TRACE (kind);
        folder.write ("many.xml", arrayOf (kCount, element));
        SmartComponent view ("Root");
        view.setSize (400, 300);
        TestUIBuilder builder (presets, midi, &view, model);
        const std::size_t before = heapInUse();
        ASSERT_TRUE (builder.BuildUI (folder.file ("many.xml"), {}, true)) << log.GetText();
        const std::size_t after = heapInUse();
        ASSERT_EQ (view.GetChildCount(), static_cast<std::size_t> (kCount));
        // The builder's own record of each element (its title in the map) and
        // the parent's entry are included.
        const double perElement = static_cast<double> (after - before) / kCount;
        RecordProperty (std::string (kind) + "_bytes", static_cast<int> (perElement));
        EXPECT_LT (perElement, 2048.0) << kind;
    }
}

TEST_F (UIBuilderLimitsTest, NestedArraysStopAtTheShippedElementLimit)
{
    // About 400 bytes that would make a million elements.
    const std::string nested = R"(<array><replace src="L" from="1" to="1000"/><components>)"
                               R"(<label title="aK_L" x="0" y="0" w="1" h="1"/></components></array>)";
    folder.write ("hostile.xml", arrayOf (1000, nested));
    SmartComponent view ("Root");
    view.setSize (400, 300);
    const std::size_t before = heapInUse();
    {
        TestUIBuilder builder (presets, midi, &view, model);
        EXPECT_FALSE (builder.BuildUI (folder.file ("hostile.xml"), {}, true));
    }
    EXPECT_TRUE (log.Contains ("The UI creates more than " + std::to_string (UIBuilder::kDefaultMaxElements)
                               + " elements"))
        << log.GetText();
    // What was built before the limit stays, and no more.
    EXPECT_EQ (view.GetChildCount(), UIBuilder::kDefaultMaxElements);
    if (kHeapIsMeasurable)
    {
        EXPECT_LT (heapInUse() - before, std::size_t{128} << 20);
    }
}

TEST_F (UIBuilderLimitsTest, TheLimitCanBeLowered)
{
    folder.write ("ten.xml", arrayOf (10, R"(<label title="lK" x="0" y="0" w="1" h="1"/>)"));
    SmartComponent view ("Root");
    view.setSize (400, 300);
    TestUIBuilder builder (presets, midi, &view, model);
    builder.SetMaxElements (9);
    EXPECT_FALSE (builder.BuildUI (folder.file ("ten.xml"), {}, true));
    EXPECT_TRUE (log.Contains ("The UI creates more than 9 elements")) << log.GetText();
    EXPECT_EQ (view.GetChildCount(), 9u);
}
} // namespace
} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
