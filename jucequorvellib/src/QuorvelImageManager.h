#pragma once

#include "CSingleton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <list>
#include <map>
#include <memory>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** Replaced by the current skin in image names. */
extern const std::string kSkinMacro;
/** Replaced by the current resolution's folder fragment in image names. */
extern const std::string kSizeMacro;

/** The built-in images of the look-and-feel and a few widgets. */
enum PredefinedImgId
{
    kPredefinedCrossPressed = 0,
    kPredefinedCrossHover = 1,
    kPredefinedCrossInactive = 2,
    kPredefinedExport = 3,
    kPredefinedImport = 4,
    kPredefinedInfos = 5,
    kPredefinedSave = 6,
    kPredefinedSaveAs = 7,
    kPredefinedSettings = 8,
    kPredefinedZoom = 9,
    kPredefinedChoice = 11,
    kPredefinedFirmware = 12
};

/** The process-wide store of the user interface's pictures. Names may hold the
    "__SKIN__" and "__SIZE__" macros; they are kept as keys with their macros,
    so a change of skin or resolution reloads the same keys from other files and
    every holder sees the new picture. Images are decoded once and shared by
    pointer; strips are numbered frame files loaded on request. */
class QuorvelImageManager : public CSingleton<QuorvelImageManager>
{
public:
    QuorvelImageManager();
    virtual ~QuorvelImageManager();

    static QuorvelImageManager* GetInstance() { return getInstance(); }

    /** The absolute path of an image name, "" when no resource folder holds it. */
    std::string GetImagePath (const std::string& name) const;

    /** Locates a name (for a strip, through its first frame file) and gives the
        path under which it is kept: the found folder followed by the name with
        its macros. False leaves path alone. */
    bool ConvertToAbsolutePath (const std::string& name, std::string& path, bool strip, bool warn) const;

    /** Decodes the file of a name; a null image when it is not found. */
    juce::Image LoadImageFromFile (const std::string& name) const;

    /** The stored image of a key, or null; never loads. */
    juce::Image* GetImage (const std::string& name);

    /** Loads (or reloads) one image under its key. A missing file stores a null image. */
    void ReloadImage (const std::string& name);

    /** Registers (or refreshes) one strip. */
    void ReloadImageStrip (const std::string& key);

    /** Frame n (the first file is number 1) of a registered strip; a null image otherwise. */
    juce::Image GetImageFromStrip (const std::string& key, unsigned frame) const;

    /** Whether a strip key is registered. */
    bool IsStripRegistered (const std::string& key) const;

    /** Whether the name is an SVG file (extension ".svg", case kept). */
    static bool IsDrawable (const std::string& name);

    /** The drawable of an SVG name, owned by the manager, or null. */
    juce::Drawable* GetDrawable (const std::string& name);

    /** The image of a built-in id, loaded on first use; null for an unknown id. */
    juce::Image* GetImage (PredefinedImgId id);

    /** The file name of a built-in id, "" when it has none. */
    std::string GetPredefinedImageString (PredefinedImgId id) const;

    /** Changing the skin or the resolution reloads every stored image. */
    void SetSkin (const std::string& skin);
    const std::string& GetSkin() const { return mSkin; }
    void SetResolution (const std::string& resolution);
    const std::string& GetResolution() const { return mResolution; }

    void ReloadAllImages();

    /** The pixel size from a PNG, GIF or JPEG file's header, without decoding. */
    static bool GetImageSize (const std::string& path, int& width, int& height);

    static bool IsEqual (const juce::Image& a, const juce::Image& b);
    static bool IsImageTransparent (const juce::Image& image);

    /** Milliseconds spent loading images under new keys. */
    int GetLoadingTimeAllImages_ms() const { return mLoadingTime; }

    /** Forgets every stored image and the loading time; strips and drawables stay. */
    void CleanAll();

    /** The name with the macros replaced by the current skin and resolution. */
    std::string ReplaceMacros (const std::string& name) const;

    /** The extension of a name: from its last "." when that comes after the
        last "/", else "". */
    static std::string GetExtension (const std::string& name);
    /** The name without its extension. */
    static std::string GetBase (const std::string& name);

private:
    struct SImage
    {
        std::string key;
        std::unique_ptr<juce::Image> image;
    };

    struct SImageStrip
    {
        std::string key;
        std::string path;
    };

    SImage* findImage (const std::string& key);

    int mLoadingTime = 0;
    std::map<std::string, std::unique_ptr<juce::Drawable>> mDrawables;
    std::list<SImage> mImages;
    std::list<SImageStrip> mStrips;
    std::map<PredefinedImgId, std::string> mPredefinedNames;
    std::string mSkin;
    std::string mResolution;

    JUCE_DECLARE_NON_COPYABLE (QuorvelImageManager)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
