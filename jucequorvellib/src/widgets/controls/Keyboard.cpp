/*
 * Builds a piano keyboard from a folder of "up" and "down" key bitmaps and lets the mouse play it.
 * The constructor only scans the folder into mKeys, a map ordered by note;
 * InitAsynchronouslyAtTheEnd creates the key components from that map and can be run again.
 * Presses, drags and releases reach the keyboard as a listener of its keys and go through
 * NoteOnMouse and NoteOffMouse, with mCurrentKey holding the one note played by the mouse. When a
 * key reports a change, its toggle state selects the bitmap size and position for its new bounds.
 */
#include "widgets/controls/Keyboard.h"

#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "QuorvelImageManager.h"
#include "widgets/controls/KeyboardKey.h"

#include "CException.h"
#include "CLog.h"
#include "Resources.h"
#include "stlutils.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string Keyboard::sTagNode = "keyboard";
const std::string Keyboard::sAttribute_ImgPath = "img-path";
const std::string Keyboard::sAttribute_MidiFirst = "midi-first";
const std::string Keyboard::sAttribute_NbKeys = "nb-keys";
const std::string Keyboard::sAttribute_ScaleKeysPosX = "scale-keys-pos-x";
const std::string Keyboard::sAttribute_Transparency = "transparency";

namespace
{
// The presence of this file identifies the image folder among the resource folders; its content is
// not read here.
const std::string kInfoFile = "info.txt";
} // namespace

Keyboard::Keyboard (const std::string& name, const std::string& imgPath, int firstParamId, int midiFirst, int nbKeys,
                    float scaleKeysPosX, const IParameterControllerGenerator* generator, bool transparency)
    : SmartComponent (name)
    , ISmartComponentListener (name + "_Listener")
    , mGenerator (generator)
    , mFirstParamId (firstParamId)
    , mMidiFirst (midiFirst)
    , mTransparency (transparency)
    , mScaleKeysPosX (scaleKeysPosX)
{
    std::string resources;
    if (! CSingleton<Resources>::getInstance()->GetAbsoluteFolder (imgPath + "/" + kInfoFile, resources, true))
        QUORVEL_THROW ("Keyboard " + name + ": no " + kInfoFile + " in the image folder " + imgPath
                       + " of any resource folder");
    // The scan uses mScaleKeysPosX, so that member has to be set before this call.
    FillMapKeysInfos (resources + imgPath, nbKeys, midiFirst);
    // The map holds distinct notes within a range of nbKeys, so an equal count means that each
    // note has an entry. A note with just one of its two bitmaps still counts. A negative nbKeys
    // is treated as 0, as the cast would otherwise wrap it to a huge size.
    if (mKeys.size() != static_cast<std::size_t> (std::max (0, nbKeys)))
        QUORVEL_THROW ("Nb keys in xml (" + std::to_string (nbKeys) + ") is different of nb resources files ("
                       + std::to_string (mKeys.size()) + ")");
    if (! mKeys.empty() && mKeys.begin()->first != midiFirst)
        QUORVEL_THROW ("Midi Note found in xml (" + std::to_string (midiFirst) + ") is not in the file ("
                       + std::to_string (mKeys.begin()->first) + ")");
}

Keyboard::~Keyboard()
{
    // The keys may still exist while the base classes are being destroyed, so they must stop
    // referring to this listener first.
    for (auto& [note, info] : mKeys)
        if (info.key != nullptr)
            info.key->RemoveListener (this);
}

