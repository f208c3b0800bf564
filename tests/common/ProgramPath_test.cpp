#include "common/ProgramPath.h"

#include "links/PresetRules.h"
#include "settings/ReadmeFile.h"
#include "store/Database.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

/// Sets an environment variable for one test and puts the old value back after it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        set(value);
    }
    ~ScopedEnv() { set(old_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void set(const std::optional<std::string>& value) {
#ifdef _WIN32
        _putenv_s(name_, value ? value->c_str() : ""); // an empty value removes it
#else
        if (value)
            ::setenv(name_, value->c_str(), 1);
        else
            ::unsetenv(name_);
#endif
    }
    const char* name_;
    std::optional<std::string> old_;
};

void touch(const fs::path& file, const std::string& text = {}) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A scratch tree with a home folder; the program's folder is chosen per test.
class ProgramFolders : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        root = fs::temp_directory_path() / ("quarrion-folders-" + std::to_string(random()));
        home = root / "home";
        fs::create_directories(home);
        constant::setPortableFolder({});
    }
    void TearDown() override {
        constant::setPortableFolder({});
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    /// A program folder as the build lays it out (images/ beside the executable).
    fs::path buildLayout() {
        const fs::path self = root / "build" / "program";
        fs::create_directories(self / "images");
        constant::setSelfPath(self);
        return self;
    }
    /// An installed copy: bin/ holds only the executable, share/quarrion/ the shipped files.
    fs::path installedLayout() {
        fs::create_directories(root / "usr" / "share" / "quarrion" / "images");
        const fs::path self = root / "usr" / "bin";
        fs::create_directories(self);
        constant::setSelfPath(self);
        return self;
    }

    /// HOME is the scratch home; XDG_DATA_HOME is `xdg`, or unset.
    void environment(std::optional<std::string> xdg) {
        homeEnv.emplace("HOME", home.string());
        xdgEnv.emplace("XDG_DATA_HOME", std::move(xdg));
    }

    fs::path root, home;
    std::optional<ScopedEnv> homeEnv, xdgEnv;
};

} // namespace

#ifdef _WIN32
// Windows copies are always portable, wherever they were unpacked.
TEST_F(ProgramFolders, WindowsKeepsEverythingBesideTheExecutable) {
    environment((root / "xdg").string());
    for (bool installed : {false, true}) {
        const fs::path self = installed ? installedLayout() : buildLayout();
        EXPECT_TRUE(constant::isPortable());
        EXPECT_EQ(constant::dataFolder(), self);
        EXPECT_EQ(constant::shareFolder(), self);
    }
}
#else
TEST_F(ProgramFolders, TheBuildsFolderKeepsNoData) {
    environment((root / "xdg").string());
    const fs::path self = buildLayout();
    EXPECT_FALSE(constant::isPortable());
    EXPECT_EQ(constant::dataFolder(), root / "xdg" / "Quarrion");
    EXPECT_TRUE(fs::is_directory(root / "xdg" / "Quarrion")) << "made on demand";
    EXPECT_EQ(constant::dataFile("system.db"), root / "xdg" / "Quarrion" / "system.db");
    EXPECT_EQ(constant::shareFolder(), self);
    EXPECT_EQ(constant::shareFile("images/Template.html"), self / "images" / "Template.html");
}

TEST_F(ProgramFolders, AnInstalledCopyReadsItsShareFolder) {
    environment(std::nullopt);
    installedLayout();
    EXPECT_EQ(constant::shareFolder(), root / "usr" / "share" / "quarrion");
    EXPECT_EQ(constant::dataFolder(), home / ".local" / "share" / "Quarrion");
}

TEST_F(ProgramFolders, ARelativeXdgDataHomeIsIgnored) {
    environment("relative/data");
    buildLayout();
    EXPECT_EQ(constant::dataFolder(), home / ".local" / "share" / "Quarrion");
}

TEST_F(ProgramFolders, APortableFolderKeepsEverythingBesideTheExecutable) {
    environment((root / "xdg").string());
    struct Case {
        const char* marker;
        bool file;
        bool portable;
    };
    for (const Case& c : {Case{"portable", true, true}, Case{"portable", false, true}, Case{"system.db", true, true},
                          Case{"system.db", false, false}}) {
        SCOPED_TRACE(std::string(c.marker) + (c.file ? " file" : " folder"));
        const fs::path self = installedLayout();
        if (c.file)
            touch(self / c.marker);
        else
            fs::create_directories(self / c.marker);
        EXPECT_EQ(constant::isPortable(), c.portable);
        EXPECT_EQ(constant::dataFolder(), c.portable ? self : root / "xdg" / "Quarrion");
        EXPECT_EQ(constant::shareFolder(), c.portable ? self : root / "usr" / "share" / "quarrion");
        fs::remove_all(root / "usr");
    }
}

TEST_F(ProgramFolders, ADataFolderThatCannotBeMadeFailsTheDatabaseOpen) {
    touch(root / "not-a-folder");
    environment((root / "not-a-folder").string());
    buildLayout();
    EXPECT_EQ(constant::dataFolder(), root / "not-a-folder" / "Quarrion");
    const std::optional<std::string> error =
        publicMethods::initDatabase(links::presetRules(), links::earlierPresetRules());
    EXPECT_TRUE(error.has_value());
}

TEST_F(ProgramFolders, AnInstalledReadmeIsRetiredInTheDataFolder) {
    environment((root / "xdg").string());
    installedLayout();
    const fs::path shipped = root / "usr" / "share" / "quarrion" / "readme.txt";
    touch(shipped, "notes");
    EXPECT_EQ(readmeText::readmePath(), shipped);
    EXPECT_TRUE(readmeText::readmeExists());

    ASSERT_TRUE(readmeText::retireReadme());
    EXPECT_EQ(read(shipped), "notes") << "the shipped file is left alone";
    EXPECT_EQ(read(root / "xdg" / "Quarrion" / "meread.txt"), "notes");
    EXPECT_FALSE(readmeText::readmeExists()) << "the next start shows no read-me";
    EXPECT_FALSE(fs::exists(root / "xdg" / "Quarrion" / "meread.txt.part"));
    touch(root / "xdg" / "Quarrion" / "meread.txt", "older");
    ASSERT_TRUE(readmeText::retireReadme());
    EXPECT_EQ(read(root / "xdg" / "Quarrion" / "meread.txt"), "notes") << "the newer choice replaces the older";
}

#endif

TEST_F(ProgramFolders, APortableReadmeIsRenamed) {
    environment((root / "xdg").string());
    const fs::path self = buildLayout();
    touch(self / "portable");
    touch(self / "readme.txt", "notes");
    ASSERT_TRUE(readmeText::retireReadme());
    EXPECT_FALSE(fs::exists(self / "readme.txt"));
    EXPECT_EQ(read(self / "meread.txt"), "notes");
    EXPECT_FALSE(readmeText::readmeExists());
    EXPECT_FALSE(fs::exists(root / "xdg"));
}
