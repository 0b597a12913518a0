#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Quorvel
{
namespace WrapperLib
{
/** Location of the preferences file, relative to the folder above the resources folder. */
extern const std::string kPrefFile;

/** Settings that outlive presets and runs: parameters flagged to be kept in the
    preferences file, and values the user interface keeps for itself. Held in
    memory and read and written as one small XML file; used on the message
    thread by the edit controller, which owns it. */
class Preferences
{
public:
    Preferences();
    virtual ~Preferences();

    /** The folder above the resources folder followed by kPrefFile. */
    std::string GetPrefFile() const;

    /** Replaces what is in memory with the file's entries; false, logged, when the
        file cannot be read or is malformed (entries read before the fault stay). */
    bool Load();

    /** Writes every entry ("param" in list order, then "gui" in name order). The
        file is replaced only once the new one is complete; false, logged, on failure. */
    bool Save();

    /** Empties both collections. */
    void Clear();

    /** Sets the value of a parameter entry, appending it when new. */
    void SetPrefValue (const std::string& name, float value);

    /** The GUI value of name; false, value untouched, when absent. */
    bool GetPrefGuiValue (const std::string& name, float& value) const;

    /** Inserts or overwrites a GUI value. */
    void SetPrefGuiValue (const std::string& name, float value);

    /** The parameter entries in list order. */
    const std::vector<std::pair<std::string, float>>& GetPrefValues() const noexcept { return mParamValues; }

private:
    const std::string mParamNodeName;
    const std::string mGuiNodeName;
    const std::string mNameAttribute;
    const std::string mValueAttribute;
    std::vector<std::pair<std::string, float>> mParamValues;
    std::map<std::string, float> mGuiValues;

    Preferences (const Preferences&) = delete;
    Preferences& operator= (const Preferences&) = delete;
};

} // namespace WrapperLib
} // namespace Quorvel