void Keyboard::FillMapKeysInfos (const std::string& folder, int nbKeys, int midiFirst)
{
    namespace fs = std::filesystem;
    mKeys.clear();
    std::error_code error;
    fs::directory_iterator entries (fs::u8path (folder), error);
    if (error)
        QUORVEL_THROW ("Keyboard image folder " + folder + " cannot be listed: " + error.message());
    for (const auto& entry : entries)
    {
        if (entry.is_directory (error))
            continue;
        const std::string fileName = entry.path().filename().u8string();
        const auto dot = fileName.rfind ('.');
        std::vector<std::string> parts;
        // "key_up_60_bounds_120_150.png" splits into key, up, 60, bounds, 120 and 150. The sixth
        // piece is not read, and a name without it is accepted as well.
        stlutils::tokenize (dot == std::string::npos ? fileName : fileName.substr (0, dot), parts, "_", false);
        if (! parts.empty() && parts[0] == "info")
            continue;
        if (parts.size() < 5 || parts[0] != "key" || parts[3] != "bounds" || (parts[1] != "up" && parts[1] != "down"))
        {
            // One malformed name rejects the whole folder, and the map is emptied so that no
            // partial set of keys remains.
            mKeys.clear();
            QUORVEL_THROW ("Keyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND "
                           + entry.path().u8string());
        }
        const int note = std::atoi (parts[2].c_str());
        // The upper limit is computed in 64 bits, so a large midiFirst plus nbKeys cannot
        // overflow. Bitmaps for notes outside the range are skipped, so a folder may hold more
        // keys than the keyboard shows.
        if (note < midiFirst || note >= static_cast<long long> (midiFirst) + nbKeys)
            continue;
        // The start position is scaled and then truncated: 121 at a scale of 0.5 becomes 60.
        const int x = static_cast<int> (static_cast<float> (std::atoi (parts[4].c_str())) * mScaleKeysPosX);
        // The up and down files of a note arrive in no particular order; whichever comes first
        // creates the entry and the other completes it.
        auto& info = mKeys[note];
        if (parts[1] == "up")
        {
            info.upImagePath = entry.path().u8string();
            info.upX = x;
        }
        else
        {
            info.downImagePath = entry.path().u8string();
            info.downX = x;
        }
    }
}

Keyboard::KeysInfos* Keyboard::find (int note)
{
    const auto found = mKeys.find (note);
    return found == mKeys.end() ? nullptr : &found->second;
}

void Keyboard::LoadKeysImages()
{
    int k = 0;
    for (auto& [note, info] : mKeys)
    {
        // Parameters follow the rank of the note in the map: with a first id of 10, notes 36, 37
        // and 38 get 10, 11 and 12.
        auto* key = new KeyboardKey (getName().toStdString() + "_" + std::to_string (note), static_cast<unsigned> (note),
                                     mGenerator, mFirstParamId + k);
        info.key = key;
        // Owned here until it joins the children, so that a refused image leaks nothing.
        std::unique_ptr<KeyboardKey> owner (key);
        if (! key->AddImage (KeyboardKey::sImageKey_On, info.downImagePath, true)
            || ! key->AddImage (KeyboardKey::sImageKey_HoverOn, info.downImagePath, true))
        {
            // The unique_ptr deletes this key when the exception leaves the loop body. The record
            // must be cleared first, or the cleanup in InitAsynchronouslyAtTheEnd would delete the
            // key a second time.
            info.key = nullptr;
            QUORVEL_THROW ("Can't find image " + info.downImagePath + " for keyboard " + getName().toStdString());
        }
        if (! key->AddImage (KeyboardKey::sImageKey_Off, info.upImagePath, true)
            || ! key->AddImage (KeyboardKey::sImageKey_HoverOff, info.upImagePath, true))
        {
            info.key = nullptr;
            QUORVEL_THROW ("Can't find image " + info.upImagePath + " for keyboard " + getName().toStdString());
        }
        // From here until it becomes a child, the key is held only by the raw pointer in its
        // record.
        owner.release();
        ++k;
    }
}

void Keyboard::InitAsynchronouslyAtTheEnd()
{
    // On a repeated run the old keys are disconnected and forgotten before RemoveChildren, so that
    // removing them causes no callback here and leaves no stale pointer in the map.
    for (auto& [note, info] : mKeys)
        if (info.key != nullptr)
            info.key->RemoveListener (this);
    for (auto& [note, info] : mKeys)
        info.key = nullptr;
    RemoveChildren();

    // Keys not yet children are deleted here if an image is refused part-way.
    try
    {
        LoadKeysImages();
    }
    catch (...)
    {
        for (auto& [note, info] : mKeys)
        {
            // Records that never got a key, or whose key was refused, hold null, and deleting null
            // does nothing.
            delete info.key;
            info.key = nullptr;
        }
        throw;
    }
    if (mKeys.empty())
        return;

    const auto* lowest = find (mMidiFirst);
    // The offset moves the lowest key to the left edge: if it starts at 120, a key at 180 ends up
    // at 60. It is taken from the current positions, so running this again does not subtract the
    // same offset twice.
    mLeftOffset = lowest != nullptr ? std::min (lowest->upX, lowest->downX) : 0;
    const int count = static_cast<int> (mKeys.size());
    int i = 0;
    for (auto& [note, info] : mKeys)
    {
        RescaleKey (note);
        info.key->AddListener (this);
        // In JUCE, -1 inserts a child in front of the others and 0 behind them. With transparency
        // and four keys, the order from back to front is 3, 2, 0, 1, so overlaps fall away from
        // the middle on both sides. Without transparency each new key goes to the back, and the
        // lowest note ends up in front.
        addAndMakeVisible (info.key, mTransparency && i < count / 2 ? -1 : 0);
        SetKeySize (note);
        AddChildInMap (info.key);
        ++i;
    }
}

