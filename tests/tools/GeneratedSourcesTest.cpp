/*
 * Compiles small books from text held in memory, has writeGeneratedSources put BookTables.cpp and
 * resources.txt into a temporary folder, and checks the files and the diagnostics. The strongest
 * check is a round trip: the tables are built into a program of their own, whose dump must equal
 * the dump of the book in memory. Other tests run the writer again over its earlier output, or put
 * a file or folder in its way. They expect the two outputs to be treated as a pair, so that a
 * failure with one leaves the other as it was.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "tests/support/TempFolder.h"
#include "tests/tools/BookDump.h"
#include "tools/compiler/BookCompiler.h"

namespace velmora {
namespace {

using test::readFile;
using test::TempFolder;

// Strings that a careless generator would garble: quotes, backslashes, trigraph-like runs,
// an octal escape followed by digits, bytes outside ASCII and control characters. (The
// question marks are split across literals here so that this file holds no trigraph either.)
const std::string kTrickyBook = std::string(
    "[book]\n"
    "title: \"Who?"
    "? said \\\"no\\\" ?"
    "?= \"\n"
    "author: \xC3\xA9t\xC3\xA9 \x01\x7F end\n"
    "[pictures]\n"
    "0 1100 a.bmp alt: \"a \\ \"b\" ?"
    "?= \xC3\xA9\"\n"
    "1 1100 a.bmp\n"
    "[sounds]\n"
    "0 TONE tone.wav\n"
    "[variable 5]\n"
    "name: Character\n"
    "values: \\0 | 7\\x41 | ?"
    "?/\n"
    "[variable 6]\n"
    "kind: pictures\n"
    "values: 1 | 0\n"
    "[variable 7]\n"
    "kind: number\n"
    "count: 9\n"
    "minimum: -3\n"
    "[restart 2]\n"
    "paragraph: 40\n"
    "name: back \"home\"\n"
    "[paragraph 1]\n"
    "<M \"a\\b?"
    "?!\" 2> 0123 \xE2\x80\x94 <G>\n"
    "[paragraph 3]\n");

// Returns the compiled book, or null when compiling gave none. The ASSERT macros return without a
// value and so cannot be used in this function, which is why each caller asserts the pointer
// before using it. File checks are off because the pictures and sounds named in the text do not
// exist under /books/tricky.
std::unique_ptr<CompiledBook> compileTricky() {
    CompileResult result =
        compileBookText(kTrickyBook, "/books/tricky", "book.txt", {.checkFiles = false});
    EXPECT_TRUE(result.ok());
    return std::move(result.book);
}

TEST(GeneratedSources, TablesCompileToTheSameBook) {
    const auto compiled = compileTricky();
    ASSERT_TRUE(compiled);
    TempFolder folder;
    std::vector<Diagnostic> diagnostics;
    ASSERT_TRUE(writeGeneratedSources(*compiled, folder.path(), diagnostics));
    EXPECT_TRUE(diagnostics.empty());

    // This program prints the book held in the tables through the same dumpBook that gives the
    // expected text below, so any difference comes from the tables.
    folder.write("main.cpp",
                 "#include <iostream>\n#include \"story/CompiledInBook.h\"\n"
                 "#include \"tests/tools/BookDump.h\"\n"
                 "int main() { velmora::test::dumpBook(std::cout, velmora::compiledInBook()); }\n");
    const std::string program = (folder.path() / "dump").string();
    // With -Werror, a mere warning about the generated code fails the test. Only the two .cpp
    // files are given and no library is linked, so whatever dumpBook and the tables need must be
    // defined in headers or in those files.
    const std::string build = "c++ -std=c++20 -Wall -Wextra -Werror -I" VELMORA_SOURCE_DIR " " +
                              (folder.path() / "BookTables.cpp").string() + " " +
                              (folder.path() / "main.cpp").string() + " -o " + program;
    // The skip comes after the writer has run, so its result and its diagnostics are checked even
    // where there is no compiler.
    if (std::system("c++ --version > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no C++ compiler on the path";
    }
    ASSERT_EQ(std::system(build.c_str()), 0) << build;
    ASSERT_EQ(std::system((program + " > " + program + ".txt").c_str()), 0);

    std::ostringstream expected;
    test::dumpBook(expected, compiled->book());
    EXPECT_EQ(readFile(program + ".txt"), expected.str());
}

TEST(GeneratedSources, ResourceListNamesEachBitmapAndWaveOnce) {
    const auto compiled = compileTricky();
    ASSERT_TRUE(compiled);
    TempFolder folder;
    std::vector<Diagnostic> diagnostics;
    ASSERT_TRUE(writeGeneratedSources(*compiled, folder.path(), diagnostics));
    // Pictures 0 and 1 both name resource 1100 and a.bmp, yet give one line. The relative file
    // names are joined to the folder passed to compileBookText.
    EXPECT_EQ(readFile(folder.path() / "resources.txt"),
              "bitmap 1100 /books/tricky/a.bmp\nwave TONE /books/tricky/tone.wav\n");
}

TEST(GeneratedSources, UnchangedFilesAreNotWrittenAgain) {
    const auto compiled = compileTricky();
    ASSERT_TRUE(compiled);
    TempFolder folder;
    std::vector<Diagnostic> diagnostics;
    ASSERT_TRUE(writeGeneratedSources(*compiled, folder.path(), diagnostics));
    const auto tables = folder.path() / "BookTables.cpp";
    const auto resources = folder.path() / "resources.txt";
    // Dating both files an hour back makes a rewrite visible: it would set the current time, which
    // cannot be confused with this one however coarse the file system's clock is.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(tables, old);
    std::filesystem::last_write_time(resources, old);

    ASSERT_TRUE(writeGeneratedSources(*compiled, folder.path(), diagnostics));
    EXPECT_EQ(std::filesystem::last_write_time(tables), old);
    EXPECT_EQ(std::filesystem::last_write_time(resources), old);

    // This book has different text and neither pictures nor sounds, so the contents of both
    // outputs change and both must be written.
    CompileResult other = compileBookText("[paragraph 1]\nnew words\n", "/books/tricky", "book.txt",
                                          {.checkFiles = false});
    ASSERT_TRUE(other.ok());
    ASSERT_TRUE(writeGeneratedSources(*other.book, folder.path(), diagnostics));
    EXPECT_NE(std::filesystem::last_write_time(tables), old);
    EXPECT_NE(std::filesystem::last_write_time(resources), old);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "BookTables.cpp.tmp"));
}

TEST(GeneratedSources, UnwritableFolderIsADiagnostic) {
    const auto compiled = compileTricky();
    ASSERT_TRUE(compiled);
    TempFolder folder;
    // A regular file stands where a parent folder is needed, so "file/out" cannot be created. The
    // end of the expected message is the system's own error text.
    folder.write("file", "in the way");
    std::vector<Diagnostic> diagnostics;
    EXPECT_FALSE(writeGeneratedSources(*compiled, folder.path() / "file" / "out", diagnostics));
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_EQ(diagnostics[0].toString(), (folder.path() / "file" / "out").string() +
                                             ": cannot create the folder: Not a directory");
}

TEST(GeneratedSources, AFileThatCannotBeWrittenLeavesBothFilesAsTheyWere) {
    const auto compiled = compileTricky();
    ASSERT_TRUE(compiled);
    TempFolder folder;
    std::vector<Diagnostic> diagnostics;
    ASSERT_TRUE(writeGeneratedSources(*compiled, folder.path(), diagnostics));
    const auto tables = folder.path() / "BookTables.cpp";
    const auto resources = folder.path() / "resources.txt";
    const std::string oldTables = readFile(tables);
    const std::string oldResources = readFile(resources);

    // Both outputs would differ for this book. That matters because files with unchanged contents
    // are not written, and the failure below would then never be reached.
    CompileResult other = compileBookText("[sounds]\n0 OTHER other.wav\n", "/books/other",
                                          "book.txt", {.checkFiles = false});
    ASSERT_TRUE(other.ok());
    // A folder under the temporary file's name makes writing the new resources.txt fail, while
    // nothing hinders BookTables.cpp.
    std::filesystem::create_directory(folder.path() / "resources.txt.tmp");
    EXPECT_FALSE(writeGeneratedSources(*other.book, folder.path(), diagnostics));
    // The vector still serves from the first write, so a size of 1 also shows that the successful
    // write added nothing.
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_EQ(diagnostics[0].toString(), (folder.path() / "resources.txt.tmp").string() +
                                             ": cannot write the file: Is a directory");
    EXPECT_EQ(readFile(tables), oldTables);
    EXPECT_EQ(readFile(resources), oldResources);
    // Neither a half-finished new table file nor a set-aside old one may stay behind after the
    // failure.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "BookTables.cpp.tmp"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "BookTables.cpp.old"));
}

TEST(GeneratedSources, AFolderInThePlaceOfAnOutputStaysAndNothingIsWritten) {
    const auto compiled = compileTricky();
    ASSERT_TRUE(compiled);
    TempFolder folder;
    // The output's name is taken by a folder with a file in it. The writer must refuse before it
    // touches either output: the file inside survives and BookTables.cpp does not appear.
    folder.write("resources.txt/kept.txt", "the author's");
    std::vector<Diagnostic> diagnostics;
    EXPECT_FALSE(writeGeneratedSources(*compiled, folder.path(), diagnostics));
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_EQ(diagnostics[0].toString(), (folder.path() / "resources.txt").string() +
                                             ": cannot replace it: it is not a regular file");
    EXPECT_EQ(readFile(folder.path() / "resources.txt" / "kept.txt"), "the author's");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "BookTables.cpp"));
}

TEST(GeneratedSources, ResourcePathsStayOneLineEach) {
    // Compiles a book as if it lay in `folder` and returns the resource list written for it. The
    // list is read into the returned string before the local `out` is destroyed. The sound's name
    // holds one backslash, x\y.wav.
    const auto list = [](const std::string& folder) {
        CompileResult result =
            compileBookText("[pictures]\n0 1100 a.bmp\n[sounds]\n0 TONE \"x\\y.wav\"\n", folder,
                            "book.txt", {.checkFiles = false});
        EXPECT_TRUE(result.ok());
        TempFolder out;
        std::vector<Diagnostic> diagnostics;
        EXPECT_TRUE(writeGeneratedSources(*result.book, out.path(), diagnostics));
        return readFile(out.path() / "resources.txt");
    };
    // Blanks stay as they are: the path runs to the end of its line.
    EXPECT_EQ(list("/books/with  blanks"),
              "bitmap 1100 /books/with  blanks/a.bmp\n"
              "wave TONE \"/books/with  blanks/x\\\\y.wav\"\n");
    // Quoting is decided path by path. Above, only the path with the backslash was quoted; here
    // the line break and the tab in the folder's name force quotes on both. They are written as \n
    // and \t, so each entry still takes one line.
    EXPECT_EQ(list("/books/two\nlines\t"),
              "bitmap 1100 \"/books/two\\nlines\\t/a.bmp\"\n"
              "wave TONE \"/books/two\\nlines\\t/x\\\\y.wav\"\n");
}

}  // namespace
}  // namespace velmora
