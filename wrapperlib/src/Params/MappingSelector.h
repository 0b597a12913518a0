#pragma once

#include <cstdint>
#include <string>

namespace Quorvel
{
namespace WrapperLib
{
class ParamMappingMgr;

/** What the mapping manager needs of a parameter selector widget: the mapping it
    shows, whether it shows slot prefixes, and a way to set its caption.
    A selector recorded by a manager is forgotten by it when the selector is
    destroyed, so the editor may close while the manager lives on. */
class MappingSelector
{
public:
    virtual ~MappingSelector();

    /** Which mapping of the mappable it shows; -1 for the mappable as a whole. */
    virtual std::int32_t GetMappingIndex() const = 0;

    /** Whether shown names carry the destination slot's prefix. */
    virtual bool ShowPrefix() const = 0;

    /** Sets the shown text; called by the manager on the message thread. */
    virtual void UpdateText (const std::string& text) = 0;

protected:
    MappingSelector() = default;

    /** The manager that keeps this selector, null when none does (the name was
        not a mappable, or the manager has gone). It clears this before it goes,
        so a selector reaches a manager only through here. */
    ParamMappingMgr* GetRecordingManager() const noexcept { return mRecordedBy; }

private:
    friend class ParamMappingMgr;
    ParamMappingMgr* mRecordedBy = nullptr;

    MappingSelector (const MappingSelector&) = delete;
    MappingSelector& operator= (const MappingSelector&) = delete;
};

} // namespace WrapperLib
} // namespace Quorvel
