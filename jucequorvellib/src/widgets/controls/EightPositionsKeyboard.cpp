/*
 * Shows a keyboard made of bitmaps, where a note has an upper part, sometimes a lower one, and up
 * to eight pictures for each. The constructor only reads folder and file names into mKeysInfos;
 * InitAsynchronouslyAtTheEnd later creates the parts from it, listens to them and stacks them.
 * Mouse events on the parts return through the listener methods, become a velocity and pass to
 * NoteOnMouse and NoteOffMouse, with mCurrentKey naming the held note. A part's change of state
 * then updates its own picture and that of the key after it.
 */
#include "widgets/controls/EightPositionsKeyboard.h"
#include "widgets/panels/PanelWidgetVocabulary.h"

#include "CException.h"
#include "CLog.h"
#include "CSingleton.h"
#include "DeclarativeUI/ParametersAttributes.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "QuorvelImageManager.h"
#include "Resources.h"
#include "stlutils.h"
#include "widgets/LeadingInteger.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using DeclarativeUI::SmartComponent;

const std::string EightPositionsKeyboard::sTagNode = Vocabulary::EightPositionsKeyboard::sTagNode;

namespace
{
namespace fs = std::filesystem;

const char* const kBitmapNotWellFormed =
    "EightPositionsKeyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND ";

/** The decimal integer a token begins with (sign allowed, the rest ignored); false when it begins with no digit. */
bool readLeadingInteger (const std::string& token, int& value)
{
    const char* begin = token.c_str();
    char* end = nullptr;
    errno = 0;
    const long read = std::strtol (begin, &end, 10);
    // strtol leaves end at begin when it converts nothing: "x12" is refused and value stays
    // untouched, while "12x" gives 12.
    if (end == begin)
        return false;
    // Where long is wider than int, the clamp keeps a large number from wrapping: 4294967297
    // becomes INT_MAX instead of 1.
    value = static_cast<int> (std::clamp<long> (read, INT_MIN, INT_MAX));
    return true;
}

std::vector<std::string> splitAtUnderscores (const std::string& text)
{
    std::vector<std::string> tokens;
    stlutils::tokenize (text, tokens, "_", false);
    return tokens;
}

/** A bitmap name after its folder and without its extension. */
std::string bitmapStem (const std::string& path)
{
    // For "key_60/lower_pos_3_x_12.png" the result is "lower_pos_3_x_12".
    const auto slash = path.find_last_of ('/');
    std::string name = slash == std::string::npos ? path : path.substr (slash + 1);
    const auto dot = name.find_last_of ('.');
    return dot == std::string::npos ? name : name.substr (0, dot);
}

// What one file name tells: the part, the position counted from 1, and the left edge in unscaled
// container pixels. A name without a part word keeps lower false and so describes an upper part.
struct SBitmapName
{
    bool lower = false;
    int position = 0;
    int x = 0;
};

/** Reads "part_pos_P_x_X" (lower or upper part) or "pos_P_x_X" (upper part).
    Anything else, a position outside 1 to 8 included (the record has eight),
    throws the not-well-formed CException naming the file. */
SBitmapName readBitmapName (const std::string& path)
{
    const auto tokens = splitAtUnderscores (bitmapStem (path));
    const auto fail = [&path]()
    { return CException (kBitmapNotWellFormed + path, __FILE__, __LINE__); };
    SBitmapName bitmap;
    // Index of the position token; x follows two tokens later. "lower_pos_3_x_12" has 3 at index 2
    // and 12 at index 4, "pos_3_x_12" has them at 1 and 3. The size tests below guarantee that
    // both exist, and further tokens are ignored.
    std::size_t numbers = 0;
    if (tokens.size() >= 5 && tokens[1] == "pos" && tokens[3] == "x")
    {
        bitmap.lower = tokens[0] == "lower";
        numbers = 2;
    }
    else if (tokens.size() >= 4 && tokens[0] == "pos" && tokens[2] == "x")
        numbers = 1;
    else
        throw fail();
    if (! readLeadingInteger (tokens[numbers], bitmap.position) || ! readLeadingInteger (tokens[numbers + 2], bitmap.x))
        throw fail();
    if (bitmap.position < 1 || bitmap.position > EightPositionsKeyboardKey::kNbPositions)
        throw fail();
    return bitmap;
}

std::string resolution()
{
    return QuorvelImageManager::GetInstance()->GetResolution();
}

/** Lists a folder's entries in the file system's order; CException when it cannot be listed. */
std::vector<fs::directory_entry> listFolder (const fs::path& folder)
{
    std::vector<fs::directory_entry> entries;
    std::error_code error;
    // The error_code forms of the constructor and of increment report a failure instead of
    // throwing a filesystem exception. A failure midway ends the loop, and the entries read so far
    // are discarded by the throw below.
    fs::directory_iterator it (folder, error);
    for (; ! error && it != fs::directory_iterator(); it.increment (error))
        entries.push_back (*it);
    if (error)
        throw CException ("EightPositionsKeyboard cannot list the folder " + folder.string() + " : " + error.message(),
                          __FILE__, __LINE__);
    return entries;
}
} // namespace

