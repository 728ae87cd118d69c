// Paths no string can hold: every conversion answers nil (or fails with an error), never an
// empty path (the current folder) or one cut short at a NUL (another file).

#include <Foundation/Foundation.h>

#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// "a" followed by a lone high surrogate: text with no UTF-8 form.
NSString loneSurrogate() {
    const UniChar units[] = {u'a', 0xD800};
    return NSString::bridgeTransfer(CFStringCreateWithCharacters(nullptr, units, 2));
}

TEST(Paths, OnlyTextThatCanNameAFileHasAFileSystemRepresentation) {
    const struct {
        const char* what;
        NSString text;
        const char* bytes; // nullptr: no path can be this text
    } cases[] = {
        {"a path", "/tmp/User Presets", "/tmp/User Presets"},
        {"letters beyond ASCII", "/tmp/Gr\u00fc\u00dfe \u00b7 2", "/tmp/Gr\u00fc\u00dfe \u00b7 2"},
        {"nil", NSString(), nullptr},
        {"not UTF-8 (nil)", NSString(std::string_view("/tmp/bad\xffname")), nullptr},
        {"empty", NSString(""), nullptr},
        {"a U+0000", NSString(std::string_view("/tmp/a\0/../../x", 15)), nullptr},
        {"a lone surrogate", loneSurrogate(), nullptr},
    };
    for (const auto& c : cases) {
        const char* bytes = c.text.fileSystemRepresentation();
        const NSURL url = NSURL::fileURLWithPath(c.text, false);
        if (c.bytes) {
            EXPECT_STREQ(bytes, c.bytes) << c.what;
            EXPECT_STREQ(url.fileSystemRepresentation(), c.bytes) << c.what;
        } else {
            EXPECT_EQ(bytes, nullptr) << c.what;
            // Not the current folder, not "/tmp/a".
            EXPECT_FALSE(url) << c.what;
            EXPECT_FALSE(NSURL::fileURLWithPath(c.text)) << c.what;
        }
    }
    // Text is kept whole: the U+0000 is not where the string ends.
    EXPECT_EQ(NSString(std::string_view("a\0b", 3)).stdString(), std::string("a\0b", 3));
}

TEST(Paths, PathMethodsOfNilOrUnencodableTextAreNil) {
    const NSString home = "/home/u";
    for (const NSString& s : {NSString(), loneSurrogate()}) {
        EXPECT_FALSE(s.lastPathComponent());
        EXPECT_FALSE(s.pathExtension());
        EXPECT_FALSE(s.stringByDeletingPathExtension());
        EXPECT_FALSE(s.stringByDeletingLastPathComponent());
        EXPECT_FALSE(s.stringByAppendingPathComponent("Library")); // not "Library"
        EXPECT_FALSE(s.stringByAppendingPathExtension("aupreset"));
        EXPECT_FALSE(s.stringByStandardizingPath());
        EXPECT_FALSE(home.stringByAppendingPathComponent(s)); // not "/home/u"
        EXPECT_FALSE(home.stringByAppendingPathExtension(s));
    }
    // A component holding U+0000 stays whole, so no path can be made of the result.
    const NSString joined =
        home.stringByAppendingPathComponent(NSString(std::string_view("x\0/../../etc", 12)));
    EXPECT_EQ(joined.length(), 20u);
    EXPECT_EQ(joined.fileSystemRepresentation(), nullptr);
}

TEST(Paths, UrlsKeepPathsThatAreNotTextByteForByte) {
    const NSURL folder =
        NSURL::fileURLWithFileSystemRepresentation("/tmp/Caf\xe9", true, nullptr); // Latin-1
    ASSERT_TRUE(folder);
    EXPECT_STREQ(folder.fileSystemRepresentation(), "/tmp/Caf\xe9");
    EXPECT_FALSE(folder.path()); // a string cannot hold it
    EXPECT_FALSE(folder.lastPathComponent());

    const NSURL file = folder.URLByAppendingPathComponent("Warm.aupreset", false);
    EXPECT_STREQ(file.fileSystemRepresentation(), "/tmp/Caf\xe9/Warm.aupreset");
    EXPECT_EQ(file.lastPathComponent(), NSString("Warm.aupreset"));
    EXPECT_STREQ(file.URLByDeletingPathExtension().fileSystemRepresentation(), "/tmp/Caf\xe9/Warm");
    EXPECT_STREQ(file.URLByDeletingLastPathComponent().fileSystemRepresentation(), "/tmp/Caf\xe9");
    EXPECT_STREQ(folder.URLByAppendingPathComponent("x/../..")
                     .URLByStandardizingPath()
                     .fileSystemRepresentation(),
                 "/tmp");
    EXPECT_EQ(folder.absoluteString(), NSString("file:///tmp/Caf%E9/"));

    const NSURL relative = NSURL::fileURLWithFileSystemRepresentation("bad\xffname", false, folder);
    EXPECT_STREQ(relative.fileSystemRepresentation(), "/tmp/Caf\xe9/bad\xffname");

    // What no URL can be: nothing, or an argument no path can be.
    EXPECT_FALSE(NSURL::fileURLWithFileSystemRepresentation(nullptr, false, nullptr));
    EXPECT_FALSE(NSURL::fileURLWithFileSystemRepresentation("", false, nullptr));
    EXPECT_FALSE(folder.URLByAppendingPathComponent(NSString(), false));
    EXPECT_FALSE(folder.URLByAppendingPathComponent(loneSurrogate()));
    EXPECT_FALSE(folder.URLByAppendingPathExtension(NSString()));
    EXPECT_EQ(NSURL().fileSystemRepresentation(), nullptr);
}

class PathFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/appkit-paths-XXXXXX";
        root = mkdtemp(pattern);
        if (const char* home = std::getenv("HOME")) {
            savedHome = home;
        }
        char* cwd = getcwd(nullptr, 0);
        savedDirectory = cwd;
        std::free(cwd);
        // Whatever a call makes in "the current folder" shows here.
        std::filesystem::create_directory(root + "/cwd");
        ASSERT_EQ(chdir((root + "/cwd").c_str()), 0);
    }
    void TearDown() override {
        EXPECT_TRUE(std::filesystem::is_empty(root + "/cwd"));
        chdir(savedDirectory.c_str());
        setenv("HOME", savedHome.c_str(), 1);
        std::filesystem::remove_all(root);
    }
    NSURL url(const std::string& bytes) const {
        return NSURL::fileURLWithFileSystemRepresentation((root + "/" + bytes).c_str(), false,
                                                          nullptr);
    }
    std::string root, savedHome, savedDirectory;
};

TEST_F(PathFiles, FilesWhoseNamesAreNotTextAreReachedByTheirUrlsOnly) {
    std::ofstream(root + "/bad\xffname.aupreset") << "12345";
    std::ofstream(root + "/good.aupreset") << "";
    NSError error;
    EXPECT_EQ(NSData::dataWithContentsOfURL(url("bad\xffname.aupreset"), 0, &error).length(), 5u);
    NSHandle size;
    ASSERT_TRUE(url("bad\xffname.aupreset").getResourceValue(&size, NSURLFileSizeKey, &error));
    EXPECT_EQ(NSNumber::cast(size).longLongValue(), 5);
    NSHandle name;
    EXPECT_FALSE(url("bad\xffname.aupreset").getResourceValue(&name, NSURLNameKey, &error));
    EXPECT_EQ(error.code(), EILSEQ);
    // The listing holds no name a string cannot show, and no URL of the current folder.
    const NSArray entries = NSFileManager::defaultManager()->contentsOfDirectoryAtURL(
        NSURL::fileURLWithPath(NSString(std::string_view(root)), true), NSArray(), 0, &error);
    std::vector<std::string> listed;
    for (const NSHandle& entry : entries) {
        listed.push_back(NSURL::cast(entry).fileSystemRepresentation());
    }
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{root + "/cwd", root + "/good.aupreset"}));
    // An error about the file says what failed, without a name it cannot quote.
    EXPECT_FALSE(NSData::dataWithContentsOfURL(url("gone\xff"), 0, &error));
    EXPECT_EQ(error.localizedDescription(),
              NSString("The file couldn\u2019t be opened: No such file or directory"));
}

TEST_F(PathFiles, NilUrlsNameNoFile) {
    NSFileManager* manager = NSFileManager::defaultManager();
    NSError error;
    EXPECT_FALSE(manager->createDirectoryAtURL(NSURL(), true, NSDictionary(), &error));
    EXPECT_EQ(error.localizedDescription(),
              NSString("The file couldn\u2019t be created: No such file or directory"));
    EXPECT_FALSE(NSData::dataWithBytes("x", 1).writeToURL(NSURL(), NSDataWritingAtomic, &error));
    EXPECT_FALSE(manager->contentsOfDirectoryAtURL(NSURL(), NSArray(), 0, &error));
    EXPECT_FALSE(NSFileHandle::fileHandleForReadingFromURL(NSURL(), &error));
    EXPECT_FALSE(manager->removeItemAtURL(NSURL(), &error));
    EXPECT_FALSE(manager->fileExistsAtPath(NSString()));
    EXPECT_FALSE(manager->fileExistsAtPath(""));
    NSHandle value;
    EXPECT_FALSE(NSURL().getResourceValue(&value, NSURLIsDirectoryKey, &error));
    // The current folder stays empty (checked after each test).
}

TEST_F(PathFiles, AHomeThatIsNotTextHasNoLibraryFolder) {
    std::filesystem::create_directory(root + "/bad\xff");
    setenv("HOME", (root + "/bad\xff").c_str(), 1);
    EXPECT_FALSE(NSHomeDirectory());
    EXPECT_EQ(NSFileManager::defaultManager()
                  ->URLsForDirectory(NSLibraryDirectory, NSUserDomainMask)
                  .count(),
              0u);
    EXPECT_FALSE(NSString("~/Library").stringByStandardizingPath());
    // Not "./Library/Audio/Presets/…": nothing is made anywhere.
    const NSURL library = NSURL::cast(NSFileManager::defaultManager()
                                          ->URLsForDirectory(NSLibraryDirectory, NSUserDomainMask)
                                          .firstObject());
    EXPECT_FALSE(NSFileManager::defaultManager()->createDirectoryAtURL(
        library.URLByAppendingPathComponent("Audio/Presets"), true, NSDictionary(), nullptr));
    EXPECT_TRUE(std::filesystem::is_empty(root + "/bad\xff"));
}

} // namespace
