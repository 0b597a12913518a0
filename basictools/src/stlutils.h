#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Quorvel
{
namespace stlutils
{
/** A copy of text with every occurrence of from replaced by to, scanning left to
    right; inserted text is never searched again. An empty from changes nothing. */
std::string replace_all (const std::string& text, const std::string& from, const std::string& to);

/** Appends the tokens of text to tokens (what tokens held stays in front).
    wholeSeparator true: separators is one separator string; a single leading
    separator is skipped and empty tokens are kept ("a,,b" gives a, "", b).
    wholeSeparator false: separators is a set of characters; runs count as one
    separation and no token is empty. */
void tokenize (const std::string& text, std::vector<std::string>& tokens, const std::string& separators,
               bool wholeSeparator);

namespace detail
{
template <class T>
struct is_basic_string : std::false_type
{
};

template <class C, class Tr, class A>
struct is_basic_string<std::basic_string<C, Tr, A>> : std::true_type
{
};

/** True for a forward iterator over std::basic_string<CharT>. */
template <class CharT, class Iterator, class = void>
struct is_forward_iter_of_strings : std::false_type
{
};

template <class CharT, class Iterator>
struct is_forward_iter_of_strings<
    CharT, Iterator,
    std::enable_if_t<std::is_base_of_v<std::forward_iterator_tag,
                                       typename std::iterator_traits<Iterator>::iterator_category>>>
    : std::bool_constant<is_basic_string<typename std::iterator_traits<Iterator>::value_type>::value
                         && std::is_same_v<typename std::iterator_traits<Iterator>::value_type::value_type, CharT>>
{
};
} // namespace detail

/** The strings of [first, last) with separator between them; the result is
    allocated once. */
template <class CharT, class Iterator,
          class = std::enable_if_t<detail::is_forward_iter_of_strings<CharT, Iterator>::value>>
std::basic_string<CharT> join (std::basic_string<CharT> separator, Iterator first, Iterator last)
{
    std::basic_string<CharT> result;
    if (first == last)
        return result;

    std::size_t total = 0;
    std::size_t count = 0;
    for (auto it = first; it != last; ++it, ++count)
        total += it->size();
    total += separator.size() * (count - 1);
    result.reserve (total);

    result += *first;
    for (auto it = std::next (first); it != last; ++it)
    {
        result += separator;
        result += *it;
    }
    return result;
}

/** The converted elements of [first, last) with separator between them. */
template <class CharT, class Iterator, class Converter>
std::basic_string<CharT> join (std::basic_string<CharT> separator, Iterator first, Iterator last, Converter converter)
{
    std::basic_string<CharT> result;
    if (first == last)
        return result;

    result += converter (*first);
    for (auto it = std::next (first); it != last; ++it)
    {
        result += separator;
        result += converter (*it);
    }
    return result;
}

/** join with a separator given as a literal or other char text. */
template <class Iterator, class = std::enable_if_t<detail::is_forward_iter_of_strings<char, Iterator>::value>>
std::string join (const char* separator, Iterator first, Iterator last)
{
    return join<char> (std::string (separator), first, last);
}

template <class Iterator, class Converter>
std::string join (const char* separator, Iterator first, Iterator last, Converter converter)
{
    return join<char> (std::string (separator), first, last, std::move (converter));
}

/** A fixed array of N elements indexed by the enumerators 0 .. N-1 of E, built
    from N values in enumerator order. */
template <class T, class E, std::size_t N>
class enum_array
{
public:
    template <class... Values, class = std::enable_if_t<sizeof...(Values) == N>>
    constexpr enum_array (Values&&... values)
        : mElements{{T (std::forward<Values> (values))...}}
    {
    }

    const T& operator[] (E index) const { return mElements[static_cast<std::size_t> (index)]; }
    T& operator[] (E index) { return mElements[static_cast<std::size_t> (index)]; }

    /** Checked access: std::out_of_range outside 0 .. N-1. */
    const T& at (E index) const { return mElements.at (static_cast<std::size_t> (index)); }

    static constexpr std::size_t size() { return N; }

    auto begin() const { return mElements.begin(); }
    auto end() const { return mElements.end(); }

private:
    std::array<T, N> mElements;
};

} // namespace stlutils

/** Substitutes every (name, value) of values into text, in ascending name order,
    each on the result of the ones before (so a later name inside an earlier
    replacement is substituted too). */
template <class T>
std::string ReplaceAll (
    const std::string& text, const std::map<std::string, T>& values,
    std::function<std::string (const T&)> converter = [] (const T& value)
    { return std::string (value); })
{
    std::string result = text;
    for (const auto& [name, value] : values)
        result = stlutils::replace_all (result, name, converter (value));
    return result;
}

} // namespace Quorvel