EightPositionsKeyboard* EightPositionsKeyboard::Create (const void* node, const std::string& title,
                                                        const DeclarativeUI::SShared& shared)
{
    const auto parameter = GetParameterAttribute (node, title, shared);
    const auto* element = AsXmlNode (node);
    const auto* imgPath = element->first_attribute ("img-path");
    check_required_attribute (imgPath, __FILE__, __LINE__, "img-path", "");
    const ElementAttributes read (element, title, shared);
    // The note is the leading integer of its text; one the key folders do not start at is refused below.
    const int midiFirst = read.Leniently().Int ("midi-first");
    const int nbKeys = read.Int ("nb-keys");
    // The optional attributes fall back to no fit, a scale of 1 and no transparency; the two
    // switches are on for any value above 0.
    const bool fit = read.Int ("fit", 0) > 0;
    const float scaleKeysPosX = read.Float ("scale-keys-pos-x", 1.0f);
    const bool transparency = read.Int ("transparency", 0) > 0;

    return new EightPositionsKeyboard (title, AttributeText (imgPath), parameter.id, midiFirst, nbKeys,
                                       shared.mParamControllerGenerator, scaleKeysPosX, fit, transparency);
}

EightPositionsKeyboard::EightPositionsKeyboard (const std::string& name, const std::string& imgPath,
                                                int firstParameterId, int midiFirst, int nbKeys,
                                                const DeclarativeUI::IParameterControllerGenerator* generator,
                                                float scaleKeysPosX, bool fit, bool transparency)
    : SmartComponent (name)
    , ISmartComponentListener (name + "_Listener")
    , mGenerator (generator)
    , mFit (fit)
    , mFirstParameterId (firstParameterId)
    , mMidiFirst (midiFirst)
    , mTransparency (transparency)
    , mScaleKeysPosX (scaleKeysPosX)
    , mContainer (name + "_Transformed")
{
    // The path names its resolution by a macro, replaced here by the current one so that the
    // folder can be found on disk.
    const std::string folderPath = stlutils::replace_all (imgPath, kSizeMacro, resolution());
    const std::string infoFile = folderPath + "/info.txt";
    std::string found;
    // Without the folder there is nothing to list: a build error, never a crash of the build.
    if (! CSingleton<Resources>::getInstance()->GetAbsoluteFolder (infoFile, found, true))
        throw CException ("EightPositionsKeyboard image folder not found : " + infoFile, __FILE__, __LINE__);
    // The lookup is made for info.txt, and found receives what stands in front of that relative
    // path. Joining the two and taking the parent gives the absolute image folder.
    FillMapKeysInfos (fs::path (found + infoFile).parent_path().string(), nbKeys, midiFirst);

    // A negative count is compared as 0, which an empty map would match, hence the separate test.
    // Since only notes from midiFirst up to midiFirst + nbKeys are kept, an equal count also
    // proves that no note of the range is missing; the stacking code relies on this.
    if (mKeysInfos.size() != static_cast<std::size_t> (std::max (nbKeys, 0)) || nbKeys < 0)
        throw CException ("Nb keys in xml (" + std::to_string (nbKeys) + ") is different of nb resources files ("
                              + std::to_string (mKeysInfos.size()) + ")",
                          __FILE__, __LINE__);
    if (! mKeysInfos.empty() && mKeysInfos.begin()->first != static_cast<unsigned> (midiFirst))
        throw CException ("Midi Note found in xml (" + std::to_string (midiFirst) + ") is not in the file ("
                              + std::to_string (mKeysInfos.begin()->first) + ")",
                          __FILE__, __LINE__);
}

