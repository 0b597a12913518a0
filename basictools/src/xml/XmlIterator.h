#pragma once

#include <cstddef>
#include <iterator>
#include <string>

namespace Quorvel
{
namespace xml_tools
{
/** Walks the siblings of one XML node, optionally only those with a given name.

    Readers use it to visit the children of an element in document order without
    writing the first-child / next-sibling loop each time. Used as
    XmlIterator<rapidxml::xml_node, char>. An iterator holding no
    node is the end of every sequence; equality compares nodes only, so any end
    iterator matches any finished walk. */
template <template <class> class NodeTemplate, class Ch>
class XmlIterator
{
public:
    using Node = NodeTemplate<Ch>;

    using iterator_category = std::forward_iterator_tag;
    using value_type = Node;
    using difference_type = std::ptrdiff_t;
    using pointer = Node*;
    using reference = Node&;

    /** The end of a sequence. */
    XmlIterator() = default;

    /** Positioned on node; steps to siblings named filter, or to any sibling when filter is empty. */
    XmlIterator (Node* node, std::basic_string<Ch> filter)
        : mNode (node)
        , mFilter (std::move (filter))
    {
    }

    Node& operator*() const { return *mNode; }
    Node* operator->() const { return mNode; }

    /** The current node, null at the end. */
    Node* get() const { return mNode; }

    XmlIterator& operator++()
    {
        if (mNode != nullptr)
            mNode = mFilter.empty() ? mNode->next_sibling()
                                    : mNode->next_sibling (mFilter.c_str(), mFilter.size());
        return *this;
    }

    XmlIterator operator++ (int)
    {
        XmlIterator previous (*this);
        ++(*this);
        return previous;
    }

    bool operator== (const XmlIterator& other) const { return mNode == other.mNode; }
    bool operator!= (const XmlIterator& other) const { return mNode != other.mNode; }

private:
    Node* mNode = nullptr;
    std::basic_string<Ch> mFilter;
};

} // namespace xml_tools
} // namespace Quorvel
