#pragma once

#include <cstddef>
#include <cstdint>

#include "interfaces/IProcessorHandler.h"
#include "interfaces/ParamInfo.h"
#include "interfaces/ProcessData.h"
#include "interfaces/ProcessorInfo.h"
#include "interfaces/SetUp.h"

namespace Quorvel
{
namespace Processor
{
/** One instance of an engine, created by its library's IProcessorFactory and
    released with delete.

    The plug-in calls, in this order: Init, GetInfo, GetParamInfo for every index
    below ProcessorInfo::mParameterNumber, SetUp, SetParameter or SetParameterData
    for every bound parameter; then Process once per block; GetParameter,
    GetParameterData, GetState and SetState at any time after Init; finally
    Terminate and delete. Process runs on the audio thread and never overlaps
    Terminate; every other call comes from the loading or the message thread.

    The order of the virtual functions is a binary contract with engine libraries
    built elsewhere: do not reorder, insert or remove entries. */
class IProcessor
{
public:
    /** Slot 0: what the engine is; valid after Init. */
    virtual const ProcessorInfo& GetInfo() = 0;

    /** Slot 1: renders one block. Must not allocate, lock or log. */
    virtual bool Process (const ProcessData& data) = 0;

    /** Slot 2: the sample rate; called while the engine does not process. */
    virtual bool SetUp (const ::Quorvel::Processor::SetUp& setUp) = 0;

    /** Slot 3: prepares the instance; the handler stays valid until Terminate returns. */
    virtual bool Init (IProcessorHandler* handler) = 0;

    /** Slot 4: the last call before the instance is deleted. */
    virtual bool Terminate() = 0;

    /** Slot 5: restores what GetState produced. Bad data is refused and changes nothing. */
    virtual bool SetState (const void* data, size_t size) = 0;

    /** Slot 6: writes the state to buffer. size holds the buffer's capacity on the way
        in and the state's size on the way out; a null buffer only asks for the size,
        a buffer too small gets nothing and false. */
    virtual bool GetState (void* buffer, size_t& size) = 0;

    /** Slot 7: current value of a float parameter, in engine scale. */
    virtual bool GetParameter (uint32_t paramId, float& value) = 0;

    /** Slot 8: sets a float parameter, in engine scale. */
    virtual bool SetParameter (uint32_t paramId, float value) = 0;

    /** Slot 9: current bytes of a data parameter; size works as for GetState. */
    virtual bool GetParameterData (uint32_t paramId, void* buffer, uint32_t& size) = 0;

    /** Slot 10: sets a data parameter; size answers the number of bytes taken. */
    virtual bool SetParameterData (uint32_t paramId, const void* data, uint32_t& size) = 0;

    /** Slot 11: never called by the plug-in. */
    virtual bool Reserved11() { return false; }

    /** Slot 12: the id and description of the parameter at index. */
    virtual bool GetParamInfo (uint32_t index, uint32_t& paramId, ParamInfo& info) = 0;

    /** Slots 13 and 14: slot 14 (the deleting destructor) releases the instance. */
    virtual ~IProcessor() = default;
};

} // namespace Processor
} // namespace Quorvel