EightPositionsKeyboard::~EightPositionsKeyboard()
{
    // The parts are null until InitAsynchronouslyAtTheEnd has run. Afterwards they belong to
    // mContainer, a member that is destroyed after this body, so the pointers are still valid
    // here.
    for (auto& [note, infos] : mKeysInfos)
    {
        if (infos.lowerKey != nullptr)
            infos.lowerKey->RemoveListener (this);
        if (infos.upperKey != nullptr)
            infos.upperKey->RemoveListener (this);
    }
}

// Fills mKeysInfos from folders named "key_60" and the bitmaps in them. Nothing is loaded or drawn
// yet, and a malformed key folder or bitmap name throws.
void EightPositionsKeyboard::FillMapKeysInfos (const std::string& folder, int nbKeys, int midiFirst)
{
    mKeysInfos.clear();
    const std::string size = resolution();
    // Wider than int, because midiFirst can be as large as INT_MAX and adding the key count would
    // overflow.
    const long long first = midiFirst;
    const long long end = first + nbKeys;
    for (const auto& entry : listFolder (fs::path (folder)))
    {
        std::error_code error;
        if (! entry.is_directory (error))
            continue;
        const std::string name = entry.path().filename().string();
        const auto tokens = splitAtUnderscores (name);
        if (tokens.empty() || tokens[0] != "key")
        {
            logger().buildLog ("gui", eLogError, "Folder found in EightPositionsKeyboard path is not a key : ", name);
            break;
        }
        int note = 0;
        if (tokens.size() < 2 || ! readLeadingInteger (tokens[1], note))
            throw CException ("EightPositionsKeyboard key folder name not well formed : key_MIDI "
                                  + entry.path().string(),
                              __FILE__, __LINE__);
        // With a first note of 36 and 49 keys, end is 85 and notes 36 to 84 are kept. Other
        // folders are skipped before their bitmaps are listed, so a bad file name in them does no
        // harm.
        if (note < first || note >= end)
            continue;
        for (const auto& bitmap : listFolder (entry.path()))
        {
            const std::string path = bitmap.path().string();
            SBitmapName read;
            try
            {
                read = readBitmapName (path);
            }
            catch (const CException&)
            {
                // Leaves no half-filled map behind before the error travels on.
                mKeysInfos.clear();
                throw;
            }
            // The entry comes into being with its first well-named bitmap. An empty key folder
            // thus adds none and shows up as a wrong key count in the constructor.
            auto& infos = mKeysInfos[static_cast<unsigned> (note)];
            // Positions 1 to 8 in the names become indexes 0 to 7; readBitmapName has already
            // refused anything else.
            const auto at = static_cast<std::size_t> (read.position - 1);
            // The macro is put back in place of the resolution, so the stored path is not tied to
            // the size in use while the folder was read.
            const std::string kept = stlutils::replace_all (path, size, kSizeMacro);
            (read.lower ? infos.lowerPaths : infos.upperPaths)[at] = kept;
            // Both parts of a key share one x per position, set by whichever bitmap is listed
            // last.
            infos.x[at] = read.x;
        }
    }
}

