/*
 * Runs the library wrapper through open, symbol lookup and close against the system maths library,
 * then checks that refused libraries leave it closed with the loader's own message available.
 */
#include "platform/SharedLibrary.h"

#include <gtest/gtest.h>

#include <string>

using Quorvel::Platform::SharedLibrary;

namespace
{
TEST (SharedLibraryTest, OpensBySearchFindsSymbolsAndClosesAgain)
{
    SharedLibrary library;
    // A name without a slash makes the dynamic loader search its usual folders instead of opening
    // a given path.
    ASSERT_TRUE (library.Open ("libm.so.6")) << library.GetLastError();
    EXPECT_TRUE (library.IsOpen());

    using Cosine = double (*) (double);
    // The lookup returns an untyped address, so the type named here must match the real C
    // signature of cos; nothing checks it.
    auto* cosine = reinterpret_cast<Cosine> (library.FindSymbol ("cos"));
    ASSERT_NE (cosine, nullptr) << library.GetLastError();
    EXPECT_DOUBLE_EQ (cosine (0.0), 1.0);

    EXPECT_EQ (library.FindSymbol ("no_such_symbol_here"), nullptr);
    EXPECT_NE (library.GetLastError().find ("no_such_symbol_here"), std::string::npos) << library.GetLastError();

    library.Close();
    EXPECT_FALSE (library.IsOpen());
    // The same name was found while the library was open, so the null result comes from closing
    // it.
    EXPECT_EQ (library.FindSymbol ("cos"), nullptr);
}

TEST (SharedLibraryTest, RefusesWhatCannotBeLoadedWithTheLoadersReason)
{
    SharedLibrary library;
    EXPECT_FALSE (library.Open (""));
    EXPECT_FALSE (library.GetLastError().empty());

    const std::string missing = "/nonexistent/folder/libnothing.so";
    EXPECT_FALSE (library.Open (missing));
    EXPECT_NE (library.GetLastError().find (missing), std::string::npos) << library.GetLastError();
    EXPECT_FALSE (library.IsOpen());
}

// Every symbol is resolved when the library opens: a library that needs a
// symbol nothing provides is refused then, never at a later call.
TEST (SharedLibraryTest, ALibraryWithAnUnresolvedSymbolFailsToOpen)
{
    SharedLibrary library;
    // The macro comes from the build and must expand to the path of a library that refers to the
    // symbol named below.
    EXPECT_FALSE (library.Open (TF_UNRESOLVED_LIBRARY));
    EXPECT_NE (library.GetLastError().find ("tf_symbol_nothing_defines"), std::string::npos)
        << library.GetLastError();
}

} // namespace
