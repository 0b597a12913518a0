#include "PresetBrowser/ResultList.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

namespace Quorvel
{
namespace JuceQuorvelLib
{
void ResultList::setRowFetcher (RowFetcher fetcher)
{
    mFetcher = std::move (fetcher);
    dropFetchedRows();
}

void ResultList::assignKeys (std::vector<std::uint64_t> keys)
{
    mKeys = std::move (keys);
    mRows.clear();
    mHoldsRows = false;
    dropFetchedRows();
}

void ResultList::assignRows (std::vector<ResultListData> rows)
{
    mRows = std::move (rows);
    mKeys.clear();
    mKeys.reserve (mRows.size());
    for (const auto& row : mRows)
        mKeys.push_back (row.getDBId());
    mHoldsRows = true;
    dropFetchedRows();
}

void ResultList::push_back (const ResultListData& row)
{
    if (! mHoldsRows)
        assignRows (toVector());
    mRows.push_back (row);
    mKeys.push_back (row.getDBId());
}

void ResultList::clear()
{
    mKeys.clear();
    mRows.clear();
    // An empty list takes rows as well as keys.
    mHoldsRows = false;
    dropFetchedRows();
}

void ResultList::dropFetchedRows() const
{
    mPages.clear();
    mLastPage = nullptr;
}

const ResultListData& ResultList::operator[] (std::size_t index) const
{
    if (mHoldsRows)
        return mRows[index];
    const Page& page = pageOf (index / kPageRows);
    return page.rows[index % kPageRows];
}

const ResultListData& ResultList::at (std::size_t index) const
{
    if (index >= size())
        throw std::out_of_range ("result row out of range");
    return (*this)[index];
}

int ResultList::indexOfKey (std::uint64_t key) const
{
    const auto found = std::find (mKeys.begin(), mKeys.end(), key);
    return found == mKeys.end() ? -1 : static_cast<int> (found - mKeys.begin());
}

int ResultList::firstIndexOfKeys (const std::vector<std::uint64_t>& keys) const
{
    if (keys.size() == 1)
        return indexOfKey (keys.front());
    if (keys.empty())
        return -1;
    const std::unordered_set<std::uint64_t> wanted (keys.begin(), keys.end());
    for (std::size_t i = 0; i < mKeys.size(); ++i)
        if (wanted.count (mKeys[i]) != 0)
            return static_cast<int> (i);
    return -1;
}

std::vector<ResultListData> ResultList::toVector() const
{
    if (mHoldsRows)
        return mRows;
    std::vector<ResultListData> rows;
    rows.reserve (size());
    // Read in larger runs than a page, and kept out of the cache: a full read
    // would only push out the pages in view.
    constexpr std::size_t kRun = 500;
    for (std::size_t start = 0; start < mKeys.size(); start += kRun)
        appendRowsOf (start, std::min (mKeys.size(), start + kRun), rows);
    return rows;
}

const ResultList::Page& ResultList::pageOf (std::size_t page) const
{
    if (mLastPage != nullptr && mLastPageIndex == page)
        return *mLastPage;
    auto found = mPages.find (page);
    if (found == mPages.end())
    {
        if (mPages.size() >= kCachedPages)
        {
            auto oldest = mPages.begin();
            for (auto it = mPages.begin(); it != mPages.end(); ++it)
                if (it->second.lastUse < oldest->second.lastUse)
                    oldest = it;
            mPages.erase (oldest);
        }
        found = mPages.emplace (page, Page()).first;
        fetchPage (page, found->second);
    }
    found->second.lastUse = ++mUseCounter;
    mLastPageIndex = page;
    mLastPage = &found->second;
    return found->second;
}

void ResultList::fetchPage (std::size_t page, Page& into) const
{
    const std::size_t start = page * kPageRows;
    into.rows.clear();
    appendRowsOf (start, std::min (mKeys.size(), start + kPageRows), into.rows);
}

void ResultList::appendRowsOf (std::size_t start, std::size_t end, std::vector<ResultListData>& rows) const
{
    const std::vector<std::uint64_t> keys (mKeys.begin() + static_cast<std::ptrdiff_t> (start),
                                           mKeys.begin() + static_cast<std::ptrdiff_t> (end));
    std::vector<ResultListData> fetched;
    if (mFetcher)
        mFetcher (keys, fetched);

    std::unordered_map<std::uint64_t, std::size_t> where;
    for (std::size_t i = 0; i < fetched.size(); ++i)
        where.emplace (fetched[i].getDBId(), i);
    for (const auto key : keys)
    {
        const auto found = where.find (key);
        if (found != where.end())
            rows.push_back (fetched[found->second]);
        else
        {
            // A key gone from the catalogue since the query keeps its place as an empty row.
            rows.emplace_back();
            rows.back().setCatalogueContent (key, "", false);
        }
    }
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