// Creates the parts of each key and measures their bitmaps. It must run once per filled map, since
// each call makes new parts and hands them to the container.
void EightPositionsKeyboard::LoadKeysImages()
{
    const std::string name = getName().toStdString();
    int rank = 0;
    for (auto& [note, infos] : mKeysInfos)
    {
        // Parameters follow the place in the map, not the note number: with a first id of 200, the
        // third key gets 202. Both parts of a key share the id.
        const int parameterId = mFirstParameterId + rank++;
        const std::string prefix = name + "_" + std::to_string (note) + "_";
        // Owned by the container from birth: a later part that throws leaks none.
        if (IsWhiteKey (static_cast<int> (note)) && ! infos.lowerPaths[0].empty())
        {
            auto lower = std::make_unique<EightPositionsKeyboardKey> (prefix + "Lower", note, mGenerator, parameterId);
            infos.lowerKey = lower.get();
            mContainer.AddChildInMap (lower.release());
        }
        auto upper = std::make_unique<EightPositionsKeyboardKey> (prefix + "Upper", note, mGenerator, parameterId);
        infos.upperKey = upper.get();
        mContainer.AddChildInMap (upper.release());

        // Stops at the first position without an upper bitmap: with positions 1, 2 and 4 present,
        // only two are loaded. This keeps the index of an upper image equal to i, the index of its
        // x, width and height.
        for (std::size_t i = 0; i < EightPositionsKeyboardKey::kNbPositions && ! infos.upperPaths[i].empty(); ++i)
        {
            int width = 0, height = 0;
            infos.upperKey->AddKeyPositionImage (infos.upperPaths[i]);
            const int upperIndex = static_cast<int> (infos.upperKey->GetPositionPaths().size()) - 1;
            if (QuorvelImageManager::GetImageSize (infos.upperKey->GetKeyPositionImagePath (upperIndex), width, height))
            {
                infos.width[i] = width;
                infos.upperHeight[i] = height;
            }
            // Ends up as the rightmost edge over all keys and positions, in unscaled pixels: x 700
            // with width 24 gives 724. BoundsChanged derives the scale from it.
            mTotalWidth = std::max (mTotalWidth, infos.x[i] + infos.width[i]);
            if (infos.lowerKey != nullptr && ! infos.lowerPaths[i].empty())
            {
                infos.lowerKey->AddKeyPositionImage (infos.lowerPaths[i]);
                const int lowerIndex = static_cast<int> (infos.lowerKey->GetPositionPaths().size()) - 1;
                if (QuorvelImageManager::GetImageSize (infos.lowerKey->GetKeyPositionImagePath (lowerIndex), width,
                                                       height))
                {
                    // The width is common to both parts, so a readable lower bitmap replaces the
                    // upper one's value; the heights are kept apart.
                    infos.width[i] = width;
                    infos.lowerHeight[i] = height;
                }
            }
        }
    }
}

const EightPositionsKeyboardKey::KeysInfos* EightPositionsKeyboard::infosOf (unsigned note) const
{
    const auto found = mKeysInfos.find (note);
    return found == mKeysInfos.end() ? nullptr : &found->second;
}

// Accepts null, so the stacking loop can ask for the lower part of a black key without a test of
// its own.
void EightPositionsKeyboard::bringToFront (EightPositionsKeyboardKey* part)
{
    if (part != nullptr)
        part->toFront (true);
}

