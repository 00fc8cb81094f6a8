/*
 * Checks how settings are read from lines of text and from a file, and how the paths beside the
 * program are put together. ApplyConfigLines is tested on lists of lines alone; ReadConfigSettings
 * is then tested on real bytes, where line ends, NULs, overlong lines and the size cap matter. In
 * both, the result starts from the given defaults, and a line changes only the setting it names.
 */
#include "output/config_file.h"
#include "output/program_paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orvanta {
namespace {

// The empty optional means that no line has spoken about the screenshot, which differs from a line
// that hides it.
const ConfigSettings Defaults{"/opt/orvanta/", std::nullopt};

ConfigSettings Settings(const QString &imagePath, std::optional<bool> visible = std::nullopt)
{
    return {imagePath, visible};
}

// The bytes of a literal, NULs included.
template <std::size_t N> QByteArray Bytes(const char (&text)[N])
{
    // N counts the terminator that the compiler adds, hence N - 1. Passing the length keeps the
    // bytes after an inner NUL, where a plain conversion would stop.
    return {text, N - 1};
}

TEST(ApplyConfigLines, ClassifiesLinesAndReadsTheTwoKeys)
{
    struct Case
    {
        const char *name = nullptr;
        QStringList lines;
        ConfigSettings expected;
    };
    // Only blanks are trimmed around key and value, so a tab beside the key makes it unknown and a
    // tab in the value stays. For SCREENSHOT every value but yes, in any case, gives false, even
    // an empty one; an unknown key leaves the defaults alone.
    const Case cases[] = {
        {"no lines", {}, Defaults},
        {"comments, empty lines and blanks change nothing",
         {"# IMAGE_PATH=/x/", "", "   ", "\t"},
         Defaults},
        {"key in any case, blanks around the =; the path keeps its case",
         {"image_path = /home/ham/Shots/ "},
         Settings("/home/ham/Shots/")},
        {"no trailing separator is kept as written",
         {"IMAGE_PATH=/srv/shots"},
         Settings("/srv/shots")},
        {"empty value empties the prefix", {"IMAGE_PATH="}, Settings("")},
        {"a further = belongs to the value", {"IMAGE_PATH=/a=b/"}, Settings("/a=b/")},
        {"text after the value, # included, is the value",
         {"IMAGE_PATH=/x/ # remark"},
         Settings("/x/ # remark")},
        {"tabs in the value stay, only blanks are trimmed",
         {"IMAGE_PATH= \t/x/\t "},
         Settings("\t/x/\t")},
        {"a tab before the = stays in the key", {"IMAGE_PATH\t=/x/"}, Defaults},
        {"blanks before # make no comment, but the key is wrong", {"  #IMAGE_PATH=/x/"}, Defaults},
        {"an empty key", {"=/x/"}, Defaults},
        {"an unknown key", {"IMAGE_FOLDER=/x/"}, Defaults},
        {"the key alone, without =, after a setting",
         {"IMAGE_PATH=/first/", "IMAGE_PATH"},
         Settings("/first/")},
        {"last one wins", {"IMAGE_PATH=/first/", "IMAGE_PATH=/second/"}, Settings("/second/")},
        {"screenshot = yes in small letters shows",
         {"screenshot = yes"},
         Settings("/opt/orvanta/", true)},
        {"SCREENSHOT=NO hides", {"SCREENSHOT=NO"}, Settings("/opt/orvanta/", false)},
        {"SCREENSHOT=TRUE hides", {"SCREENSHOT=TRUE"}, Settings("/opt/orvanta/", false)},
        {"SCREENSHOT=1 hides", {"SCREENSHOT=1"}, Settings("/opt/orvanta/", false)},
        {"SCREENSHOT= hides", {"SCREENSHOT="}, Settings("/opt/orvanta/", false)},
        {"SCREENSHOT=YES # remark hides",
         {"SCREENSHOT=YES # remark"},
         Settings("/opt/orvanta/", false)},
        {"YES then NO hides",
         {"SCREENSHOT=YES", "SCREENSHOT=NO"},
         Settings("/opt/orvanta/", false)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts afresh from Defaults, so nothing carries over from the case before.
        const ConfigSettings got = ApplyConfigLines(Defaults, c.lines);
        EXPECT_EQ(got.imagePath, c.expected.imagePath);
        EXPECT_EQ(got.screenshotVisible, c.expected.screenshotVisible);
    }
}

class ConfigFile : public testing::Test
{
  protected:
    // Each test gets a new fixture and so an empty folder: no conf.ini exists until write is
    // called.
    QTemporaryDir dir;
    QString path() const { return ConfigFilePath(dir.path()); }

    // A failed ASSERT in here leaves only this helper, not the test that called it.
    void write(const QByteArray &bytes) const
    {
        QFile file(path());
        // WriteOnly empties an existing file, so a short case keeps no bytes of a longer one
        // before it. The file is closed when the function returns, which flushes it before it is
        // read.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
};

TEST_F(ConfigFile, ReadsTheFileOverTheDefaults)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        ConfigSettings expected;
    };
    // In the NUL case /x/ and NO are the only settings that count: the later /cut line and the
    // SCREENSHOT line with a NUL in its key are dropped whole, not cut at the NUL. An overlong
    // line is likewise dropped rather than shortened, and reading goes on with the line after it.
    const Case cases[] = {
        {"empty file", "", Defaults},
        {"CR LF lines, the last without a line end",
         "# shots\r\nIMAGE_PATH=/srv/Shots/\r\nSCREENSHOT=yes", Settings("/srv/Shots/", true)},
        {"LF-only lines: no CR in the value", "SCREENSHOT=YES\nIMAGE_PATH=/srv/x/\n",
         Settings("/srv/x/", true)},
        {"a CR before LF is not part of the value", "SCREENSHOT=YES\r\n",
         Settings("/opt/orvanta/", true)},
        {"a line holding a NUL matches no key; the others count",
         Bytes("IMAGE_PATH=/x/\n\0\x01\xff\nSCREENSHOT=NO\nIMAGE_PATH=/cut\0/\nSCREENSHOT\0=YES\n"),
         Settings("/x/", false)},
        {"a line too long to be a setting is passed over",
         "IMAGE_PATH=/kept/\nIMAGE_PATH=/" + QByteArray(MaxConfigLineBytes, 'a') +
             "/\nSCREENSHOT=NO\n",
         Settings("/kept/", false)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        write(c.bytes);
        EXPECT_EQ(ReadConfigSettings(path(), Defaults), c.expected);
    }
}

TEST_F(ConfigFile, MissingFileOrFolderGivesTheDefaults)
{
    EXPECT_EQ(ReadConfigSettings(path(), Defaults), Defaults);
    // A folder with the file's name exists but cannot be read as a file, which must count the same
    // as a missing one.
    ASSERT_TRUE(QDir(dir.path()).mkdir("conf.ini"));
    EXPECT_EQ(ReadConfigSettings(path(), Defaults), Defaults);
}

TEST_F(ConfigFile, ReadingStopsAtTheSizeCapKeepingWhatWasRead)
{
    QByteArray bytes = "IMAGE_PATH=/early/\n";
    // The filler ends at least 1000 bytes past the cap, so the second IMAGE_PATH lies wholly
    // beyond it.
    while (bytes.size() < MaxConfigFileBytes + 1000) {
        bytes += "# filler line of a large configuration file\n";
    }
    bytes += "IMAGE_PATH=/beyond/the/cap/\n";
    write(bytes);
    // As the last setting wins, reading on past the cap would give the other path here.
    EXPECT_EQ(ReadConfigSettings(path(), Defaults).imagePath, "/early/");
}

TEST(ProgramPaths, JoinTheFolderWithTheSeparator)
{
    const QString folder = "/opt/orvanta";
    const QString sep = QDir::separator();
    // Expected values are built with the platform's separator, so the test also holds where that
    // is a backslash.
    const QString native = QDir::toNativeSeparators(folder);
    EXPECT_EQ(DefaultImagePath(folder), native + sep);
    EXPECT_EQ(ConfigFilePath(folder), native + sep + "conf.ini");
    EXPECT_EQ(ReportFilePath(folder), native + sep + "orvanta_tlm.txt");
}

} // namespace
} // namespace orvanta
