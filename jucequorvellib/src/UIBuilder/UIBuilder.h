#pragma once

#include "UIBuilder/ActionRegistry.h"
#include "UIBuilder/ComponentRegistry.h"
#include "DeclarativeUI/IParameterControllerGenerator.h"
#include "DeclarativeUI/ISharedComponentsFactory.h"
#include "DeclarativeUI/SShared.h"

#include <juce_core/juce_core.h>
#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class IPresetManager;
class IMidiAssignmentLookup;
class IMidiAssignmentEditor;
class ColorSelector;
class ISamplesManager;
class TabbedGroup;
class ResizableTabbedGroupBase;

namespace DeclarativeUI
{
class SmartComponent;
class SmartComponentMover;
class Signals;
class Slots;
class ISmartComponentListener;

/** Builds one tree of the editor (the main UI or one instrument slot's UI)
    from a UI XML file: constants, styles, the component tree, actions and the
    connections between signals and slots.

    The builder owns the actions and shared objects it creates and the parsed
    documents while it builds; the components belong to the tree (the root
    owns its children). A product's builder derives from it to create the
    parameter controllers, convert parameter names and build the elements only
    it knows. Message thread only. */
class UIBuilder : public IParameterControllerGenerator
{
public:
    /** The title under which the root (or the main view) is registered. */
    static const std::string kViewComponentName;

    /** The most elements a build creates by default: many times what a
        plug-in's editor holds, small enough that a hostile file fails the
        build in seconds and within tens of megabytes of a host's memory. */
    static constexpr std::size_t kDefaultMaxElements = 20000;

    /** Throws CException when the MIDI assignment manager's table is not the
        one the user interface shows. */
    UIBuilder (IPresetManager& presets, IMidiAssignmentLookup& midi, SmartComponent* root, unsigned slot);
    ~UIBuilder() override;

    /** Builds the whole tree from the file once. Every error is logged
        ("[XML] Error on parse file ..."); what was built before it stays.
        False when the file is missing or any section failed. */
    bool BuildUI (const std::string& xmlPath, const std::string& productName, bool addResourceFolders);

    //==============================================================================
    // Queries

    SmartComponent* GetComponent (const std::string& title) const;
    ISmartComponentListener* GetComponentListener (const std::string& title) const;
    /** The built component an attribute names (text constants substituted);
        throws CException for a missing required attribute or an unknown name. */
    SmartComponent* GetComponentFromAttribute (const rapidxml::xml_attribute<char>* attribute,
                                               const std::string& attributeName, const std::string& nodeName,
                                               bool required) const;
    const std::map<std::string, SmartComponent*>& GetComponents() const { return mComponents; }
    const SShared& GetShared() const { return mShared; }
    SmartComponent* GetRootComponent() const { return mRoot; }

    //==============================================================================
    // Settings made before BuildUI

    void AddGlobalViewComponentInMap (SmartComponent* component);
    void SetHosted (bool hosted) { mShared.mHosted = hosted; }
    void HasNksHost (bool nks) { mShared.mHasNksHost = nks; }
    bool GetHasNksHost() const { return mShared.mHasNksHost; }
    void SetCheckBounds (bool check) { mShared.mCheckBounds = check; }
    /** The product the tree is for; the browser widgets read it from the shared settings. */
    void SetProduct (InstrumentId product) { mShared.mProduct = product; }
    void LoadActionsManager (ISamplesManager* manager) { mShared.mSamplesManager = manager; }
    /** Option bits; bit 1 makes parameter names strict. */
    void SetOptions (std::uint64_t options) { mOptions = options; }
    std::uint64_t GetOptions() const { return mOptions; }
    void SetStrictParamIds (bool strict) { mShared.mStrictParamIds = strict; }
    void SetRecordUsedComponents (bool record) { mShared.mRecordUsedComponents = record; }
    /** The most components and actions one build may create (kDefaultMaxElements
        unless set), a guard against descriptions that expand without bound; 0
        lifts it. */
    void SetMaxElements (std::size_t count) { mMaxElements = count; }
    void InitMacroBounds();
    /** Constants from code; existing names keep their values. */
    void AddDoubleConstants (const std::map<std::string, double>& constants);
    void AddStringConstants (const std::map<std::string, std::string>& constants);
    /** Adds or replaces the factory of an element name for this builder. */
    void RegisterComponent (const std::string& name, ComponentRegistry::Entry entry);
    void RegisterAction (const std::string& name, ActionRegistry::Factory factory);

