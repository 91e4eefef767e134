// Writes a compiled book as C++ source (BookTables.cpp) and its resource list (resources.txt).
//
// Strings are written with every byte that is not plain printable ASCII, and every quote,
// backslash and question mark, as a three-digit octal escape: such an escape never runs on
// into the next character, and no trigraph can form.
#include <fstream>
#include <sstream>

#include "tools/compiler/BookCompiler.h"

namespace velmora {

namespace {

constexpr int kNumbersPerLine = 12;

std::string cString(std::string_view text) {
    static constexpr char kOctal[] = "01234567";
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\' && c != '?') {
            out += c;
        } else {
            out += {'\\', kOctal[byte >> 6], kOctal[(byte >> 3) & 7], kOctal[byte & 7]};
        }
    }
    return out + "\"";
}

std::string cString(const char* text) {
    return cString(std::string_view(text));
}

template <typename Number>
void writeNumbers(std::ostream& out, const Number* numbers, int count) {
    for (int i = 0; i < count; ++i) {
        out << (i % kNumbersPerLine == 0 ? "\n    " : " ") << numbers[i] << ",";
    }
    out << "\n";
}

// One word of the pool per line, each with its NUL.
void writeBlock(std::ostream& out, const TextBlock& block, int index) {
    out << "const char kPool" << index << "[] =";
    std::string_view pool(block.wordPool, static_cast<std::size_t>(block.poolSize));
    if (pool.empty()) {
        out << " \"\"";
    }
    while (!pool.empty()) {
        const std::size_t end = pool.find('\0');
        out << "\n    " << cString(pool.substr(0, end)) << " \"\\000\"";
        pool.remove_prefix(end == std::string_view::npos ? pool.size() : end + 1);
    }
    out << ";\n";
    if (block.wordCount > 0) {
        out << "const std::uint16_t kOffsets" << index << "[] = {";
        writeNumbers(out, block.wordOffsets, block.wordCount);
        out << "};\n";
    }
}

void writeBlocks(std::ostream& out, const Book& book) {
    for (int i = 0; i < book.blockCount; ++i) {
        writeBlock(out, book.blocks[i], i);
    }
    if (book.blockCount == 0) {
        return;
    }
    out << "const TextBlock kBlocks[] = {\n";
    for (int i = 0; i < book.blockCount; ++i) {
        const TextBlock& block = book.blocks[i];
        out << "    {" << (block.wordCount > 0 ? "kOffsets" + std::to_string(i) : "nullptr") << ", "
            << block.wordCount << ", kPool" << i << ", " << block.poolSize << "},\n";
    }
    out << "};\n";
}

void writeParagraphs(std::ostream& out, const Book& book) {
    out << "const ParagraphEntry kParagraphs[kParagraphCount] = {\n";
    for (int i = 0; i < kParagraphCount; ++i) {
        const ParagraphEntry& entry = book.paragraphs[i];
        out << "    {" << entry.block << ", " << entry.firstWord << ", " << entry.endWord
            << "},  // " << i << "\n";
    }
    out << "};\n";
}

void writePicturesAndSounds(std::ostream& out, const Book& book) {
    if (book.pictureCount > 0) {
        out << "const PictureEntry kPictures[] = {\n";
        for (int i = 0; i < book.pictureCount; ++i) {
            const PictureEntry& picture = book.pictures[i];
            out << "    {" << picture.bitmapId << ", " << picture.width << ", " << picture.height
                << "},\n";
        }
        out << "};\n";
    }
    if (book.soundCount > 0) {
        out << "const char* const kSoundNames[] = {\n";
        for (int i = 0; i < book.soundCount; ++i) {
            out << "    " << cString(book.soundNames[i]) << ",\n";
        }
        out << "};\n";
    }
}

void writeValueLists(std::ostream& out, const Book& book) {
    for (int i = 0; i < kVariableCount; ++i) {
        const VariableDefinition& variable = book.variables[i];
        if (variable.valueTexts != nullptr) {
            out << "const char* const kValues" << i << "[] = {";
            for (int v = 0; v < variable.count; ++v) {
                out << "\n    " << cString(variable.valueTexts[v]) << ",";
            }
            out << "\n};\n";
        }
        if (variable.valuePictures != nullptr) {
            out << "const std::int16_t kPictureValues" << i << "[] = {";
            writeNumbers(out, variable.valuePictures, variable.count);
            out << "};\n";
        }
    }
}

const char* kindName(VariableKind kind) {
    switch (kind) {
        case VariableKind::Number:
            return "VariableKind::Number";
        case VariableKind::PictureList:
            return "VariableKind::PictureList";
        case VariableKind::ValueList:
            break;
    }
    return "VariableKind::ValueList";
}