void EightPositionsKeyboard::InitAsynchronouslyAtTheEnd()
{
    // A second run would create all the parts again and register for them twice.
    if (mKeysLoaded)
        return;
    mKeysLoaded = true;
    RemoveChildren();
    LoadKeysImages();
    addAndMakeVisible (mContainer, -1);

    const int count = static_cast<int> (mKeysInfos.size());
    int rank = 0;
    for (auto& [note, infos] : mKeysInfos)
    {
        // In JUCE a z-order of -1 adds in front of the siblings and 0 behind them. With
        // transparency and 5 keys, the first two are added in front and the other three behind.
        const int z = mTransparency && rank < count / 2 ? -1 : 0;
        ++rank;
        if (infos.lowerKey != nullptr)
            infos.lowerKey->AddListener (this);
        infos.upperKey->AddListener (this);
        mContainer.addAndMakeVisible (infos.upperKey, z);
        if (infos.lowerKey != nullptr)
            mContainer.addAndMakeVisible (infos.lowerKey, z);
        UpdateKeySize (note);
    }

    // The container keeps the size of the unscaled pictures; the transform set in BoundsChanged
    // fits it to the widget. LoadKeysImages must have run, as it computes mTotalWidth.
    mContainer.setBounds (0, 0, mTotalWidth, getHeight());
    BoundsChanged();

    // Stacked from both ends towards the middle, so the middle keys lie in front.
    const auto upperOf = [this] (int note)
    {
        // A negative note would turn into a large unsigned one, so it is answered with null
        // directly.
        const auto* infos = note < 0 ? nullptr : infosOf (static_cast<unsigned> (note));
        return infos == nullptr ? nullptr : infos->upperKey;
    };
    const auto lowerOf = [this] (int note)
    {
        const auto* infos = note < 0 ? nullptr : infosOf (static_cast<unsigned> (note));
        return infos == nullptr ? nullptr : infos->lowerKey;
    };
    if (count >= 2)
        for (int i = 0; i < count / 2; ++i)
        {
            // c and d are the outer keys of this round, a and b their inner neighbours. For 5 keys
            // from 60, the first round takes c 60, a 61, d 64, b 63 and the second c 61, a 62, d
            // 63, b 62; the middle, 62, gets its lower part raised last.
            const int c = mMidiFirst + i, a = c + 1, d = mMidiFirst + count - 1 - i, b = d - 1;
            bringToFront (upperOf (a));
            bringToFront (upperOf (b));
            bringToFront (lowerOf (c));
            bringToFront (lowerOf (d));
            // Two white keys without a black one between them, such as 64 and 65: the neighbour's
            // upper part is raised again, or the lower part just brought forward would cover it.
            if (IsWhiteKey (c) && IsWhiteKey (a))
                bringToFront (upperOf (a));
            if (IsWhiteKey (d) && IsWhiteKey (b))
                bringToFront (upperOf (b));
        }
    const int middle = count < 2 ? mMidiFirst : mMidiFirst + count / 2;
    if (IsWhiteKey (middle))
        bringToFront (lowerOf (middle));
}

void EightPositionsKeyboard::UpdateKeySize (unsigned note)
{
    const auto* infos = infosOf (note);
    if (infos == nullptr || infos->upperKey == nullptr)
        return;
    // The upper part's picture index chooses the x and width for both parts, so they stay aligned.
    // The lower part refreshes its own index, but the result is not used for the bounds.
    const auto u = static_cast<std::size_t> (infos->upperKey->UpdateImageIndex());
    if (infos->lowerKey != nullptr)
        infos->lowerKey->UpdateImageIndex();
    infos->upperKey->setBounds (infos->x[u], 0, infos->width[u], infos->upperHeight[u]);
    if (infos->lowerKey != nullptr)
        infos->lowerKey->setBounds (infos->x[u], 0, infos->width[u], infos->lowerHeight[u]);
}

float EightPositionsKeyboard::containerScale() const
{
    // Used for the container's transform and for finding the key under a drag; the two must agree,
    // or a drag would reach the wrong key.
    return mScale * mScaleKeysPosX;
}

void EightPositionsKeyboard::BoundsChanged()
{
    for (auto& [note, infos] : mKeysInfos)
    {
        UpdateKeySize (note);
        if (infos.upperKey != nullptr)
            infos.upperKey->UpdatePositionImage();
        if (infos.lowerKey != nullptr)
            infos.lowerKey->UpdatePositionImage();
    }
    // No image size could be read: keep the pictures unscaled rather than divide by nothing.
    mScale = mTotalWidth > 0 ? static_cast<float> (getWidth()) / static_cast<float> (mTotalWidth) : 1.0f;
    mContainer.setTransform (juce::AffineTransform::scale (containerScale()));
    mContainer.repaint();
    repaint();
}

