/*
 * Finds, loads and keeps the pictures of the user interface under names that may hold macros. A
 * request replaces the macros with the current skin and resolution, asks the resources for the
 * folder that holds the file, and loads from the joined path. Stored images are overwritten in
 * place on a reload, so pointers handed out earlier show the new picture. Strips keep only a
 * resolved path, and their frames are fetched on request. The size reader and the pixel
 * comparisons stand apart and use none of the stored state.
 */
#include "QuorvelImageManager.h"

#include "CLog.h"
#include "Resources.h"
#include "stlutils.h"

#include <array>
#include <chrono>
#include <fstream>

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string kSkinMacro = "__SKIN__";
const std::string kSizeMacro = "__SIZE__";

namespace
{
Resources& resources()
{
    return *CSingleton<Resources>::getInstance();
}

/** folder made absolute against the working directory when folder + name is relative. */
std::string absoluteFolder (const std::string& folder, const std::string& name)
{
    // Folder and name are joined without a separator, here and in the callers, so one of the two
    // has to bring it. The result must be absolute because juce::File expects an absolute path.
    if (juce::File::isAbsolutePath (juce::String (folder + name)))
        return folder;
    return juce::File::getCurrentWorkingDirectory().getFullPathName().toStdString() + "/" + folder;
}

std::uint32_t bigEndian16 (const unsigned char* bytes)
{
    // The bytes 01 40 give 0x0140, which is 320.
    return (std::uint32_t (bytes[0]) << 8) | bytes[1];
}

std::uint32_t littleEndian16 (const unsigned char* bytes)
{
    // The low byte comes first: 40 01 gives 320.
    return (std::uint32_t (bytes[1]) << 8) | bytes[0];
}

std::uint32_t bigEndian32 (const unsigned char* bytes)
{
    // The first byte is widened to unsigned before the shift; as a promoted int, a value of 0x80
    // or more shifted by 24 would not fit.
    return (std::uint32_t (bytes[0]) << 24) | (std::uint32_t (bytes[1]) << 16) | (std::uint32_t (bytes[2]) << 8)
        | bytes[3];
}

bool isStartOfFrame (unsigned char code)
{
    // Baseline, extended, progressive and lossless frames, Huffman or arithmetic;
    // the differential frames (C5 to C7, CD to CF) never start an image.
    switch (code)
    {
        case 0xC0:
        case 0xC1:
        case 0xC2:
        case 0xC3:
        case 0xC9:
        case 0xCA:
        case 0xCB:
            return true;
        // C4, C8 and CC lie in the same range but are no frames: C4 holds Huffman tables, CC
        // arithmetic coding conditions, and C8 is reserved.
        default:
            return false;
    }
}

// Hops from one segment header to the next until a frame header gives the size. The caller must
// have checked that the header starts with FF D8 FF, because the first marker is taken at offset 2
// without a test.
bool readJpegSize (std::ifstream& file, std::int64_t fileSize, const unsigned char* header, int& width, int& height)
{
    std::array<unsigned char, 24> window{};
    std::copy (header, header + 24, window.begin());
    const unsigned char* marker = window.data() + 2;
    std::int64_t offset = 2;
    for (;;)
    {
        if (isStartOfFrame (marker[1]))
        {
            // After the two marker bytes come the length (2 bytes) and the sample precision (1
            // byte), then height before width. FF C0 00 11 08 01 E0 02 80 is 480 high and 640
            // wide.
            height = static_cast<int> (bigEndian16 (marker + 5));
            width = static_cast<int> (bigEndian16 (marker + 7));
            return true;
        }
        const std::int64_t length = bigEndian16 (marker + 2);
        // The next marker lies at offset + length + 2, and 12 bytes are read from there. With
        // offset 2 and length 16 it starts at 20, so the file needs at least 32 bytes.
        if (offset + length + 14 > fileSize)
            return false;
        // The length counts its own two bytes but not the two marker bytes, hence the 2. It also
        // moves the offset forward when the length is 0, so the loop ends on any file.
        offset += length + 2;
        file.seekg (offset);
        if (! file.read (reinterpret_cast<char*> (window.data()), 12))
            return false;
        marker = window.data();
        // Without FF here the walk has lost the segment borders, and what follows cannot be read
        // as a marker.
        if (marker[0] != 0xFF)
            return false;
    }
}
} // namespace

