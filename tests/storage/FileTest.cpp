/*
 * Exercises a file as a path, as a stream and as a directory entry, then the free functions that
 * read and write raw values on a standard stream. Cases that touch the disk own a sandbox folder
 * and build their paths from it. The order of checks inside a case matters, because opening,
 * reading and seeking carry one stream position from one check to the next.
 */
#include "storage/File.h"

#include "storage/RawStreams.h"
#include "support/Sandbox.h"

#include <ctime>
#include <sstream>

#include <gtest/gtest.h>

namespace velk {
namespace {

using namespace std::string_literals;

TEST(File, SplitsItsNameAtTheLastDot) {
    struct Case {
        const char *path, *baseName, *extension;
    };
    const Case cases[] = {
        {"C:/a.b/take.one.wav", "take.one", "wav"}, {"a.b/readme", "readme", ""}, {".cfg", "", "cfg"}};
    for (const auto& [path, baseName, extension] : cases) {
        File file(path);
        EXPECT_EQ(file.getBaseName(), baseName);
        EXPECT_EQ(file.getExtension(), extension);
        file.setExtension("txt");
        EXPECT_EQ(file.getName(), baseName + ".txt"s);
    }
}

TEST(File, TakesTheFirstFreeNumber) {
    const test::Sandbox sandbox;
    for (const char* taken : {"Preset 1.xml", "v1.5 take 1.xml", "1.xml"}) sandbox.write(taken, "");

    // The lowest free number is taken, while folder and extension come from the file itself, so
    // the .txt after the # is dropped. A pattern without # yields a bare number: 1.xml is taken,
    // so "none" gives 2.xml.
    const std::pair<const char*, const char*> cases[] = {{"Preset #", "Preset 2.xml"},
                                                         {"Preset #.txt", "Preset 2.xml"},
                                                         {"v1.5 take #", "v1.5 take 2.xml"},
                                                         {"none", "2.xml"}};
    for (const auto& [pattern, name] : cases) {
        File file(sandbox.getPath("x.xml"));
        file.makeUnique(pattern);
        EXPECT_EQ(file, File(sandbox.getPath(name))) << file.getPath();
    }
}

TEST(File, TellsItsSizeAndAge) {
    const test::Sandbox sandbox;
    // Exactly 1024 is still shown in bytes, and 1536 / 1024 gives 1.5 kB.
    const std::pair<int, const char*> cases[] = {{1024, "1024.0 bytes"}, {1536, "1.5 kB"}, {(1 << 20) + 1, "1.0 MB"}};
    for (const auto& [size, text] : cases)
        EXPECT_EQ(File(sandbox.write("file", std::string(size, 'x'))).getSizeText(), text);

    const auto written = File(sandbox.getPath("file")).getModificationTime();
    EXPECT_NEAR(static_cast<double>(written), static_cast<double>(std::time(nullptr)), 3600);

    const File missing(sandbox.getPath("missing"));
    EXPECT_EQ(missing.getSizeText(), "0.0 bytes");
    EXPECT_EQ(missing.getModificationTime(), 0U);
}

TEST(File, IsCreatedAndOpenedWithoutLosingBytes) {
    const test::Sandbox sandbox;
    File file(sandbox.getPath("ñew"));
    EXPECT_FALSE(file.openRead());
    ASSERT_TRUE(file.open(false));
    writeString(*file.getStream(), "a\nb");
    file.close();

    EXPECT_FALSE(file.create());
    // Opening a file that exists must keep its content, or readAll below would come back empty.
    EXPECT_TRUE(file.open(false));
    EXPECT_EQ(file.readAll(), "a\nb");
}

TEST(File, ReadsLittleEndianValuesAndReportsAShortRead) {
    const test::Sandbox sandbox;
    File file(sandbox.write("file", "RIFFdata\x34\x12name\0end"s));
    std::int16_t word = 0;
    EXPECT_FALSE(file.readShort(word));
    EXPECT_EQ(file.getPosition(), -1);

    ASSERT_TRUE(file.openRead());
    EXPECT_TRUE(file.expect("RIFF"));
    // A failed comparison still consumes its four bytes: this one passes over "data", so the next
    // read starts at 0x34.
    EXPECT_FALSE(file.expect("fmt "));
    EXPECT_TRUE(file.readShort(word));
    EXPECT_EQ(word, 0x1234);
    // The copy shares the open stream, so reading through it moves file past "name" and its zero
    // to offset 15. Three bytes are left there, too few for readLong.
    EXPECT_EQ(File(file).readString(), "name");
    const auto position = file.getPosition();

    std::int32_t tooLong = 0;
    EXPECT_FALSE(file.readLong(tooLong));
    file.seek(position);
    EXPECT_EQ(file.readString(), "end");
}

TEST(File, AFailedWriteLeavesTheOldFileWholeAndNothingElse) {
    const test::Sandbox sandbox;
    File file(sandbox.write("folder/bank.xml", "old"));
    ASSERT_TRUE(file.openRead());  // An open file cannot be replaced.
    EXPECT_FALSE(file.writeAll("new"));
    EXPECT_EQ(file.readAll(), "old");

    std::vector<File> files;
    // A single entry shows that the refused write left no second file behind.
    EXPECT_EQ(file.getFolder().listFiles(files), 1);

    file.close();
    EXPECT_TRUE(file.writeAll("new"));
    EXPECT_EQ(file.readAll(), "new");
    EXPECT_FALSE(File(sandbox.getPath("missing/bank.xml")).writeAll("new"));
}

TEST(RawStreams, CarryValuesAsTheyLieInMemory) {
    std::stringstream stream;
    writeShort(stream, 0xFF01);
    writeLong(stream, -2);
    writeFloat(stream, 1.0f);
    writeString(stream, "a b\0c"s);
    // The split before "a b" is needed, since a is a hex digit and would be taken into the escape
    // \x3F.
    EXPECT_EQ(stream.str(), "\x01\xFF"
                            "\xFE\xFF\xFF\xFF"
                            "\0\0\x80\x3F"
                            "a b\0c"s);

    EXPECT_EQ(readShort(stream), 0xFF01);
    EXPECT_EQ(readLong(stream), -2);
    EXPECT_EQ(readFloat(stream), 1.0f);
    // Reading drops the space and ends at the zero, although writing kept both.
    EXPECT_EQ(readString(stream), "ab");
    // The one byte left fills the lowest byte of the value, and the stream then fails.
    EXPECT_EQ(readLong(stream), 'c');
    EXPECT_TRUE(stream.fail());
}

}  // namespace
}  // namespace velk
