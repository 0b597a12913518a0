#pragma once

#include <boost/optional.hpp>
#include <boost/property_tree/ptree.hpp>

#include <string>

namespace Quorvel
{
namespace UpdateManager
{
/** Property lookups of a scanner product entry: the entry's own value, else
    the value of the macro it names. A value that does not convert to the
    asked type counts as absent. */
template <class T>
boost::optional<T> GetPropertyOptional (const std::string& name, const boost::property_tree::ptree& entry,
                                        const boost::property_tree::ptree& macro)
{
    using Tree = boost::property_tree::ptree;
    for (const Tree* tree : {&entry, &macro})
    {
        const auto child = tree->find (name);
        if (child == tree->not_found())
            continue;
        if (auto value = child->second.template get_value_optional<T>())
            return value;
    }
    return boost::none;
}

/** A required value: throws the property tree's missing-node error. */
template <class T>
T GetProperty (const std::string& name, const boost::property_tree::ptree& entry,
               const boost::property_tree::ptree& macro)
{
    if (auto value = GetPropertyOptional<T> (name, entry, macro))
        return *value;
    throw boost::property_tree::ptree_bad_path ("No such node", boost::property_tree::ptree::path_type (name));
}

/** A value with a default. */
template <class T>
T GetProperty (const std::string& name, const boost::property_tree::ptree& entry,
               const boost::property_tree::ptree& macro, const T& defaultValue)
{
    if (auto value = GetPropertyOptional<T> (name, entry, macro))
        return *value;
    return defaultValue;
}

} // namespace UpdateManager
} // namespace Quorvel