QuorvelImageManager::QuorvelImageManager()
{
    // Save and SaveAs name the same file and therefore share one stored image. The names hold no
    // macros, so a change of skin or resolution does not lead to other files. The value 10 has no
    // entry.
    mPredefinedNames = {{kPredefinedCrossPressed, "bitmap/predefined/CrossBtn_Pressed.png"},
                        {kPredefinedCrossHover, "bitmap/predefined/CrossBtn_Hover.png"},
                        {kPredefinedCrossInactive, "bitmap/predefined/CrossBtn_Inactive.png"},
                        {kPredefinedExport, "bitmap/predefined/Export.svg"},
                        {kPredefinedImport, "bitmap/predefined/Import.svg"},
                        {kPredefinedInfos, "bitmap/predefined/Infos.svg"},
                        {kPredefinedSave, "bitmap/predefined/Save.svg"},
                        {kPredefinedSaveAs, "bitmap/predefined/Save.svg"},
                        {kPredefinedSettings, "bitmap/predefined/Settings.svg"},
                        {kPredefinedZoom, "bitmap/predefined/Zoom.svg"},
                        {kPredefinedChoice, "bitmap/predefined/Choice.svg"},
                        {kPredefinedFirmware, "bitmap/predefined/Firmware.svg"}};
}

QuorvelImageManager::~QuorvelImageManager() = default;

std::string QuorvelImageManager::ReplaceMacros (const std::string& name) const
{
    // Ascending order of the macro text: "__SIZE__" before "__SKIN__".
    const std::map<std::string, std::string> macros{{kSizeMacro, mResolution}, {kSkinMacro, mSkin}};
    return ReplaceAll (name, macros);
}

std::string QuorvelImageManager::GetExtension (const std::string& name)
{
    const auto dot = name.rfind ('.');
    const auto slash = name.rfind ('/');
    // A dot inside a folder name is no extension: "bitmap/v1.2/knob" gives "", "bitmap/knob.png"
    // gives ".png". Only "/" counts as a separator.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return name.substr (dot);
}

std::string QuorvelImageManager::GetBase (const std::string& name)
{
    return name.substr (0, name.size() - GetExtension (name).size());
}

std::string QuorvelImageManager::GetImagePath (const std::string& name) const
{
    const std::string resolved = ReplaceMacros (name);
    std::string folder;
    if (! resources().GetAbsoluteFolder (resolved, folder, true))
        return {};
    return absoluteFolder (folder, resolved) + resolved;
}

bool QuorvelImageManager::ConvertToAbsolutePath (const std::string& name, std::string& path, bool strip,
                                                 bool warn) const
{
    const std::string resolved = ReplaceMacros (name);
    std::string folder;
    if (strip)
    {
        // "knob.png" is looked up as "knob1.png", since a strip has numbered files and need not
        // have one under its plain name. If that fails, the plain name is tried below.
        const std::string firstFrame = GetBase (resolved) + "1" + GetExtension (resolved);
        if (resources().GetAbsoluteFolder (firstFrame, folder, warn))
        {
            // The lookup used the resolved name, but the raw name is appended so that the path
            // keeps its macros and can be resolved again after a change of skin.
            path = absoluteFolder (folder, firstFrame) + name;
            return true;
        }
    }
    if (resources().GetAbsoluteFolder (resolved, folder, warn))
    {
        path = absoluteFolder (folder, resolved) + name;
        return true;
    }
    return false;
}

juce::Image QuorvelImageManager::LoadImageFromFile (const std::string& name) const
{
    // Both keys and already resolved names may be passed, as a name without macros comes through
    // the replacement unchanged.
    const std::string path = GetImagePath (name);
    if (path.empty())
        return {};
    // The cache hands out shared pixel data: drawing into the image changes it for other holders
    // too, and a file changed on disk may still give the cached picture.
    return juce::ImageCache::getFromFile (juce::File (juce::String (path)));
}

