// The controller's parameter objects per slot, the VST3 unit and program list,
// the slot-choice check, the catalogue, the parameter actions and the
// preferences file.

#include "Controller/BaseController.h"

#include "CException.h"
#include "CLog.h"
#include "Params/ParamValueChecks.h"
#include "Params/ParamIdSpace.h"
#include "Preset/DefaultPreset.h"
#include "jucequorvellib/src/Preset/PresetFolders.h"
#include "Preset/PresetManager.h"
#include "actions/ParamInfoModifier.h"
#include "actions/SamplesManager.h"
#include "xml/xml_tools.h"

#include <pluginterfaces/base/ustring.h>

#include <sstream>

namespace Quorvel
{
namespace WrapperLib
{
using namespace Steinberg;

//==============================================================================
void BaseController::CreateAndAddAllParameters (std::uint32_t slot, JuceQuorvelLib::InstrumentId instrument)
{
    // The slot indexes mSlots directly below, so a bad one is logged and nothing is changed.
    if (slot >= mSlots.size())
    {
        logger().buildLog ("internal", eLogError, QUORVEL_HERE, "Bad slot id ", slot);
        return;
    }

    auto& proxy = GetInstrumentParamDescProxy();
    // The slot's parameter mapping is taken down before the parameter objects are destroyed and
    // set up again at the end, once the new ones exist. Keep these two calls around the whole
    // rebuild.
    mParamMappingMgr.TerminateSlot (slot);
    // For slots other than 0, instrument id 0 is passed to the proxy as index -1. Slot 0 keeps the
    // instrument the proxy already has. This must come before the counts below are read, since
    // they depend on it.
    if (slot != 0)
        proxy.SetInstrumentIndexForSlot (slot, instrument == JuceQuorvelLib::InstrumentId (0) ? -1 : static_cast<std::int32_t> (instrument));

    auto& data = mSlots[slot];
    data.mInternalParameters.clear();
    // A slot without an instrument gets counts of 0: both loops are skipped, and the slot ends
    // with its old parameters removed and no new ones.
    const auto hasInstrument = proxy.HasInstrumentInSlot (slot);
    const auto internalCount = hasInstrument ? proxy.GetInternalParametersSize (slot) : 0;
    // Objects are added in the proxy's index order because GetBaseParameter later finds an
    // internal parameter by its position in this vector.
    for (std::uint32_t i = 0; i < internalCount; ++i)
    {
        std::uint32_t id = 0;
        if (! proxy.GetParamIdFromSlotParamIdx (slot, i, false, id))
            continue;
        const auto& descriptor = proxy.GetDescriptor (id);
        auto parameter = std::make_unique<InternalParam> (id, descriptor);
        parameter->SetValueSpecialized (descriptor.mData, kControllerIdPlugIn);
        data.mInternalParameters.push_back (std::move (parameter));
    }

    // Slot 0's VST parameters live in the SDK's container, which is what the host sees; the other
    // slots keep theirs in their own vector. GetBaseParameter makes the same distinction when it
    // looks one up.
    if (slot == 0)
        parameters.removeAll();
    else
        data.mVstParameters.clear();

    const bool aaxHost = slot == 0 && hostName() == kAaxWrapperHostName;
    const auto vstCount = hasInstrument ? proxy.GetVstParametersSize (slot) : 0;
    for (std::uint32_t i = 0; i < vstCount; ++i)
    {
        std::uint32_t id = 0;
        if (! proxy.GetParamIdFromSlotParamIdx (slot, i, true, id))
            continue;
        const auto& descriptor = proxy.GetDescriptor (id);
        float defaultValue = 0.0f;
        // Only a float can be a VST parameter's default. Another type is reported, and the default
        // stays 0.
        if (descriptor.mData.GetType() == kType_Float)
            defaultValue = descriptor.mData.GetFloat();
        else
            QUORVEL_ASSERT_REPORT (false, "internal", "type is wrong");

        // Under the AAX wrapper, slot 0 takes its defaults from the default preset, matched by
        // parameter name. A name the preset lacks keeps the descriptor's default.
        if (aaxHost)
        {
            const auto& stored = GetDefaultPreset().floatValues;
            if (const auto found = stored.find (descriptor.Name()); found != stored.end())
                defaultValue = found->second;
        }

        // A new SDK object starts with one reference. That reference goes either to the container
        // or, through owned, to the slot's vector, so it must not be released here as well.
        auto* parameter = new VstParam (id, descriptor.mIsDiscrete, descriptor.DisplayName(), descriptor.UnitText(),
                                        defaultValue, descriptor.mVstFlags, descriptor.Items(), descriptor.mVstUnitId,
                                        descriptor.mMapping);
        if (slot == 0)
            parameters.addParameter (parameter); // the container takes the reference
        else
            data.mVstParameters.push_back (owned (parameter));
    }

    LoadAllOptionalParametersIds (slot);
    mParamMappingMgr.InitializeSlot (slot, JuceQuorvelLib::GetInstrumentIdFromVersionedInstrument (data.mInstrumentFolderName));
}

void BaseController::CreateVST3UnitAndProgram()
{
    // The final 0 is the id of the program list attached to the root unit, and must stay equal to
    // the id given to the list below. The controller takes ownership of both objects.
    addUnit (new Vst::Unit (USTRING ("Root"), Vst::kRootUnitId, Vst::kNoParentUnitId, 0));

    // The list names no program: presets are chosen through the catalogue, which a
    // host reaches through the parameter flagged as the program change.
    addProgramList (new Vst::ProgramList (USTRING ("ProgramList"), 0, Vst::kRootUnitId));
}

// Compares the labels in the parameter XML with the names that belong to the instrument ids beside
// them. A mismatch would let the user pick one name and get another instrument, so it throws
// instead of logging. Products without a slot choice return at once.
void BaseController::CheckSlotChoiceParameters() const
{
    std::uint32_t first = 0;
    if (! GetOptionalParamId (OptionalParamIds::kSlotChoice, first, 0))
        return;

    // Two slot-choice parameters with consecutive ids are checked.
    for (std::uint32_t id = first; id < first + 2; ++id)
    {
        const auto& descriptor = GetDescriptor (id);
        // Labels and processor values are paired by index, and the shorter list ends the check.
        for (std::size_t i = 0; i < descriptor.Items().size() && i < descriptor.ItemProcessorValues().size(); ++i)
        {
            const auto value = descriptor.ItemProcessorValues()[i];
            const auto name = JuceQuorvelLib::GetInstrumentName (JuceQuorvelLib::InstrumentId (value));
            if (name != descriptor.Items()[i])
            {
                std::ostringstream message;
                message << "Error in " << mParamXML << ":\ninstrument id " << value << " corresponds to name '" << name
                        << "', but the name in the param xml is '" << descriptor.Items()[i] << "'.\n"
                        << "Please modify the param xml to match the content of InstrumentIds.\n";
                // The first mismatch ends the check, so a file with several errors reports them
                // one run at a time.
                throw CException (message.str(), __FILE__, __LINE__);
            }
        }
    }
}

//==============================================================================
bool BaseController::LoadDatabase()
{
    // The root node and the attributes read below belong to this document, so it has to stay alive
    // until the end of the method.
    std::unique_ptr<XmlDocument> document;
    std::string buffer;
    const XmlNode* root = nullptr;
    if (! mGUIXML.empty() && ReadXml (mGUIXML, document, buffer, false) && document != nullptr)
        root = document->first_node ("rootnode");
    // An empty file name, an unreadable file and a missing root node all end here with false.
    // Unknown instrument names further down throw instead, so a caller has to expect both.
    if (root == nullptr)
    {
        logger().buildLog ("init", eLogError, "GUI XML file not found for database initialization ", mGUIXML);
        return false;
    }

    auto dbPath = JuceQuorvelLib::GetPresetsDatabaseFolder() + "/" + "db.db3";
    const auto application = JuceQuorvelLib::GetInstrumentIdFromApplicationName();
    const auto applicationName = JuceQuorvelLib::GetInstrumentName (application);
    std::vector<std::string> instrumentNames;
    std::string multiName;

    // The instrument names come from the first source that applies: the node's own list, or else
    // the application's name. When there is neither a database node nor an application name, the
    // path is emptied and the catalogue is asked for without a database file.
    if (const auto* database = root->first_node ("database"))
    {
        if (const auto* instruments = database->first_attribute ("instruments"))
        {
            // The text is copied by its length, so it does not depend on a terminating zero.
            std::istringstream list (std::string (instruments->value(), instruments->value_size()));
            std::string name;
            // Names are split at commas and not trimmed: "A,B" gives "A" and "B", while "A, B"
            // looks up " B" with its leading space.
            while (std::getline (list, name, ','))
            {
                if (JuceQuorvelLib::GetInstrumentId (name) == JuceQuorvelLib::InstrumentId (0))
                    throw CException ("Error: Unknown instrument name '" + name + "' in gui xml. ", __FILE__, __LINE__);
                instrumentNames.push_back (name);
            }
        }
        else if (! applicationName.empty())
        {
            if (JuceQuorvelLib::GetInstrumentId (applicationName) == JuceQuorvelLib::InstrumentId (0))
                throw CException ("Error: Unknown default instrument name '" + applicationName + "' for browser config. ",
                                  __FILE__, __LINE__);
            instrumentNames.push_back (applicationName);
        }

        if (const auto* multi = database->first_attribute ("multi-instrument"))
        {
            multiName.assign (multi->value(), multi->value_size());
            // An empty attribute is accepted and means the same as a missing one; any other name
            // must be known.
            if (! multiName.empty() && JuceQuorvelLib::GetInstrumentId (multiName) == JuceQuorvelLib::InstrumentId (0))
                throw CException ("Error: Unknown instrument name '" + multiName + "' in gui xml. ", __FILE__, __LINE__);
        }
    }
    else if (! applicationName.empty())
    {
        instrumentNames.push_back (applicationName);
    }
    else
    {
        dbPath.clear();
    }

    auto catalogue = mPresetManager->CreatePresetBrowserController (dbPath, instrumentNames, multiName, true);
    if (catalogue == nullptr)
    {
        logger().buildLog ("init", eLogError, QUORVEL_HERE, "the preset catalogue could not be created for ", dbPath);
        return false;
    }
    // Attached only once creation has succeeded, so a failure leaves the manager with what it had.
    // The move hands over ownership.
    mPresetManager->AttachPresetBrowserController (std::move (catalogue));
    return true;
}

//==============================================================================
void BaseController::CreateAndAddAllParamActions (std::uint32_t slot)
{
    if (slot >= mSlots.size())
    {
        logger().buildLog ("internal", eLogError, QUORVEL_HERE, "Bad slot id ", slot);
        return;
    }

    auto& data = mSlots[slot];
    // The old actions go before anything is read, so a slot whose actions file is unnamed or
    // broken is not left with those of its previous instrument.
    data.mParamActions.clear();
    data.mSamplesManager.reset();
    if (mActionsXML.empty())
        return;

    // Names in the file are resolved within this slot, so the same file can serve several slots.
    // The slot is captured by value, but the controller is captured by pointer.
    const auto nameToId = [this, slot] (const std::string& name) -> unsigned int
    { return GetSlotParamIdFromName (slot, name); };

    // No error leaves this method. It is logged, and the actions built before the faulty node stay
    // in place.
    try
    {
        std::unique_ptr<XmlDocument> document;
        std::string buffer;
        // Caught just below, so an unreadable file is logged in the same form as a parse error.
        if (! ReadXml (mActionsXML, document, buffer, false) || document == nullptr)
            throw std::runtime_error ("cannot be read");
        const auto* root = document->first_node ("rootnode");
        check_required_node (root, __FILE__, __LINE__, "rootnode", mActionsXML);

        // Modifiers add up in file order, while a later samples manager replaces an earlier one.
        // Nodes with other names are skipped.
        for (auto* node = root->first_node(); node != nullptr; node = node->next_sibling())
        {
            const std::string name (node->name(), node->name_size());
            if (name == ParamInfoModifier::sTagNode)
                data.mParamActions.emplace_back (ParamInfoModifier::Create (node, name, nameToId, this));
            else if (name == SamplesManager::sTagNode)
                data.mSamplesManager.reset (
                    SamplesManager::Create (node, "SamplesManager", nameToId, this, mPresetManager.get()));
        }
    }
    catch (const std::exception& e)
    {
        logger().buildLog ("description", eLogError, "[XML] Error on parse file ", mActionsXML, " : ", e.what());
    }
    catch (...)
    {
        logger().buildLog ("description", eLogError, "[XML] Error on parse file ", mActionsXML);
    }
}

//==============================================================================
bool BaseController::LoadPreferences()
{
    // Without loaded preferences the parameters keep their present values.
    if (! mPreferences.Load())
        return false;

    // A copy: a corrupt entry is replaced in the preferences while they are walked.
    const auto stored = mPreferences.GetPrefValues();
    for (const auto& [name, value] : stored)
    {
        // kAllParameters is the answer for a name that slot 0 does not know. Such an entry is
        // passed over and left in the preferences.
        const auto id = slotZeroParamIdFromName (name);
        if (id == kAllParameters)
            continue;
        if (! IsInDescriptorRange (GetDescriptor (id), value))
        {
            // The parameter keeps its default, and the next save writes that in place of the corrupt value.
            logger().buildLog ("parameters", eLogWarning, QUORVEL_HERE, "the preferences hold ", value, " for ", name,
                               ", which is out of range: the default is used");
            mPreferences.SetPrefValue (name, GetVstParameterValue (id));
            continue;
        }
        // Sent as a change from outside. On the message thread it is applied at once; from another
        // thread it is queued, so this method can return before the values are in place.
        postMessage (kParamMessageSetFromOutside, kControllerIdPlugIn, id, ParamValue (value));
    }
    return true;
}

// kAllParameters gathers each flagged parameter of slot 0, whereas a single id updates just that
// entry. Both ways end by writing the file.
void BaseController::SavePreferences (std::uint32_t paramId)
{
    if (paramId == kAllParameters)
    {
        for (const auto& parameter : mSlots[0].mInternalParameters)
        {
            const auto id = parameter->GetParamId();
            const auto& descriptor = GetDescriptor (id);
            if (! descriptor.HasFlags (ParameterDescriptor::kFlagSavedInPrefFile))
                continue;
            const auto& value = parameter->GetParamValue();
            // Preferences hold floats only, so a flagged internal parameter of another type is
            // left out.
            if (value.GetType() == kType_Float)
                mPreferences.SetPrefValue (descriptor.Name(), value.GetFloat());
        }

        const auto count = parameters.getParameterCount();
        for (int32 i = 0; i < count; ++i)
        {
            const auto id = parameters.getParameterByIndex (i)->getInfo().id;
            const auto& descriptor = GetDescriptor (id);
            if (descriptor.HasFlags (ParameterDescriptor::kFlagSavedInPrefFile))
                mPreferences.SetPrefValue (descriptor.Name(), GetVstParameterValue (id));
        }
    }
    else
    {
        // The saved-in-file flag is not tested on this path: the caller decides that the parameter
        // belongs in the preferences.
        mPreferences.SetPrefValue (GetDescriptor (paramId).Name(), GetVstParameterValue (paramId));
    }

    mPreferences.Save();
}

bool BaseController::GetPrefGuiValue (const std::string& name, float& value) const
{
    return mPreferences.GetPrefGuiValue (name, value);
}

// Unlike SavePreferences, this makes no call to Save.
void BaseController::SetPrefGuiValue (const std::string& name, float value)
{
    mPreferences.SetPrefGuiValue (name, value);
}

} // namespace WrapperLib
} // namespace Quorvel