unsigned EightPositionsKeyboard::GetVelocityForMousePosition (EightPositionsKeyboardKey* part, int y) const
{
    if (part == nullptr)
        return 0;
    const float r = part->getHeight() > 0 ? static_cast<float> (y) / static_cast<float> (part->getHeight()) : 0.0f;
    // Position within the part as a velocity from 1 at the top, or above it, to 127 at the bottom
    // edge and beyond.
    const float g = r < 1.0f / 127.0f ? 1.0f : std::min (r, 1.0f) * 127.0f;
    float result = g;
    const auto* infos = infosOf (part->GetNote());
    if (infos != nullptr && infos->lowerKey != nullptr && infos->upperKey != nullptr)
    {
        const float upper = static_cast<float> (infos->upperKey->getHeight());
        const float both = upper + static_cast<float> (infos->lowerKey->getHeight());
        if (both > 0.0f)
        {
            // Spreads one velocity range over both parts in proportion to their heights. With an
            // upper part of 100 and a lower of 50, f is 2/3: halfway down the upper part g is 63.5
            // and the result 42, halfway down the lower one it is 84.67 + 21.17, cut to 105.
            const float f = upper / both;
            result = part == infos->lowerKey ? f * 127.0f + (1.0f - f) * g : f * g;
        }
    }
    return static_cast<unsigned> (std::max (result, 0.0f));
}

// Marks both parts of a key as pressed with the same velocity. An unknown note is logged and
// leaves mCurrentKey as it was. The upper part is used without a test, so the parts must have been
// created before.
void EightPositionsKeyboard::NoteOnMouse (unsigned note, unsigned velocity)
{
    const auto* infos = infosOf (note);
    if (infos == nullptr)
    {
        logger().buildLog ("midi", eLogError, "Midi Note sent not enabled on EightPositionsKeyboard", "\n[LOG] ## ",
                           "inKeyNum", " = ", note, "\n[LOG] ## ", "mCurrentKey", " = ", mCurrentKey);
        return;
    }
    mCurrentKey = note;
    infos->upperKey->SetClicked (velocity);
    if (infos->lowerKey != nullptr)
        infos->lowerKey->SetClicked (velocity);
}

void EightPositionsKeyboard::NoteOffMouse()
{
    const auto* infos = infosOf (mCurrentKey);
    if (infos == nullptr)
    {
        logger().buildLog ("midi", eLogError, "Midi Note sent not enabled on EightPositionsKeyboard", "\n[LOG] ## ",
                           "mCurrentKey", " = ", mCurrentKey);
        return;
    }
    infos->upperKey->SetClicked (0);
    if (infos->lowerKey != nullptr)
        infos->lowerKey->SetClicked (0);
    // The largest unsigned value stands for no held key. It is set last, because the key to
    // release is looked up through mCurrentKey.
    mCurrentKey = static_cast<unsigned> (-1);
}

void EightPositionsKeyboard::onSmartComponentClicked (SmartComponent* component, const juce::MouseEvent& event)
{
    auto* part = dynamic_cast<EightPositionsKeyboardKey*> (component);
    if (part == nullptr)
        return;
    const auto local = event.getEventRelativeTo (part).getPosition();
    // Kept in the container's unscaled coordinates, the same that a later drag computes for
    // comparison.
    mLastMouseX = part->getX() + local.x;
    mLastMouseY = part->getY() + local.y;
    NoteOnMouse (part->GetNote(), GetVelocityForMousePosition (part, local.y));
}

void EightPositionsKeyboard::onSmartComponentReleased (SmartComponent* component, const juce::MouseEvent&)
{
    if (dynamic_cast<EightPositionsKeyboardKey*> (component) != nullptr)
        NoteOffMouse();
}