QuorvelImageManager::SImage* QuorvelImageManager::findImage (const std::string& key)
{
    // The list never moves its entries, so the returned pointer survives later additions.
    for (auto& entry : mImages)
        if (entry.key == key)
            return &entry;
    return nullptr;
}

// The pointer stays the same through reloads and ends with CleanAll. It can point to a null image
// when the file was missing, so a non-null result does not prove there is a picture.
juce::Image* QuorvelImageManager::GetImage (const std::string& name)
{
    SImage* entry = findImage (name);
    return entry != nullptr ? entry->image.get() : nullptr;
}

void QuorvelImageManager::ReloadImage (const std::string& name)
{
    if (name.empty())
        return;
    const std::string resolved = ReplaceMacros (name);
    // A known key has its image assigned in place instead of replaced by a new object, which keeps
    // the pointers from GetImage valid.
    if (SImage* entry = findImage (name))
    {
        *entry->image = LoadImageFromFile (resolved);
        return;
    }
    try
    {
        const auto start = std::chrono::system_clock::now();
        auto image = std::make_unique<juce::Image> (LoadImageFromFile (resolved));
        mImages.push_back (SImage{name, std::move (image)});
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::microseconds> (std::chrono::system_clock::now() - start);
        // Each load is cut down to whole milliseconds before it is added: 1999 microseconds count
        // as 1, and 900 as 0.
        mLoadingTime += static_cast<int> (elapsed.count() / 1000);
    }
    catch (const std::exception&)
    {
        logger().buildLog ("gui", eLogError, QUORVEL_HERE, "image was not found : ", resolved, "(", name, ")");
    }
}

// No file is opened here; a missing frame shows only when GetImageFromStrip asks for it.
void QuorvelImageManager::ReloadImageStrip (const std::string& key)
{
    const std::string path = ReplaceMacros (key);
    for (auto& strip : mStrips)
        if (strip.key == key)
        {
            strip.path = path;
            return;
        }
    mStrips.push_back (SImageStrip{key, path});
}

bool QuorvelImageManager::IsStripRegistered (const std::string& key) const
{
    for (const auto& strip : mStrips)
        if (strip.key == key)
            return true;
    return false;
}

juce::Image QuorvelImageManager::GetImageFromStrip (const std::string& key, unsigned frame) const
{
    for (const auto& strip : mStrips)
        if (strip.key == key)
            return LoadImageFromFile (GetBase (strip.path) + std::to_string (frame) + GetExtension (strip.path));
    return {};
}

bool QuorvelImageManager::IsDrawable (const std::string& name)
{
    return ! name.empty() && GetExtension (name) == ".svg";
}

juce::Drawable* QuorvelImageManager::GetDrawable (const std::string& name)
{
    auto found = mDrawables.find (name);
    if (found == mDrawables.end())
    {
        try
        {
            const std::string path = GetImagePath (name);
            // A name that is not found is not stored, so the next call searches again. A file that
            // is found but cannot be turned into a drawable is stored as null and not tried again.
            if (path.empty())
                return nullptr;
            found = mDrawables.emplace (name, juce::Drawable::createFromImageFile (juce::File (juce::String (path))))
                        .first;
        }
        catch (const std::exception&)
        {
            logger().buildLog ("gui", eLogError, QUORVEL_HERE, "drawable image was not found : ", name);
            return nullptr;
        }
    }
    return found->second.get();
}

juce::Image* QuorvelImageManager::GetImage (PredefinedImgId id)
{
    const auto found = mPredefinedNames.find (id);
    if (found == mPredefinedNames.end())
    {
        logger().buildLog ("gui", eLogError, QUORVEL_HERE, "Predefined image path not found : ", static_cast<int> (id));
        return nullptr;
    }
    // Tests for an entry, not for a picture: once a missing file has stored its null image, later
    // calls return that entry without another load.
    if (juce::Image* image = GetImage (found->second))
        return image;
    ReloadImage (found->second);
    return GetImage (found->second);
}