void Keyboard::RescaleKey (int note)
{
    if (auto* info = find (note))
    {
        info->upX -= mLeftOffset;
        info->downX -= mLeftOffset;
    }
}

void Keyboard::SetKeySize (int note)
{
    auto* info = find (note);
    if (info == nullptr || info->key == nullptr)
        return;
    // The first bounds use the unscaled size of the "off" bitmap; fitting to the keyboard's height
    // happens in ResizeKey.
    int width = 0, height = 0;
    info->key->GetImageSize (KeyboardKey::sImageKey_Off, width, height);
    info->key->setBounds (info->upX, 0, width, height);
}

void Keyboard::ResizeKey (int note, bool pressed)
{
    auto* info = find (note);
    if (info == nullptr || info->key == nullptr)
        return;
    int width = 0, height = 0;
    // A missing or empty image keeps the old bounds, which also protects the division below.
    if (! info->key->GetImageSize (pressed ? KeyboardKey::sImageKey_On : KeyboardKey::sImageKey_Off, width, height)
        || height <= 0)
        return;
    // The bitmap is scaled to the keyboard's height with its proportions kept: 30 by 200 in a
    // keyboard 100 high gives 15 by 100. The two states may differ in width and position, so both
    // are set again on each change.
    const float k = static_cast<float> (getHeight()) / static_cast<float> (height);
    info->key->setBounds (pressed ? info->downX : info->upX, 0, static_cast<int> (static_cast<float> (width) * k),
                          static_cast<int> (static_cast<float> (height) * k));
}

void Keyboard::BoundsChanged()
{
    SmartComponent::BoundsChanged();
    // Once the keys have been laid out, their actual x replaces the positions read from the file
    // names, for both states. Otherwise the next ResizeKey would move a key back to its old place.
    // Keys without a width are left alone.
    for (auto& [note, info] : mKeys)
        if (info.key != nullptr && info.key->getWidth() > 0)
            info.upX = info.downX = info.key->getX();
}

unsigned Keyboard::VelocityFromPosition (float y, int keyHeight)
{
    if (keyHeight <= 0)
        return 1;
    const float a = y / static_cast<float> (keyHeight);
    // Written as a negated comparison so that a NaN also ends here. The lowest result is 1,
    // because a velocity of 0 would mean a release.
    if (! (a >= 1.0f / 127.0f))
        return 1;
    // Velocity grows towards the bottom of the key: y = 50 on a key 100 high gives 0.5 * 127 =
    // 63.5, cut to 63. Positions below the key are held at 127.
    return static_cast<unsigned> (std::min (a, 1.0f) * 127.0f);
}

void Keyboard::NoteOnMouse (int note, unsigned velocity)
{
    auto* info = find (note);
    if (info == nullptr || info->key == nullptr)
    {
        const int inKeyNum = note;
        logger().buildLog ("midi", eLogError, QUORVEL_HERE, "Midi Note sent not enabled on Keyboard",
                           QUORVEL_VAR (inKeyNum), QUORVEL_VAR (mCurrentKey));
        return;
    }
    // The note is remembered so that NoteOffMouse can release it, even when the mouse button comes
    // up over another component.
    mCurrentKey = note;
    info->key->SetClicked (velocity);
}