void EightPositionsKeyboard::onSmartComponentDrag (SmartComponent* component, const juce::MouseEvent& event)
{
    auto* part = dynamic_cast<EightPositionsKeyboardKey*> (component);
    if (part == nullptr)
        return;
    const auto local = event.getEventRelativeTo (part).getPosition();
    // JUCE sends drag events to the component where the press began, so the key now under the
    // pointer has to be searched for. A part at x 120 with the pointer 15 inside gives 135, and at
    // scale 2 the search is made at 270.
    const juce::Point<int> p (part->getX() + local.x, part->getY() + local.y);
    const float s = containerScale();
    auto* target = dynamic_cast<EightPositionsKeyboardKey*> (
        getComponentAt (juce::Point<float> (static_cast<float> (p.x) * s, static_cast<float> (p.y) * s)));
    if (target == nullptr)
        return;
    const unsigned n = target->GetNote();
    const unsigned c = mCurrentKey;
    const int yT = p.y - target->getY();
    if (n == c)
        return;
    // A change of key needs movement towards it: a higher note needs the pointer further right
    // than at the last press or change, a lower note further left. This keeps overlapping keys
    // from switching back and forth.
    const bool sideways = (n > c && p.x > mLastMouseX) || (n < c && p.x < mLastMouseX);
    const bool targetWhite = IsWhiteKey (static_cast<int> (n));
    const bool currentWhite = IsWhiteKey (static_cast<int> (c));
    // Black and white keys lie above each other, so moving down onto a white key or up onto a
    // black one also counts, without sideways movement.
    const bool vertical = (targetWhite && ! currentWhite && yT > mLastMouseY)
        || (! targetWhite && currentWhite && yT < mLastMouseY);
    if (! sideways && ! vertical)
        return;

    // Updated only when the key changes, so slow drags are measured from the last change and not
    // from the previous event.
    mLastMouseX = p.x;
    mLastMouseY = p.y;
    logger().buildLog ("gui_event", eLogNotice, "Drag kbd - release note ", c);
    // The old note has to be released first, because NoteOnMouse overwrites mCurrentKey, the only
    // record of which key is held.
    NoteOffMouse();
    const unsigned velocity = GetVelocityForMousePosition (target, yT);
    logger().buildLog ("gui_event", eLogNotice, "Drag event from ", part->GetNote(), " to ", n, "(velo:", velocity,
                       ")");
    NoteOnMouse (n, velocity);
}

void EightPositionsKeyboard::onSmartComponentChanged (SmartComponent* component)
{
    auto* part = dynamic_cast<EightPositionsKeyboardKey*> (component);
    if (part == nullptr)
        return;
    const unsigned n = part->GetNote();
    const bool pressed = part->GetToggleState();
    part->UpdateImageIndex();
    UpdateKeySize (n);
    // Above the last key there is no neighbour to adapt.
    const auto* next = infosOf (n + 1);
    if (next == nullptr)
        return;
    if (IsWhiteKey (static_cast<int> (n)))
    {
        // A white key affects the next white one: 60 skips the black 61 and reaches 62, while 64
        // reaches 65 directly. The flag is set before UpdateKeySize, which picks the neighbour's
        // picture and bounds anew.
        const unsigned target = IsWhiteKey (static_cast<int> (n + 1)) ? n + 1 : n + 2;
        const auto* infos = infosOf (target);
        if (infos == nullptr)
            return;
        if (infos->upperKey != nullptr)
            infos->upperKey->SetPreviousWhiteKeyPressed (pressed);
        if (infos->lowerKey != nullptr)
            infos->lowerKey->SetPreviousWhiteKeyPressed (pressed);
        UpdateKeySize (target);
    }
    else
    {
        // A black key affects the key right after it, as 61 does 62, through a flag separate from
        // the white one, so both neighbours can be held at once.
        if (next->upperKey != nullptr)
            next->upperKey->SetPreviousBlackKeyPressed (pressed);
        if (next->lowerKey != nullptr)
            next->lowerKey->SetPreviousBlackKeyPressed (pressed);
        UpdateKeySize (n + 1);
    }
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