    /** Opens the element titled "AboutPanel" when it is an about panel. */
    void OpenAboutBox();

    //==============================================================================
    // Styles

    bool BuildPredefinedStylesNode (const void* node);
    void AddPredefinedStyle (const void* style);
    bool CleanPredefinedStylesFromNode (const void* node);
    void RemovePredefinedStyle (const void* style);

    //==============================================================================
    // Sections

    bool BuildConstantsAndMacrosNode (const void* node, bool resetMacros);
    bool BuildResolutionsNode (const void* node);

    //==============================================================================
    // Resolutions and saved bounds

    /** Applies the entry of that name: size parameter, image folder, scale
        factor, pop-up font and root size. */
    void SetResolution (const std::string& name);
    /** Picks the size that fits the display holding the root. */
    void FitResolutionToScreen();
    /** The same for a display of that many physical pixels and that scale. */
    void FitResolutionToScreen (int maxWidth, int maxHeight, float scale);
    std::vector<SResolution> GetResolutions() const { return mShared.mResolutions; }
    const std::string& GetResolutionName() const { return mShared.mCurrentResolution; }
    /** Writes the position of the mover's element back into the UI file (design mode only). */
    bool SaveComponentPosition();
    /** Writes the component's x and y into the file that declares it (or a file
        it includes); false when no file declares it. An include cycle is logged
        and not followed. Throws on a parser error. */
    bool SaveComponentBoundsInFile (SmartComponent* component, const std::string& path);
    static rapidxml::xml_node<char>* GetComponentNode (const SmartComponent* component, rapidxml::xml_node<char>* node);
    static void GetXMLFiles (const rapidxml::xml_node<char>* node, std::vector<std::string>& files);
    /** Detaches the current mover from every component and attaches the new one. */
    void SetComponentMover (SmartComponentMover* mover);
    SmartComponentMover* GetComponentMover() const { return mComponentMover; }

    //==============================================================================
    // Shared components

    /** The maker of the shared objects of the widget libraries (not owned). */
    void SetSharedComponentsFactory (ISharedComponentsFactory* factory) { mSharedFactory = factory; }
    /** A tree whose description declares no tooltip managers (an instrument
        slot's panel) shows its tooltips through those of another builder (the
        main tree's), which must outlive the build. They are used while this
        builder builds, never kept. Null stops it. */
    void ShowTooltipsThrough (const UIBuilder* source) { mTooltipSource = source; }
    SmartComponent* GetMessageManager() const { return mMessageManager.get(); }
    ITextTooltipRecorder* GetTextTooltipManager() const { return mTextTooltipManager.get(); }
    SmartComponent* GetMidiAssignDialog() const { return mMidiAssignDialog.get(); }
    /** What the MIDI-learn elements edit assignments through: the one set, else
        the builder's manager when it is an editor too; null when neither. */
    void SetMidiAssignmentEditor (IMidiAssignmentEditor* editor) { mMidiAssignmentEditor = editor; }
    IMidiAssignmentEditor* GetMidiAssignmentEditor() const;
    ColorSelector* GetColorSelector() const { return mColorSelector.get(); }
    bool BuildSharedComponentsNode (const void* node);
    bool BuildComponentsNode (const void* listNode, SmartComponent* parent, int depth);
    void InitAndAddChildComponent (SmartComponent* parent, SmartComponent* child, const void* node);
    void BuildXMLFileComponentNode (SmartComponent* parent, int depth, const void* node);
    bool BuildArrayComponentsNode (const void* arrayNode, SmartComponent* parent, int depth);
    bool BuildActionsNode (const void* listNode);
    bool BuildArrayActionsNode (const void* arrayNode);
    /** A tabbed group from its element ("tabbed_group", "sliding_tabbed_group"
        or "resizable_tabbed_group"): plain, or bound to the parameter of its
        "default" child; connections from its "controller" children. */
    TabbedGroup* CreateTabbedGroup (const void* node, const std::string& title);
    /** The base component and margins of a resizable group's element. */
    void readResizeAttributes (const void* node, ResizableTabbedGroupBase& group);

    //==============================================================================
    // Connections

