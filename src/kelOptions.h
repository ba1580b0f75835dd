// The player's settings and the save folder every saved file goes to.
#pragma once

#include <string>

namespace kel {

class xuiNode;
class xuiLabel;

class kelOptions {
public:
    kelOptions();
    ~kelOptions();

    void setVersionComment(const std::u16string& text);
    // Volumes are kept within 0..100 wherever they come from.
    static int clampVolume(int value);
    void setMusicVolume(int value);
    void setSoundVolume(int value);

    // The save folder, created on first use and kept; ends in "/". The
    // first use also clears what saves cut short left in it.
    // Throws when it cannot be made; the next call then tries again.
    const std::u16string& dataFolder();
    // Creates <app data>/<company>/<game folder>/ and answers it.
    std::u16string createDataFolder() const;

    // Writes the options file at `path` as every saved file is written
    // (plat::saveFile). False when it failed: the old file stays, the failure
    // is on stderr and the game goes on.
    bool save() const;
    // Stores the path and reads the file when it exists; missing values keep
    // what they were. Always true.
    bool load(const std::u16string& path);

    // The first label with that id under root; null without a root.
    static xuiLabel* findLabelById(const std::u16string& id, xuiNode* root);

    // The company name as a single folder name: separators and the other
    // characters no file name may hold removed; "", "." and ".." give the
    // default company name.
    static std::u16string safeFolderName(const std::u16string& name);

    // The options file's text (what save() writes).
    std::string serialize() const;

    std::u16string path;        // full path of the options file
    std::u16string folder;      // the save folder once computed; empty before
    std::u16string company = u"Vandrel Games";
    std::u16string comment;     // product version text for the saved files' comment
    std::u16string gameFolder;  // the game's folder under the company folder
    int soundmusic = 95;
    int soundvolume = 75;
    bool fullscreen = false;
    bool relaxedmode = false;
    bool unlimitedhints = false;
    bool hardwareacceleration = true;
};

}  // namespace kel