std::string QuorvelImageManager::GetPredefinedImageString (PredefinedImgId id) const
{
    const auto found = mPredefinedNames.find (id);
    return found == mPredefinedNames.end() ? std::string() : found->second;
}

void QuorvelImageManager::SetSkin (const std::string& skin)
{
    if (skin == mSkin)
        return;
    // Must be set before the reload, because ReplaceMacros reads it for every key.
    mSkin = skin;
    ReloadAllImages();
}

void QuorvelImageManager::SetResolution (const std::string& resolution)
{
    if (resolution == mResolution)
        return;
    // As with the skin, the new value has to be in place first. Changing both skin and resolution
    // reloads everything twice.
    mResolution = resolution;
    ReloadAllImages();
}

// Works from the keys, which still hold their macros; a resolved name could not be led to another
// skin.
void QuorvelImageManager::ReloadAllImages()
{
    for (auto& entry : mImages)
        *entry.image = LoadImageFromFile (ReplaceMacros (entry.key));
    for (auto& strip : mStrips)
        strip.path = ReplaceMacros (strip.key);
}

bool QuorvelImageManager::GetImageSize (const std::string& path, int& width, int& height)
{
    std::ifstream file (path, std::ios::binary);
    if (! file)
        return false;
    file.seekg (0, std::ios::end);
    const std::int64_t fileSize = static_cast<std::int64_t> (file.tellg());
    // A PNG needs 24 bytes to reach the end of its height field, and the same minimum applies to
    // the other formats. A failed tellg gives -1 and is refused here too.
    if (fileSize < 24)
        return false;
    file.seekg (0, std::ios::beg);
    std::array<unsigned char, 24> header{};
    if (! file.read (reinterpret_cast<char*> (header.data()), 24))
        return false;

    int w = 0, h = 0;
    bool known = false;
    if (header[0] == 0xFF && header[1] == 0xD8 && header[2] == 0xFF)
    {
        known = readJpegSize (file, fileSize, header.data(), w, h);
    }
    else if (header[0] == 'G' && header[1] == 'I' && header[2] == 'F')
    {
        // The six signature and version bytes are followed by the width and height of the GIF's
        // logical screen.
        w = static_cast<int> (littleEndian16 (header.data() + 6));
        h = static_cast<int> (littleEndian16 (header.data() + 8));
        known = true;
    }
    else
    {
        static const unsigned char pngSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
        // The signature fills bytes 0 to 7 and the chunk length 8 to 11; the type at 12 must be
        // IHDR, as only that chunk has the width at 16 and the height at 20.
        if (std::equal (std::begin (pngSignature), std::end (pngSignature), header.begin())
            && std::equal (header.begin() + 12, header.begin() + 16, "IHDR"))
        {
            // A PNG dimension above 2^31 is invalid; refuse it rather than wrap.
            const std::uint32_t pngWidth = bigEndian32 (header.data() + 16);
            const std::uint32_t pngHeight = bigEndian32 (header.data() + 20);
            known = pngWidth <= 0x7FFFFFFFu && pngHeight <= 0x7FFFFFFFu;
            w = static_cast<int> (pngWidth);
            h = static_cast<int> (pngHeight);
        }
    }
    if (! known)
        return false;
    // The outputs are written only on success, so a caller's values survive every failure.
    width = w;
    height = h;
    return true;
}

bool QuorvelImageManager::IsEqual (const juce::Image& a, const juce::Image& b)
{
    // Two null images both measure 0 by 0 and count as equal.
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
        return false;
    for (int x = 0; x < a.getWidth(); ++x)
        for (int y = 0; y < a.getHeight(); ++y)
            if (a.getPixelAt (x, y).getARGB() != b.getPixelAt (x, y).getARGB())
                return false;
    return true;
}

bool QuorvelImageManager::IsImageTransparent (const juce::Image& image)
{
    // Stops at the first pixel that is not fully transparent. An image without pixels counts as
    // transparent.
    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;
    return true;
}

void QuorvelImageManager::CleanAll()
{
    mLoadingTime = 0;
    // Destroys the image objects, so pointers from GetImage must not be used afterwards; each key
    // has to be loaded again and then adds to the loading time anew.
    mImages.clear();
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