    bool CreateConnector (const void* node, Signals* source);
    bool CreateMutliConnector (const void* node);
    /** A discrete converter through the registry's converter factory, wired
        to its optional source and destination. */
    ISmartComponentListener* CreateDiscreteConverter (const void* node, const std::string& title, bool isParam);

    //==============================================================================
    // What a product's builder provides

    /** Turns a parameter reference into an id: the decimal value of the text
        by default (CException when it is not a number). */
    virtual unsigned ConvertParamStringToId (const std::string& title, const std::string& param,
                                             bool& internal) const;

protected:
    /** Creates an element the registry does not know; null makes it an error. */
    virtual SmartComponent* BuildSpecificComponent (const void* node, const std::string& title);
    /** Applies the "lookandfeel" section (null when absent); false fails the build. */
    virtual bool InitLookAndFeel (const void* node);
    /** An element's "title" with the text constants substituted, for a product's
        own elements; throws CException naming the caller's file and line when
        the element has none. */
    std::string RequiredTitle (const void* node, const char* file, int line) const;

    /** The used-components record beside the UI file, when recording. */
    void ComputeUsedComponentInfo();

    std::uint64_t mOptions = 0;
    std::string mXmlPath;
    SmartComponent* mRoot;
    std::map<std::string, SmartComponent*> mComponents;
    SShared mShared;
    std::map<std::string, rapidxml::xml_node<char>*> mStyleTable;
    IPresetManager& mPresetManager;
    IMidiAssignmentLookup& mMidiAssignmentManager;

private:
    /** One parsed file: the buffer the document points into, kept together. */
    struct SParsedXml
    {
        std::string buffer;
        std::unique_ptr<rapidxml::xml_document<char>> document;
    };

    SParsedXml& readDocument (const std::string& path);
    /** Applies edit to each predefined style of a section (none when null),
        then publishes the style table to the elements. */
    bool editPredefinedStyles (const void* sectionNode, void (UIBuilder::*edit) (const void*));
    bool saveComponentBounds (SmartComponent* component, const std::string& path,
                              std::vector<std::string>& includeStack);
    bool saveComponentBoundsInOneFile (SmartComponent* component, const std::string& path,
                                       std::vector<std::string>& includeStack);
    bool buildFromDocument (const std::string& path);
    SmartComponent* createComponent (const std::string& name, const void* node, const std::string& title,
                                     bool& walkChildren);
    ISmartComponentListener* createAction (const std::string& name, const void* node, const std::string& title,
                                           bool& known);
    Signals* findSource (const std::string& name) const;
    Slots* findDestination (const std::string& name) const;
    void countElement();
    void recordUsed (const std::string& name);
    void runPostBuildPasses();
    void releaseDocuments();

    ComponentRegistry mComponentRegistry;
    ActionRegistry mActionRegistry;
    /** The documents of the main file and of the included files: the style
        tables point into them, so they are released together with the tables. */
    std::list<SParsedXml> mDocuments;
    /** The canonical paths of the files being read, main file first: an
        include that is already on it would never end. */
    std::vector<std::string> mIncludeStack;
    SmartComponentMover* mComponentMover = nullptr;
    ISharedComponentsFactory* mSharedFactory = nullptr;
    std::unique_ptr<SmartComponent> mMessageManager;
    std::string mMessageManagerParent;
    std::shared_ptr<ParamTooltipManager> mParamTooltipManager;
    std::shared_ptr<ITextTooltipRecorder> mTextTooltipManager;
    const UIBuilder* mTooltipSource = nullptr;
    bool mTooltipsBorrowed = false;
    std::shared_ptr<MultiModulationsCache> mModulationsCache;
    std::unique_ptr<SmartComponent> mMidiAssignDialog;
    IMidiAssignmentEditor* mMidiAssignmentEditor = nullptr;
    std::unique_ptr<ColorSelector> mColorSelector;
    /** Deletes the shared objects in their order, clearing what was published. */
    void releaseSharedObjects();
    /** Drops the tooltip managers taken from ShowTooltipsThrough's builder. */
    void returnBorrowedTooltips();
    /** The installed shared-components factory, else the widget library's. */
    ISharedComponentsFactory* sharedFactory() const;
    /** Places the message manager into its parent after the actions. */
    bool placeMessageManager();
    std::size_t mElementCount = 0;
    std::size_t mMaxElements = kDefaultMaxElements;

    JUCE_DECLARE_NON_COPYABLE (UIBuilder)
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
