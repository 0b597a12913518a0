#pragma once

#include <exception>
#include <string>

namespace Quorvel
{
namespace TestSupport
{
/** The text of the exception that call() throws; empty when it returns. For
    checks of an error's wording, where EXPECT_THROW says only that it threw. */
template <typename Call>
std::string thrownMessage (Call&& call)
{
    try
    {
        call();
    }
    catch (const std::exception& error)
    {
        return error.what();
    }
    return {};
}
} // namespace TestSupport
} // namespace Quorvel
