#pragma once

// Everything an engine library or its host needs of the engine interface.
#include "interfaces/DataMessage.h"
#include "interfaces/IProcessor.h"
#include "interfaces/IProcessorFactory.h"
#include "interfaces/IProcessorHandler.h"
#include "interfaces/MIDIPacket.h"
#include "interfaces/ParamInfo.h"
#include "interfaces/ParameterPacket.h"
#include "interfaces/ProcessData.h"
#include "interfaces/ProcessorInfo.h"
#include "interfaces/SetUp.h"