void Keyboard::NoteOffMouse()
{
    auto* info = find (mCurrentKey);
    if (info == nullptr || info->key == nullptr)
    {
        logger().buildLog ("midi", eLogError, QUORVEL_HERE, "Midi Note sent not enabled on Keyboard",
                           QUORVEL_VAR (mCurrentKey));
        return;
    }
    info->key->SetClicked (0);
    // With -1 stored, no note counts as held, and a drag onto any key starts a new one.
    mCurrentKey = -1;
}

void Keyboard::onSmartComponentClicked (SmartComponent* component, const juce::MouseEvent& e)
{
    // Other kinds of components are ignored; the height within the key sets the velocity.
    if (auto* key = dynamic_cast<KeyboardKey*> (component))
        NoteOnMouse (static_cast<int> (key->GetNote()), VelocityFromPosition (e.position.y, key->getHeight()));
}

void Keyboard::onSmartComponentReleased (SmartComponent*, const juce::MouseEvent&)
{
    // The component passed in is ignored: after a slide, the note to release is the one in
    // mCurrentKey and not that of the key first pressed.
    NoteOffMouse();
}

void Keyboard::onSmartComponentDrag (SmartComponent* component, const juce::MouseEvent& e)
{
    auto* start = dynamic_cast<KeyboardKey*> (component);
    if (start == nullptr)
        return;
    // JUCE sends drag events to the component where the press began, with coordinates relative to
    // it. Adding that key's position gives a point in the keyboard, from which the key now under
    // the mouse is found.
    const auto point = start->getPosition() + e.getPosition();
    auto* key = dynamic_cast<KeyboardKey*> (getComponentAt (point));
    // Moving within the same key does not strike it again, and leaving the keys keeps the last
    // note held until the button is released.
    if (key == nullptr || static_cast<int> (key->GetNote()) == mCurrentKey)
        return;
    logger().buildLog ("gui_event", eLogNotice, "Drag kbd - release note ", mCurrentKey);
    // The old note must end before the new one starts, since NoteOnMouse overwrites mCurrentKey
    // and the old note could then no longer be released.
    NoteOffMouse();
    // The y is still relative to the key first pressed. It suits the new key too, because
    // SetKeySize and ResizeKey place the keys at y = 0.
    const unsigned velocity = VelocityFromPosition (e.position.y, key->getHeight());
    logger().buildLog ("gui_event", eLogNotice, "Drag event from ", start->GetNote(), " to ", key->GetNote(),
                       "(velo:", velocity, ")");
    NoteOnMouse (static_cast<int> (key->GetNote()), velocity);
}

void Keyboard::onSmartComponentChanged (SmartComponent* component)
{
    if (auto* key = dynamic_cast<KeyboardKey*> (component))
        ResizeKey (static_cast<int> (key->GetNote()), key->GetToggleState());
}

void Keyboard::onSmartComponentDeleted (SmartComponent* component)
{
    // Clearing the pointer keeps the other methods, which test for null, away from a deleted key.
    for (auto& [note, info] : mKeys)
        if (info.key == component)
            info.key = nullptr;
}

SmartComponent* Keyboard::Create (const void* node, const std::string& title, const SShared& shared)
{
    const auto* element = AsXmlNode (node);
    const auto parameter = GetParameterAttribute (node, title, shared);
    const ElementAttributes read (element, title, shared);
    const auto* path = element->first_attribute (sAttribute_ImgPath.c_str());
    // The check has to come before AttributeText reads the path further down.
    check_required_attribute (path, __FILE__, __LINE__, sAttribute_ImgPath, std::string());
    const int first = read.Leniently().Int (sAttribute_MidiFirst);
    const int count = read.Leniently().Int (sAttribute_NbKeys);
    const float scale = read.Leniently().Float (sAttribute_ScaleKeysPosX, 1.0f);
    const bool transparency = read.Int (sAttribute_Transparency, 0) > 0;

    // Text substitution runs first, so a size macro that it brings in is still replaced by the
    // current resolution.
    const std::string imgPath = stlutils::replace_all (SubstituteText (AttributeText (path), shared), kSizeMacro,
                                                       QuorvelImageManager::GetInstance()->GetResolution());
    return new Keyboard (title, imgPath, parameter.id, first, count, scale,
                         shared.mParamControllerGenerator, transparency);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