void writeVariables(std::ostream& out, const Book& book) {
    writeValueLists(out, book);
    out << "const VariableDefinition kVariables[kVariableCount] = {\n";
    for (int i = 0; i < kVariableCount; ++i) {
        const VariableDefinition& variable = book.variables[i];
        const std::string n = std::to_string(i);
        out << "    {" << cString(variable.name) << ", " << kindName(variable.kind) << ", "
            << variable.count << ", " << variable.minimum << ", " << variable.detailParagraph
            << ", " << (variable.valueTexts ? "kValues" + n : "nullptr") << ", "
            << (variable.valuePictures ? "kPictureValues" + n : "nullptr") << "},\n";
    }
    out << "};\n";
}

void writeRestarts(std::ostream& out, const Book& book) {
    out << "const RestartDefinition kRestarts[kRestartPointCount] = {\n";
    for (int i = 0; i < kRestartPointCount; ++i) {
        out << "    {" << cString(book.restarts[i].name) << ", " << book.restarts[i].paragraph
            << "},\n";
    }
    out << "};\n";
}

void writeBookRecord(std::ostream& out, const Book& book) {
    const BookInfo& info = book.info;
    out << "const Book kBook = {\n"
        << "    {" << cString(info.title) << ",\n     " << cString(info.copyright) << ",\n     "
        << cString(info.language) << ",\n     " << cString(info.author) << ",\n     "
        << info.logoPicture << ",\n     " << cString(info.creditsNote) << ",\n     "
        << info.coverPicture << ",\n     " << cString(info.website) << ",\n     "
        << cString(info.contact) << ",\n     " << cString(info.support) << "},\n"
        << "    " << (book.blockCount > 0 ? "kBlocks" : "nullptr") << ", " << book.blockCount
        << ",\n    kParagraphs,\n    " << (book.pictureCount > 0 ? "kPictures" : "nullptr") << ", "
        << book.pictureCount << ",\n    " << (book.soundCount > 0 ? "kSoundNames" : "nullptr")
        << ", " << book.soundCount << ",\n    kVariables,\n    kRestarts,\n};\n";
}

std::string tablesSource(const Book& book) {
    std::ostringstream out;
    out << "// Generated by `velmora build` from the book's source. Do not edit.\n"
        << "#include <cstdint>\n\n#include \"story/CompiledInBook.h\"\n\n"
        << "namespace velmora {\n\nnamespace {\n\n";
    writeBlocks(out, book);
    writeParagraphs(out, book);
    writePicturesAndSounds(out, book);
    writeVariables(out, book);
    writeRestarts(out, book);
    writeBookRecord(out, book);
    out << "\n}  // namespace\n\nconst Book& compiledInBook() { return kBook; }\n\n"
        << "}  // namespace velmora\n";
    return out.str();
}

std::string resourceList(const CompiledBook& book) {
    std::ostringstream out;
    for (const PictureResource& picture : book.pictures()) {
        out << "bitmap " << picture.bitmapId << " " << picture.file.string() << "\n";
    }
    for (const SoundResource& sound : book.sounds()) {
        out << "wave " << sound.resourceName << " " << sound.file.string() << "\n";
    }
    return out.str();
}

bool hasContent(const std::filesystem::path& file, const std::string& content) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream existing;
    existing << in.rdbuf();
    return existing.str() == content;
}

// Leaves a file with the same content untouched, so that the build does not redo its users.
// Writes to a temporary file first so that a failed write leaves no half file behind.
bool writeIfChanged(const std::filesystem::path& file, const std::string& content,
                    std::vector<Diagnostic>& diagnostics) {
    if (hasContent(file, content)) {
        return true;
    }
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    std::error_code error;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << content;
        out.close();
        if (out) {
            std::filesystem::rename(temporary, file, error);
            if (!error) {
                return true;
            }
        }
    }
    std::filesystem::remove(temporary, error);
    diagnostics.push_back({file.string(), 0, "cannot write the file"});
    return false;
}

}  // namespace

bool writeGeneratedSources(const CompiledBook& book, const std::filesystem::path& outDir,
                           std::vector<Diagnostic>& diagnostics) {
    std::error_code error;
    std::filesystem::create_directories(outDir, error);
    if (error) {
        diagnostics.push_back({outDir.string(), 0, "cannot create the folder"});
        return false;
    }
    const bool tables =
        writeIfChanged(outDir / "BookTables.cpp", tablesSource(book.book()), diagnostics);
    return writeIfChanged(outDir / "resources.txt", resourceList(book), diagnostics) && tables;
}

}  // namespace velmora
