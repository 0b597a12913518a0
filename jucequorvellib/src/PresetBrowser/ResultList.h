#pragma once

#include "PresetBrowser/ResultListData.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <unordered_map>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The browser's result rows in their order. A filtered list holds only the
    ordered catalogue keys: a hundred thousand full rows would cost more to read
    than the browser ever shows. A row's details are fetched with the rows of its
    page when it is first asked for, and a bounded number of pages is kept. A
    playlist holds its rows themselves: it is short, and its slots need not be
    presets of the catalogue.

    A reference to a row stays valid until the list is assigned or cleared, or
    until more than kCachedPages other pages have been fetched; copy what must
    outlive that. Message thread only. */
class ResultList
{
public:
    static constexpr std::size_t kPageRows = 64;
    static constexpr std::size_t kCachedPages = 64;

    /** Reads the rows of the given keys, in any order; a key the catalogue no
        longer holds gives no row. */
    using RowFetcher = std::function<void (const std::vector<std::uint64_t>& keys, std::vector<ResultListData>& rows)>;

    ResultList() = default;

    void setRowFetcher (RowFetcher fetcher);

    /** The rows of these keys, in this order; their details are read when asked for. */
    void assignKeys (std::vector<std::uint64_t> keys);
    /** These rows themselves, as they are. */
    void assignRows (std::vector<ResultListData> rows);
    /** Appends a row; a list of keys becomes a list of rows first. */
    void push_back (const ResultListData& row);
    void clear();
    /** Forgets the rows read so far, to be read again: the catalogue changed. */
    void dropFetchedRows() const;

    std::size_t size() const { return mKeys.size(); }
    bool empty() const { return mKeys.empty(); }
    /** Whether the list holds its rows themselves (a playlist) rather than keys. */
    bool holdsRows() const { return mHoldsRows; }

    /** The row at index, read with its page when it is not at hand. */
    const ResultListData& operator[] (std::size_t index) const;
    /** The same; std::out_of_range outside the list. */
    const ResultListData& at (std::size_t index) const;

    /** The catalogue key of the row at index, without reading the row. */
    std::uint64_t keyAt (std::size_t index) const { return mKeys[index]; }
    const std::vector<std::uint64_t>& keys() const { return mKeys; }
    /** The first row of key; -1 when none. */
    int indexOfKey (std::uint64_t key) const;
    /** The first row whose key is one of keys; -1 when none. */
    int firstIndexOfKeys (const std::vector<std::uint64_t>& keys) const;
    /** Every row, in order: for the rare action that needs them all. */
    std::vector<ResultListData> toVector() const;

    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = ResultListData;
        using difference_type = std::ptrdiff_t;
        using pointer = const ResultListData*;
        using reference = const ResultListData&;

        const_iterator (const ResultList* list, std::size_t index)
            : mList (list)
            , mIndex (index)
        {
        }
        reference operator*() const { return (*mList)[mIndex]; }
        pointer operator->() const { return &(*mList)[mIndex]; }
        const_iterator& operator++()
        {
            ++mIndex;
            return *this;
        }
        const_iterator operator++ (int)
        {
            auto before = *this;
            ++mIndex;
            return before;
        }
        bool operator== (const const_iterator& other) const { return mIndex == other.mIndex && mList == other.mList; }
        bool operator!= (const const_iterator& other) const { return ! (*this == other); }

    private:
        const ResultList* mList;
        std::size_t mIndex;
    };

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    struct Page
    {
        std::vector<ResultListData> rows;
        std::uint64_t lastUse = 0;
    };

    const Page& pageOf (std::size_t page) const;
    void fetchPage (std::size_t page, Page& into) const;
    /** Appends the rows of keys [start, end) in their order, read by the fetcher. */
    void appendRowsOf (std::size_t start, std::size_t end, std::vector<ResultListData>& rows) const;

    std::vector<std::uint64_t> mKeys;
    std::vector<ResultListData> mRows;
    bool mHoldsRows = false;
    RowFetcher mFetcher;

    mutable std::unordered_map<std::size_t, Page> mPages;
    mutable std::uint64_t mUseCounter = 0;
    mutable std::size_t mLastPageIndex = 0;
    mutable const Page* mLastPage = nullptr;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
