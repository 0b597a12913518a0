#pragma once

#include "CException.h"

#include <gtest/gtest.h>

#include <string>

namespace Quorvel
{
namespace TestSupport
{
/** Success when call() throws a CException whose text contains part; else a
    failure that tells what happened instead. For tables of inputs that must
    each be refused with their own message. */
template <typename Call>
::testing::AssertionResult ThrowsCExceptionWith (Call&& call, const std::string& part)
{
    try
    {
        call();
    }
    catch (const CException& error)
    {
        if (std::string (error.what()).find (part) != std::string::npos)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "threw \"" << error.what() << "\" without \"" << part << "\"";
    }
    return ::testing::AssertionFailure() << "threw nothing, expected \"" << part << "\"";
}

/** Expects call (input) to throw a CException containing part, for each
    (input, part) pair of cases; a failure names its input. */
template <typename Cases, typename Call>
void ExpectEachThrowsCExceptionWith (const Cases& cases, Call&& call)
{
    for (const auto& c : cases)
        EXPECT_TRUE (ThrowsCExceptionWith ([&]
                                           { call (c.first); },
                                           c.second))
            << c.first;
}
} // namespace TestSupport
} // namespace Quorvel
