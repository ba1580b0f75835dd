// The save folder as the player list and the high scores use it: the files
// by name, read whole, saved whole, kept aside, renamed and removed. The game
// uses the folder on disk; the fuzz target and tests use one in memory.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

class kelSaveFolder {
public:
    struct Entry {
        std::u16string name;
        std::int64_t changed = 0;  // larger is later; only compared within one folder
    };
    enum class Read { Missing, Unreadable, Read };
    // How many copies of a damaged file are kept beside it (".bad", ".bad.1", ...).
    static constexpr int kKeptDamaged = 5;

    virtual ~kelSaveFolder() = default;

    virtual std::vector<Entry> entries() const = 0;
    // The whole file into bytes; Unreadable when it is there but cannot be read.
    virtual Read read(std::u16string_view name, std::string& bytes) const = 0;
    virtual bool exists(std::u16string_view name) const = 0;
    // The new file whole in place of the old one, or the old one kept; false
    // (said on stderr) when it failed.
    virtual bool save(std::u16string_view name, std::string_view bytes) = 0;
    // Renamed over whatever bears the new name; false when it failed.
    virtual bool rename(std::u16string_view from, std::u16string_view to) = 0;
    // Gone, or already gone; false when it stays.
    virtual bool remove(std::u16string_view name) = 0;
    // A second name for the file that stays when the first is written over
    // (a copy where the folder cannot do that); false when it failed.
    virtual bool keepAs(std::u16string_view name, std::u16string_view copy) = 0;
    // Whether both names hold the same file (or the same bytes).
    virtual bool same(std::u16string_view a, std::u16string_view b) const = 0;
    // The name as the player's messages show it.
    virtual std::string shown(std::u16string_view name) const = 0;

    // Keeps a damaged file beside itself as name + ".bad" while it stays in
    // place: older copies move on to ".bad.1" and so on, the oldest past the
    // bound is dropped. Nothing is made again when ".bad" holds it already.
    // False when no copy could be kept.
    bool keepDamaged(std::u16string_view name);
    // The name of the n-th kept copy: ".bad" for 0, ".bad.<n>" after.
    static std::u16string damagedName(std::u16string_view name, int n);
};

class kelDiskFolder final : public kelSaveFolder {
public:
    explicit kelDiskFolder(std::u16string folder) : folder_(std::move(folder)) {}

    std::vector<Entry> entries() const override;
    Read read(std::u16string_view name, std::string& bytes) const override;
    bool exists(std::u16string_view name) const override;
    bool save(std::u16string_view name, std::string_view bytes) override;
    bool rename(std::u16string_view from, std::u16string_view to) override;
    bool remove(std::u16string_view name) override;
    bool keepAs(std::u16string_view name, std::u16string_view copy) override;
    bool same(std::u16string_view a, std::u16string_view b) const override;
    std::string shown(std::u16string_view name) const override;

    const std::u16string& path() const { return folder_; }

private:
    std::string diskPath(std::u16string_view name) const;

    std::u16string folder_;
};

class kelMemoryFolder final : public kelSaveFolder {
public:
    std::vector<Entry> entries() const override;
    Read read(std::u16string_view name, std::string& bytes) const override;
    bool exists(std::u16string_view name) const override;
    bool save(std::u16string_view name, std::string_view bytes) override;
    bool rename(std::u16string_view from, std::u16string_view to) override;
    bool remove(std::u16string_view name) override;
    bool keepAs(std::u16string_view name, std::u16string_view copy) override;
    bool same(std::u16string_view a, std::u16string_view b) const override;
    std::string shown(std::u16string_view name) const override;

    struct File {
        std::string bytes;
        std::int64_t changed = 0;
        bool readable = true;
    };
    std::map<std::u16string, File, std::less<>> files;
    bool full = false;  // while set, every save and copy fails as on a full disk

private:
    std::int64_t clock_ = 0;
};

}  // namespace kel
