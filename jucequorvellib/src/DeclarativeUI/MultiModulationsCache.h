#pragma once

#include "DeclarativeUI/ModulationsCache.h"

#include <rapidxml/rapidxml.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class IPresetManager;

namespace DeclarativeUI
{
class IParameterControllerGenerator;
class ViewLinked;
struct SShared;
} // namespace DeclarativeUI

/** Every modulation matrix of an editor (one per copy of an "array"), kept
    identical slot by slot through one link per slot parameter, unless a matrix
    is taken out of the links. Names the current matrix, the one the
    destination panel shows. Built once per editor from "multimodulations".
    Message thread only. */
class MultiModulationsCache
{
public:
    static const std::string sTagNode;

    /** Builds one matrix per "modulations" element (one per copy of an "array"
        child). Throws CException as the matrices and the constructor do; the
        matrices built before a failure are freed. The caller owns the result. */
    static MultiModulationsCache* Create (const rapidxml::xml_node<char>* node, const std::string& title,
                                          IPresetManager& presetManager, const DeclarativeUI::SShared& shared);

    /** Takes the matrices over. Throws CException for no matrix, fewer than three
        parameters per slot and matrices of different slot counts. */
    MultiModulationsCache (const std::string& title, IPresetManager& presetManager,
                           const DeclarativeUI::IParameterControllerGenerator* generator,
                           std::vector<std::unique_ptr<ModulationsCache>> caches);
    virtual ~MultiModulationsCache();

    /** Every matrix, in document order. */
    std::vector<ModulationsCache*> GetModulationsCache() const;
    /** The first current matrix; null when none is. */
    ModulationsCache* GetCurrentModulationCache() const;
    /** state > 0: matrix index becomes the only current one and takes part in
        the links again; state 0: it leaves the links and stops signalling. */
    void onChangeNotified (int index, int state);

    const std::vector<std::unique_ptr<DeclarativeUI::ViewLinked>>& GetViewLinks() const { return mViewLinks; }

private:
    IPresetManager& mPresetManager;
    std::vector<std::pair<bool, std::unique_ptr<ModulationsCache>>> mCaches;
    /** Declared after the matrices so that the links go first. */
    std::vector<std::unique_ptr<DeclarativeUI::ViewLinked>> mViewLinks;

    JUCE_DECLARE_NON_COPYABLE (MultiModulationsCache)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
