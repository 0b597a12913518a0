#pragma once

#include "PresetBrowser/ResultListData.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The browser's result rows, in the order the query gave them: one record per
    preset that passed the filters (or per slot of the playlist shown), read
    whole while the query ran and held until the next one. A preset deleted
    from the catalogue since still shows its row.

    Emptying the list keeps its storage, so that a query as large as an earlier
    one appends without moving its rows. A reference to a row stays valid until
    the list is emptied or grows past its reserve. Message thread only. */
class ResultList
{
public:
    using Rows = std::vector<ResultListData>;
    using const_iterator = Rows::const_iterator;

    ResultList() = default;

    /** Room for count rows, so that appending them moves none. */
    void reserve (std::size_t count) { mRows.reserve (count); }
    std::size_t capacity() const noexcept { return mRows.capacity(); }

    void push_back (const ResultListData& row) { mRows.push_back (row); }
    void push_back (ResultListData&& row) { mRows.push_back (std::move (row)); }
    /** A new empty row at the end, to be filled in place. */
    ResultListData& emplace_back() { return mRows.emplace_back(); }
    void pop_back() { mRows.pop_back(); }
    /** Forgets every row; the storage stays for the next query's rows. */
    void clear() noexcept { mRows.clear(); }

    std::size_t size() const noexcept { return mRows.size(); }
    bool empty() const noexcept { return mRows.empty(); }

    const ResultListData& operator[] (std::size_t index) const { return mRows[index]; }
    /** The same; std::out_of_range outside the list. */
    const ResultListData& at (std::size_t index) const
    {
        if (index >= mRows.size())
            throw std::out_of_range ("result row out of range");
        return mRows[index];
    }

    /** The catalogue key of the row at index (0 for an empty playlist slot). */
    std::uint64_t keyAt (std::size_t index) const { return mRows[index].getDBId(); }
    /** The first row of key; -1 when none. */
    int indexOfKey (std::uint64_t key) const;

    /** Every row, in order. */
    const Rows& rows() const noexcept { return mRows; }

    const_iterator begin() const noexcept { return mRows.begin(); }
    const_iterator end() const noexcept { return mRows.end(); }

private:
    Rows mRows;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
