#pragma once

/*  Element and attribute names of the instrument description files. Readers
    compare names with these exactly (case-sensitive, whole name). */

namespace Quorvel
{
namespace WrapperLib
{
inline constexpr const char* kXmlNodeRoot = "rootnode";
inline constexpr const char* kXmlNodeVst = "vst";
inline constexpr const char* kXmlNodeInternal = "internal";
inline constexpr const char* kXmlNodeParam = "param";
inline constexpr const char* kXmlNodeBlock = "block";
inline constexpr const char* kXmlNodeItem = "item";
inline constexpr const char* kXmlNodeItemList = "item_list";
inline constexpr const char* kXmlNodeProcessor = "processor";

// Root element
inline constexpr const char* kAttrVersion = "version";
inline constexpr const char* kAttrInstrumentVersion = "instrument_version_generated";

// "processor" element
inline constexpr const char* kAttrProcessorInstance = "instance";
inline constexpr const char* kAttrProcessorLibName = "libname";
inline constexpr const char* kAttrProcessorLibPath = "libpath";
inline constexpr const char* kAttrProcessorIsMain = "is_main";

// "block" element
inline constexpr const char* Attribute_kName = "name";
inline constexpr const char* Attribute_kNbBlock = "nbblock";
inline constexpr const char* Attribute_kUnderscore = "underscore";
inline constexpr const char* Attribute_kFirstBlock = "firstblock";

// "param" element
inline constexpr const char* Attribute_kId = "paramid";
inline constexpr const char* Attribute_kDisplayName = "display_name";
inline constexpr const char* Attribute_kProcessorInstance = "processor_instance";
inline constexpr const char* Attribute_kProcessorParamName = "processor_paramname";
inline constexpr const char* Attribute_kUnit = "unit";
inline constexpr const char* Attribute_kResetable = "resetable";
inline constexpr const char* Attribute_kResetValueNormalized = "resetvalnorm";
inline constexpr const char* Attribute_kDefaultValueNormalized = "defaultvalnorm";
inline constexpr const char* Attribute_kDefaultItem = "default_item";
inline constexpr const char* Attribute_kMidiAssignable = "midiassignable";
inline constexpr const char* Attribute_kMappable = "mappable";
inline constexpr const char* Attribute_kMappingParam = "mapping_param";
inline constexpr const char* Attribute_kAmountParam = "amount_param";
inline constexpr const char* Attribute_kNbMapping = "nb_mapping";
inline constexpr const char* Attribute_kMappedSlot = "mapped_slot";
inline constexpr const char* Attribute_kMapAssignable = "map_assignable";
inline constexpr const char* Attribute_kIsMappingParam = "is_mapping_param";
inline constexpr const char* Attribute_kIsMappingAmountParam = "is_mapping_amount_param";
inline constexpr const char* Attribute_kIsMacroNameParam = "is_macro_name_param";
inline constexpr const char* Attribute_kIgnoreOnLoad = "ignoreonload";
inline constexpr const char* Attribute_kIsAudioSampleObject = "is_audio_sample_object";
inline constexpr const char* Attribute_kResetOnPresetLoad = "resetonload";
inline constexpr const char* Attribute_kShouldNotSetPresetModified = "notsetmodified";
inline constexpr const char* Attribute_kSingleId = "singleid";
inline constexpr const char* Attribute_kEngineListener = "enginelistener";
inline constexpr const char* Attribute_kDataSize = "datasize";
inline constexpr const char* Attribute_kVstUnitId = "vstunitid";
inline constexpr const char* Attribute_kVstNoFlag = "vstnoflag";
inline constexpr const char* Attribute_kVstIsByPass = "bypass";
inline constexpr const char* Attribute_kVstCanAutomate = "automatable";
inline constexpr const char* Attribute_kVstIsMidiCCHelper = "midicc";
inline constexpr const char* Attribute_kVstIsProgramChange = "isprogramchange";
inline constexpr const char* Attribute_kMapping = "mapping";
inline constexpr const char* Attribute_kMappingMin = "mapping-min";
inline constexpr const char* Attribute_kMappingMax = "mapping-max";
inline constexpr const char* Attribute_kFlagSavedInState = "savedinstate";
inline constexpr const char* Attribute_kFlagSavedInPreset = "savedinpreset";
inline constexpr const char* Attribute_kFlagSavedInPrefFile = "savedinpreffile";
inline constexpr const char* Attribute_kFlagTransmittedToProcessor = "transmittedtoprocessor";
inline constexpr const char* Attribute_kIsFilePathIndexer = "is_file_indexer";
inline constexpr const char* Attribute_kFilePathIndexerMaxPaths_count = "indexer_max_paths_count";
inline constexpr const char* Attribute_kIsAudioSamplePath = "is_audio_sample_path";

/** Declared for descriptions that still carry it; it is not read and changes nothing. */
inline constexpr const char* Attribute_kSendAtEndOfPresetLoading = "sendatendloading";

// "item" element
inline constexpr const char* kAttrItemText = "text";
inline constexpr const char* kAttrItemProcessorValue = "processorvalue";
inline constexpr const char* kAttrItemFrom = "from";
inline constexpr const char* kAttrItemTo = "to";
inline constexpr const char* kAttrItemFirstProcessorValue = "first-processor-value";

// Values of "processor_paramname"
inline constexpr const char* kProcessorParamNameSameAsVstName = "SAME_AS_VST_NAME";

} // namespace WrapperLib
} // namespace Quorvel
